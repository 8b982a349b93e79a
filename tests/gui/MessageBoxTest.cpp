#include "gui/GuiFixture.h"

#include "prgutil/FontProperty.h"
#include "uiutilandroid/ScrollViewWidget.h"
#include "uiutilandroid/TextViewWidget.h"
#include "util/LegacyExtensions.h"

#include <QFontMetrics>

#include <cmath>

namespace gui {

class MessageBox : public GuiTest {
protected:
    /// Waits for the message box's entrance.
    void opened()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return top() && top()->objectName() == QLatin1String("MyAlert"); }, 10000));
        settle(400);
    }
    QRect inPage(QWidget* w) { return QRect(w->mapTo(top()->page(), QPoint(0, 0)), w->size()); }
    QList<ButtonWidget*> buttons()
    {
        QList<ButtonWidget*> out;
        for (int i = 0; ButtonWidget* b = find<ButtonWidget>(QStringLiteral("alertButton%1").arg(i)); ++i)
            out << b;
        return out;
    }
};

// The buttons of a message box read as buttons, by day and by night: each a surface of its own
// against the box, its text clear of the surface's sides (a row of short choices, "Verse: Jn 1:1 |
// All | Cancel", too), the surfaces clear of the box's edges; a short title reads on one line and
// a list of choices ends at its last one.
TEST_F(MessageBox, ButtonsStandApartWithRoomAroundTheirText)
{
    start();
    struct Case {
        const char* what;
        std::function<void()> open;
        int buttons;
    };
    const Case cases[] = {
        {"exit question",
         [&] {
             QWidget* keys = QApplication::focusWidget();
             QTest::keyClick(keys ? keys : window(), Qt::Key_Escape);
         },
         2},
        {"synchronisation chooser",
         [&] {
             openDrawer();
             click(shownLabelStarting(QStringLiteral("Synchronization")));
         },
         4},
        {"verse or all question",
         [&] {
             tap(QStringLiteral("Other"));
             tap(QStringLiteral("Settings (On/Off)"));
             tap(QStringLiteral("Turn on/off Strong's number displaying"));
         },
         3},
    };
    for (const bool night : {false, true}) {
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (night ? ", night" : ", day"));
            c.open();
            opened();
            if (HasFatalFailure())
                return;
            shot(QStringLiteral("%1-%2").arg(night ? QStringLiteral("night") : QStringLiteral("day"),
                                             QString::fromLatin1(c.what).replace(u' ', u'-')));
            QWidget* page = top()->page();
            const QColor box = LegacyExtensions::toColor(FontProperty::getProgramBackground());
            const QImage drawn = page->grab().toImage();
            const QList<ButtonWidget*> shown = buttons();
            ASSERT_EQ(shown.size(), c.buttons);
            for (ButtonWidget* b : shown) {
                SCOPED_TRACE(b->label()->text().toStdString());
                const QRect surface = inPage(b->button());
                const QRect text = inPage(b->label());
                const QColor fill = QColor::fromRgb(drawn.pixel(surface.left() + 3, surface.center().y()));
                EXPECT_GE(qAbs(fill.lightness() - box.lightness()), 12)
                    << fill.name().toStdString() << " on " << box.name().toStdString();
                EXPECT_GE(text.left() - surface.left(), 8) << "the text touches the button's left side";
                EXPECT_GE(surface.right() - text.right(), 8) << "the text touches the button's right side";
                EXPECT_GE(surface.left(), 6) << "the button touches the box's left edge";
                EXPECT_GE(page->width() - 1 - surface.right(), 6) << "the button touches the box's right edge";
                EXPECT_GE(page->height() - 1 - surface.bottom(), 6) << "the button touches the box's bottom edge";
            }
            if (auto* title = find<TextViewWidget>(QStringLiteral("alertTitle"))) {
                EXPECT_EQ(title->label()->visibleLineCount(), 1) << title->label()->text().toStdString();
            }
            if (auto* list = find<ScrollViewWidget>(QStringLiteral("alertButtonList"))) {
                const QRect last = QRect(shown.last()->mapTo(list, QPoint(0, 0)), shown.last()->size());
                EXPECT_LE(list->contentsRect().bottom() - last.bottom(), 3) << "the list ends in an empty band";
            }
            QTest::keyClick(top(), Qt::Key_Escape);
            settle(300);
        }
    }
}

// A question shows from the start which button Return presses: that button holds the keys
// and its ring, by day and by night, before any Tab.
TEST_F(MessageBox, ReturnsButtonHoldsTheFocusRingFromTheStart)
{
    start();
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        QWidget* keys = QApplication::focusWidget();
        QTest::keyClick(keys ? keys : window(), Qt::Key_Escape);
        opened();
        if (HasFatalFailure())
            return;
        shot(QStringLiteral("%1-exit-question-default").arg(night ? QStringLiteral("night") : QStringLiteral("day")));
        const QList<ButtonWidget*> shown = buttons();
        ASSERT_EQ(shown.size(), 2);
        // No, the box's first button, is the one Return presses: leaving is never one key away.
        EXPECT_EQ(QApplication::focusWidget(), shown[0]->button());
        bool ring = false;
        for (QWidget* p = QApplication::focusWidget(); p && !ring; p = p->parentWidget())
            for (auto* frame : p->findChildren<QWidget*>(QStringLiteral("focusFrame"), Qt::FindDirectChildrenOnly))
                ring = ring || frame->isVisible();
        EXPECT_TRUE(ring) << "nothing shows which button Return presses";
        QTest::keyClick(top(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !top(); }, 5000));
        settle(300);
    }
}

/// The WCAG contrast ratio of two colours (1 to 21).
double contrastRatio(const QColor& a, const QColor& b)
{
    auto lum = [](const QColor& c) {
        auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

/// The pixel of a picture that stands out most from its background (the ink of a text).
QColor ink(const QImage& image, const QColor& background)
{
    QColor best = background;
    double most = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            if (const double r = contrastRatio(c, background); r > most) {
                most = r;
                best = c;
            }
        }
    return best;
}

// The bug-report question over the About dialog, by day and by night: the box keeps a
// dialog's width however long its button texts are, its texts read (4.5:1 against the
// box) and its edge stands apart from the About dialog under it.
TEST_F(MessageBox, TheBugReportQuestionOverAboutReadsAndKeepsItsWidth)
{
    start();
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        openDrawer();
        click(shownLabelStarting(QStringLiteral("About")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("aboutOtherButton")); }, 10000));
        settle(400);
        QWidget* about = top()->page();
        const QColor aboutFill = dominantColour(about);
        click(find(QStringLiteral("aboutOtherButton")));
        opened();
        if (HasFatalFailure())
            return;
        shot(QStringLiteral("%1-bug-report-over-about").arg(night ? QStringLiteral("night") : QStringLiteral("day")));
        QWidget* page = top()->page();
        EXPECT_LE(page->width(), std::min(600, int(window()->width() * 0.92))) << "the box is as wide as its buttons";
        const QList<ButtonWidget*> shown = buttons();
        ASSERT_EQ(shown.size(), 3);
        const QColor box = LegacyExtensions::toColor(FontProperty::getProgramBackground());
        QList<QWidget*> texts;
        if (auto* title = find<TextViewWidget>(QStringLiteral("alertTitle")))
            texts << title->label();
        for (ButtonWidget* b : shown) {
            EXPECT_LE(b->label()->visibleLineCount(), 2) << b->label()->text().toStdString();
            EXPECT_FALSE(b->label()->isElided()) << b->label()->text().toStdString();
            texts << b->label();
        }
        for (QWidget* t : texts) {
            const QImage drawn = inWindowShot(t);
            const QColor under = dominantColour(drawn);
            EXPECT_GE(contrastRatio(ink(drawn, under), under), 4.5)
                << qobject_cast<TextLabel*>(t)->text().toStdString() << " on " << under.name().toStdString();
        }
        // The edge: the box's frame against the About dialog's face right outside it.
        const QImage frame =
            window()->grab(QRect(page->mapTo(window(), QPoint(-3, page->height() / 2)), QSize(7, 1))).toImage();
        double edge = 1;
        for (int x = 0; x < frame.width(); ++x)
            edge = std::max(edge, contrastRatio(QColor::fromRgb(frame.pixel(x, 0)), aboutFill));
        EXPECT_GE(edge, 1.5) << "the box's edge melts into the About dialog " << aboutFill.name().toStdString()
                             << " (box " << box.name().toStdString() << ")";
        QTest::keyClick(top(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return top() && top()->objectName() != QLatin1String("MyAlert"); }, 5000));
        QTest::keyClick(top(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !top(); }, 5000));
        settle(300);
    }
}

} // namespace gui
