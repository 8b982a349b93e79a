/*
 * Checks how zoom input on the Bible text area changes the font size and how a press picks the
 * current verse. TextAreaReader shows a three-verse chapter and sets the font size to 20, the base
 * for the sizes expected later. Two pinch tests call the sub-panel directly, while the others send
 * touchpad, wheel and mouse events to the widgets and so cover the way from there to the sub-panel
 * as well.
 */
#include "bible/BiblePanelFixture.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"

#include "prgutil/FontProperty.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/ViewState.h"

#include <QLabel>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

/// The reading panel on screen with a short chapter.
class TextAreaReader {
public:
    TextAreaReader()
    {
        f.addBible(QStringLiteral("A"), QStringLiteral("43.1.1 In the beginning\n43.1.2 The same was\n43.1.3 All things were made\n"));
        sub = f.subPanel();
        sub->setSelectedBible(0, QStringLiteral("A"));
        page = f.panel()->createPage(nullptr);
        page->resize(700, 500);
        page->show();
        sub->fillBibleWithOneChapter(43, 1, 1);
        settle();
        FontProperty::setFontSize(20);
    }
    // Runs before the members are destroyed, so the page goes while the panel and sub-panel still
    // exist. If the page is already gone, the QPointer is null and the delete does nothing.
    ~TextAreaReader() { delete page.data(); }

    void settle()
    {
        f.panel()->state->buildNow();
        QTest::qWait(50);
    }
    QLabel* picture() const { return page->findChild<QLabel*>(QStringLiteral("bibleZoomPicture")); }
    /// A widget inside the text area, where the pointer is.
    QWidget* text() const { return sub->textScrollView->widget(); }

    void pinchOnTouchpad(double scale)
    {
        const QPointF at(20, 20);
        const auto send = [&](Qt::NativeGestureType type, double value) {
            QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, at, at, at, value, {});
            QApplication::sendEvent(text(), &e);
        };
        // The zoom event carries the change of scale, not the scale itself: a pinch to 0.8 is sent
        // as -0.2.
        send(Qt::BeginNativeGesture, 0);
        send(Qt::ZoomNativeGesture, scale - 1.0);
        send(Qt::EndNativeGesture, 0);
    }

    BiblePanelFixture f;
    std::shared_ptr<MyStackBibleSubPanel> sub;
    QPointer<QWidget> page;
};

} // namespace

TEST(BibleTextArea, APinchDrawsTheTextScaledAndItsEndSetsTheFontSize)
{
    TextAreaReader r;
    r.sub->pinchZoomUpdate(1.26);
    QLabel* picture = r.picture();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->isVisible());
    // The pixmap is drawn at the new scale and so outgrows the label that shows it.
    EXPECT_GT(picture->pixmap().width(), picture->width());

    r.sub->pinchZoomEnd();
    // 20 * 1.26 = 25.2, which becomes 25. As the size changed, the scale starts again from 1.0.
    EXPECT_EQ(FontProperty::getFontSize(), 25);
    EXPECT_EQ(r.sub->zoomScale, 1.0);
    QTest::qWait(20);
    EXPECT_FALSE(r.picture());
}

TEST(BibleTextArea, APinchBelowAWholePointKeepsTheSizeButNotThePicture)
{
    TextAreaReader r;
    r.sub->pinchZoomUpdate(1.02);
    r.sub->pinchZoomEnd();
    // 20 * 1.02 = 20.4 still gives 20, so the scale stays at 1.02 instead of being reset.
    EXPECT_EQ(FontProperty::getFontSize(), 20);
    EXPECT_EQ(r.sub->zoomScale, 1.02);
    QTest::qWait(20);
    // Left up, the still picture would hide the live text from taps.
    EXPECT_FALSE(r.picture());
}

TEST(BibleTextArea, TouchpadPinchAndControlWheelReachTheTextArea)
{
    TextAreaReader r;
    r.pinchOnTouchpad(0.8);
    EXPECT_EQ(FontProperty::getFontSize(), 16);

    struct Case {
        Qt::KeyboardModifiers modifiers;
        int delta;
        int want;
    };
    // The cases share one reader, so each starts from the size the one before left: 16 to 17, back
    // to 16, then unchanged. A delta of 120 is one notch of a common wheel.
    const Case cases[] = {
        {Qt::ControlModifier, 120, 17},
        {Qt::ControlModifier, -120, 16},
        {Qt::NoModifier, 120, 16}, // a plain wheel scrolls
    };
    for (const Case& c : cases) {
        const QPointF at(20, 20);
        QWheelEvent e(at, r.text()->mapToGlobal(at), {}, QPoint(0, c.delta), Qt::NoButton, c.modifiers,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(r.text(), &e);
        EXPECT_EQ(FontProperty::getFontSize(), c.want) << c.delta << " " << int(c.modifiers);
    }
}

TEST(BibleTextArea, APressOnAVerseMakesItTheCurrentOne)
{
    TextAreaReader r;
    // The chapter was opened at verse 1, so that verse comes last: pressed first, it would pass
    // even if the press did nothing.
    for (int verse : {3, 2, 1}) {
        const auto view = r.sub->readingLayout->getBibleDictTextFromVerse(43, 1, verse);
        ASSERT_TRUE(view && view->widget()) << verse;
        QWidget* w = view->widget();
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        QTest::qWait(400); // no double click
        EXPECT_EQ(r.f.util().getCurrentVerse().verse, verse);
    }
}
