#include "gui/GuiFixture.h"

#include <QContextMenuEvent>
#include <QScrollBar>

namespace gui {

// The display switches of a verse's menu say what choosing them does, like the night mode entry:
// "Turn on" while the numbers are hidden, "Turn off" while they show.
class VerseMenuSwitches : public GuiTest {
protected:
    /// Whether the Bible shows its Strong numbers, as the switch stores it.
    static bool strongNumbersShown()
    {
        return AppUtil::getSysDataDb()->getProperty(QStringLiteral("DISPLAY_STRONG_NUMBERS"), QStringLiteral("NO"))
               == QLatin1String("YES");
    }
    /// The text of the shown menu entry that starts with `start`, after opening the verse's menu.
    QString menuEntry(const QString& start)
    {
        MyBibleDictTextWidget* w = verseWidget(43, 1, 1);
        if (!w)
            return QString();
        // What the window system sends for a right click.
        const QPoint at = w->characterRect(3).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &event);
        if (!QTest::qWaitFor([&] { return top() != nullptr; }, 10000))
            return QString();
        settle();
        // The switches stand near the end of the menu: scroll down to them.
        TextLabel* entry = nullptr;
        for (int step = 0; step < 20 && !(entry = shownLabelStarting(start)); ++step) {
            for (auto* bar : top()->findChildren<QScrollBar*>())
                if (bar->isVisible() && bar->orientation() == Qt::Vertical)
                    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            settle();
        }
        return entry ? entry->text().replace(QChar(0x00A0), QLatin1Char(' ')) : QString();
    }
};

TEST_F(VerseMenuSwitches, StrongNumbersEntryNamesWhatItWillDo)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    const QString name = MyUtil::fordit2(QStringLiteral("Display_Strong_s_numbers")) + QStringLiteral(":  ");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const bool shown = strongNumbersShown();
        const QString entry = menuEntry(name);
        shot(QStringLiteral("verse-menu-strong-switch"));
        EXPECT_EQ(entry, name + MyUtil::fordit2(shown ? QStringLiteral("Turn_off") : QStringLiteral("Turn_on")));
        ASSERT_FALSE(entry.isEmpty()) << "no entry for the numbers";
        click(shownLabelStarting(name));
        // Turning them on asks whether for this verse or for all.
        const QString all = MyUtil::fordit2(QStringLiteral("All"));
        const auto question = [&] {
            if (top())
                for (auto* l : top()->findChildren<TextLabel*>())
                    if (l->isVisible() && l->text() == all)
                        return true;
            return false;
        };
        if (QTest::qWaitFor(question, 3000))
            tap(all);
        ASSERT_TRUE(QTest::qWaitFor([&] { return strongNumbersShown() != shown; }, 10000))
            << "the numbers did not switch";
    }
}

} // namespace gui
