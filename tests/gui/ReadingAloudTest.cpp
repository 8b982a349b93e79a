#include "gui/GuiFixture.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "stackpanel/MyPanels.h"
#include "uiutilandroid/PopupWindowWidget.h"

namespace gui {

class ReadingAloud : public GuiTest {
protected:
    int currentVerse()
    {
        auto panel = std::dynamic_pointer_cast<MyBiblePanel>(AppUIUtil::myPanels().biblePanel);
        return panel ? panel->myBiblePanelUtil->getCurrentVerse().verse : -1;
    }
};

// With no sound device, reading aloud says so, opens no reading box over the text and leaves
// the text where it is, in day and night colours.
TEST_F(ReadingAloud, WithoutASoundDeviceItSaysSoAndTheTextStays)
{
    services().audioPlayer.audioOutput = false;
    start(QStringLiteral("KJV"), 19, 119, 105);
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        tap(QStringLiteral("Start reading"));
        settle(300);
        shot(night ? QStringLiteral("night-no-audio") : QStringLiteral("day-no-audio"));
        EXPECT_EQ(button(QStringLiteral("Start reading/Stop reading"), window()), nullptr) << "a reading box opened";
        EXPECT_EQ(message(), QStringLiteral("No audio output is available."));
        settle(1500);
        EXPECT_EQ(currentVerse(), 105);
        EXPECT_TRUE(services().speech.engines.empty() || services().speech.engines.front()->spoken.isEmpty());
        while (top()) {
            QTest::keyClick(top(), Qt::Key_Escape);
            settle(300);
        }
    }
}

} // namespace gui

namespace gui {

// The reading box lies over the bottom of the text: the verse being read, up to
// the chapter's last one, stays in sight above it, in day and night colours.
TEST_F(ReadingAloud, TheVerseBeingReadStaysAboveTheReadingBox)
{
    start(QStringLiteral("KJV"), 19, 119, 173);
    const auto checkInSight = [this](int number) {
        SCOPED_TRACE(number);
        // The verse being read is the current one and the scroll to it has ended.
        (void)QTest::qWaitFor([&] { return currentVerse() == number; }, 2000);
        settle(0);
        EXPECT_EQ(currentVerse(), number);
        QWidget* stop = button(QStringLiteral("Start reading/Stop reading"), window());
        ASSERT_NE(stop, nullptr);
        QWidget* box = stop;
        while (box->parentWidget() && !qobject_cast<PopupWindowWidget*>(box->parentWidget()))
            box = box->parentWidget();
        const QRect boxRect(box->mapTo(window(), QPoint(0, 0)), box->size());
        QWidget* text = verseWidget(19, 119, number);
        ASSERT_NE(text, nullptr);
        QWidget* viewport = find(QStringLiteral("bibleTextScrollView"), window());
        ASSERT_NE(viewport, nullptr);
        const QRect textRect(text->mapTo(window(), QPoint(0, 0)), text->size());
        const QRect shown(viewport->mapTo(window(), QPoint(0, 0)), viewport->size());
        EXPECT_TRUE(shown.contains(textRect)) << "the verse is out of sight";
        EXPECT_LT(textRect.bottom(), boxRect.top()) << "the verse is under the box";
    };
    const auto finishVerse = [this] {
        for (FakeSpeechEngine* e : services().speech.engines)
            if (e->speaking)
                e->finish();
    };
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night) {
            tap(QStringLiteral("Night mode: Turn on"));
            // The switch lays the text out anew; once it rests, its top verse may be the current
            // one, and reading starts there.
            settle(1500);
        }
        const int first = currentVerse();
        tap(QStringLiteral("Start reading"));
        if (top())
            tap(QStringLiteral("Speech generator"));
        // By day two verses are read; at night reading goes on to the chapter's last verse.
        const int last = night ? 176 : first + 2;
        for (int number = first; number <= last; ++number) {
            checkInSight(number);
            if (number == first + 1)
                shot(night ? QStringLiteral("night-reading") : QStringLiteral("day-reading"));
            if (number < last)
                finishVerse();
        }
        if (night)
            shot(QStringLiteral("night-reading-last-verse"));
    }
    tap(QStringLiteral("Close"));
}

} // namespace gui

namespace gui {

// The reading box is as high as what it holds: its last row, the source and
// timer texts, ends at its padding, so it takes no more of the text than it needs.
TEST_F(ReadingAloud, TheReadingBoxIsAsHighAsItsContent)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    tap(QStringLiteral("Start reading"));
    if (top())
        tap(QStringLiteral("Speech generator"));
    settle(400);
    QWidget* stop = button(QStringLiteral("Start reading/Stop reading"), window());
    ASSERT_NE(stop, nullptr);
    QWidget* box = stop;
    while (box->parentWidget() && !qobject_cast<PopupWindowWidget*>(box->parentWidget()))
        box = box->parentWidget();
    ASSERT_NE(box->parentWidget(), nullptr) << "the button is not in the reading box";
    box = box->parentWidget();
    int lowest = 0;
    for (auto* label : box->findChildren<TextLabel*>())
        if (label->isVisible())
            lowest = qMax(lowest, label->mapTo(box, QPoint(0, label->height())).y());
    for (auto* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisible()) {
            EXPECT_LE(w->geometry().bottom(), box->height()) << "the content is cut off";
        }
    }
    ASSERT_GT(lowest, stop->mapTo(box, QPoint(0, stop->height())).y()) << "no texts under the buttons";
    EXPECT_LE(box->height() - lowest, 10) << "the box is " << box->height() << " high, its content ends at " << lowest;
    shot(QStringLiteral("day-reading-box"));
    tap(QStringLiteral("Close"));
}

} // namespace gui
