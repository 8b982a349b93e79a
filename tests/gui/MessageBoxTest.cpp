#include "gui/GuiFixture.h"

#include "prgutil/FontProperty.h"
#include "uiutilandroid/ScrollViewWidget.h"
#include "uiutilandroid/TextViewWidget.h"
#include "util/LegacyExtensions.h"

#include <QFontMetrics>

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

} // namespace gui
