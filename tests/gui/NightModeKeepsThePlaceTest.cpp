#include "gui/GuiFixture.h"

#include "prgutil/PlatformUtil.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <climits>

namespace gui {

class NightModeKeepsThePlace : public GuiTest {
protected:
    struct Place {
        QString module;
        int verse = -1;
        int top = 0;  ///< the verse text's top, relative to the text area's top
    };

    QWidget* textArea() { return find(QStringLiteral("bibleTextArea"), window()); }
    QAbstractScrollArea* scrollArea() { return textArea()->findChild<QAbstractScrollArea*>(); }
    int areaTop() { return scrollArea()->viewport()->mapTo(window(), QPoint(0, 0)).y(); }

    /// The verse text that holds the text area's top line, where the reader is.
    Place place()
    {
        const int top = areaTop();
        Place best;
        int bestTop = INT_MIN;
        for (auto* w : window()->findChildren<MyBibleDictTextWidget*>()) {
            MyBibleDictText* v = w->getBibleDictText();
            if (!w->isVisible() || !v || v->verse <= 0)
                continue;
            const int y = w->mapTo(window(), QPoint(0, 0)).y() - top;
            // The lowest one that starts at or above the top line and reaches below it.
            if (y <= 0 && y + w->height() > 0 && y > bestTop) {
                bestTop = y;
                best = {v->moduleCode, v->verse, y};
            }
        }
        return best;
    }

    /// Turns the mouse wheel over the text, one notch at a time.
    void wheelDown(int notches)
    {
        QWidget* viewport = scrollArea()->viewport();
        const QPoint at = viewport->rect().center();
        for (int i = 0; i < notches; ++i) {
            QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &event);
            settle(30);
        }
    }
};

// The reader is partway into a verse: switching between day and night, from
// the "..." menu or from the toolbar, leaves that verse at the top with its
// lines where they were.
TEST_F(NightModeKeepsThePlace, TheVerseAtTheTopStaysWithItsOffset)
{
    struct Case {
        const char* selection;
        bool fromMenu;
    };
    const Case cases[] = {
        {"KJV", true},
        {"KJV", false},
        {"1\tKJV\tWEB\tRV1909", true},
        {"2\tKJV\tWEB\tRV1909", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.selection), c.fromMenu ? u"menu" : u"toolbar")
                         .toStdString());
        start(QString::fromLatin1(c.selection), 19, 119, 1);
        settle(300);
        ASSERT_NE(scrollArea(), nullptr);
        // Deep enough that the verses above the screen are estimated, and stopped
        // where the top verse is cut well above its first line.
        wheelDown(c.selection[1] == '\t' ? 100 : 40);
        settle(600);
        for (int i = 0; i < 12 && place().top > -8; ++i) {
            wheelDown(1);
            settle(400);
        }
        const Place before = place();
        ASSERT_GT(before.verse, 20);
        ASSERT_LE(before.top, -8) << "no verse is cut at the top";

        for (const bool night : {true, false}) {
            SCOPED_TRACE(night ? "to night" : "to day");
            const QString label = night ? QStringLiteral("Night mode: Turn on") : QStringLiteral("Night mode: Turn off");
            if (c.fromMenu)
                tap(QStringLiteral("Other"));
            tap(label);
            ASSERT_TRUE(!night || QTest::qWaitFor([] { return SpecUtil::isNightMode(); }, 2000));
            settle(800);
            const Place after = place();
            EXPECT_EQ(after.module, before.module);
            EXPECT_EQ(after.verse, before.verse);
            EXPECT_NEAR(after.top, before.top, 2);
        }
        TearDown();
        SetUp();
    }
}

} // namespace gui
