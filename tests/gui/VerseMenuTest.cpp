#include "gui/GuiFixture.h"

#include <QContextMenuEvent>
#include <QScrollBar>

namespace gui {

// The display switches of a verse's menu say what choosing them does, like the night mode entry:
// "Turn on" while the numbers are hidden, "Turn off" while they show.
class VerseMenu : public GuiTest {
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

TEST_F(VerseMenu, StrongNumbersEntryNamesWhatItWillDo)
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
        // The question, or the switch when none is asked.
        (void)QTest::qWaitFor([&] { return question() || strongNumbersShown() != shown; }, 3000);
        if (question())
            tap(all);
        ASSERT_TRUE(QTest::qWaitFor([&] { return strongNumbersShown() != shown; }, 10000))
            << "the numbers did not switch";
    }
}

// The menu of a right click acts on the word clicked, or on the selection when the click falls inside it;
// a selection made earlier elsewhere is not what it translates or shares.
TEST_F(VerseMenu, ARightClickActsOnTheWordClickedOrTheSelectionAroundIt)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    const QString translate = MyUtil::fordit2(QStringLiteral("Translate")) + QStringLiteral(": ");
    const auto rightClick = [&](MyBibleDictTextWidget* w, const QString& text) -> QString {
        const int at = w->plainText().indexOf(text);
        EXPECT_GE(at, 0) << text.toStdString();
        const QPoint point = w->characterRect(at + 1).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, w->mapToGlobal(point));
        QApplication::sendEvent(w, &event);
        if (!QTest::qWaitFor([&] { return top() != nullptr; }, 10000))
            return QStringLiteral("no menu");
        settle();
        for (int step = 0; step < 20; ++step) {
            if (TextLabel* entry = shownLabelStarting(translate)) {
                const QString shown = entry->text();
                QTest::keyClick(top(), Qt::Key_Escape);
                (void)QTest::qWaitFor([&] { return top() == nullptr; }, 5000);
                return shown.mid(translate.size());
            }
            for (auto* bar : top()->findChildren<QScrollBar*>())
                if (bar->isVisible() && bar->orientation() == Qt::Vertical)
                    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            settle();
        }
        return QStringLiteral("no entry");
    };
    MyBibleDictTextWidget* first = verseWidget(43, 1, 1);
    MyBibleDictTextWidget* third = verseWidget(43, 1, 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(rightClick(first, QStringLiteral("beginning")), QStringLiteral("\"beginning\""));
    // A selection in verse 1, then a right click on a word of verse 3.
    const int from = first->plainText().indexOf(QStringLiteral("the Word"));
    ASSERT_GE(from, 0);
    QTest::mousePress(first, Qt::LeftButton, {}, first->characterRect(from).center());
    // To the right edge of the last letter.
    const QRect last = first->characterRect(from + 7);
    const QPoint to(last.right(), last.center().y());
    QTest::mouseMove(first, to);
    QTest::mouseRelease(first, Qt::LeftButton, {}, to);
    settle();
    EXPECT_EQ(rightClick(first, QStringLiteral("Word")), QStringLiteral("\"the Word\""));
    EXPECT_EQ(rightClick(third, QStringLiteral("goes")), QStringLiteral("\"goes\""));
}

// A right click on the blank between two words offers no word to translate or share.
TEST_F(VerseMenu, ARightClickBetweenWordsOffersNoEmptyWordEntries)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    MyBibleDictTextWidget* first = verseWidget(43, 1, 1);
    ASSERT_NE(first, nullptr);
    const int blank = int(first->plainText().indexOf(QStringLiteral("In the"))) + 2;
    ASSERT_GE(blank, 2);
    const QPoint point = first->characterRect(blank).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, first->mapToGlobal(point));
    QApplication::sendEvent(first, &event);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() != nullptr; }, 10000));
    settle();
    QStringList entries;
    for (int step = 0; step < 20; ++step) {
        for (auto* l : top()->findChildren<TextLabel*>())
            if (l->isVisible() && !entries.contains(l->text()))
                entries << l->text();
        for (auto* bar : top()->findChildren<QScrollBar*>())
            if (bar->isVisible() && bar->orientation() == Qt::Vertical)
                bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        settle();
    }
    shot(QStringLiteral("menu-between-words"));
    ASSERT_TRUE(entries.contains(MyUtil::fordit2(QStringLiteral("Cancel")))) << entries.join(u'|').toStdString();
    for (const QString& entry : entries) {
        EXPECT_FALSE(entry.startsWith(MyUtil::fordit2(QStringLiteral("Translate")) + QStringLiteral(": ")))
            << entry.toStdString();
        EXPECT_FALSE(entry.startsWith(MyUtil::fordit2(QStringLiteral("Share")) + QStringLiteral(": ")))
            << entry.toStdString();
    }
}

// A menu opened with the mouse walks by the keyboard: Down and Up move a ringed row, Return runs it.
TEST_F(VerseMenu, DownUpAndReturnWalkAndRunTheMenuOpenedWithTheMouse)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    MyBibleDictTextWidget* first = verseWidget(43, 1, 1);
    ASSERT_NE(first, nullptr);
    // What the window system sends for a right click.
    const QPoint at = first->characterRect(5).center();
    QTest::mousePress(first, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, first->mapToGlobal(at));
    QApplication::sendEvent(first, &event);
    QTest::mouseRelease(first, Qt::RightButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() != nullptr; }, 10000)) << "no menu";
    settle(300);
    const auto focusedRow = []() -> QString {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w->objectName() == QLatin1String("toolbar_menu_chooser_row"))
                for (auto* l : w->findChildren<TextLabel*>())
                    if (l->isVisible() && !l->text().isEmpty())
                        return l->text();
        return {};
    };
    const auto ringed = [] {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            for (auto* frame : w->findChildren<QWidget*>(QStringLiteral("focusFrame"), Qt::FindDirectChildrenOnly))
                if (frame->isVisible())
                    return true;
        return false;
    };
    const auto press = [&](Qt::Key key) {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : top();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, key);
        settle(200);
    };
    press(Qt::Key_Down);
    const QString one = focusedRow();
    ASSERT_FALSE(one.isEmpty()) << "Down puts the keys on no row: " << [] {
        std::string chain;
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            chain += std::string(w->metaObject()->className()) + ":" + w->objectName().toStdString() + " ";
        return chain;
    }();
    EXPECT_TRUE(ringed()) << "no ring on " << one.toStdString();
    press(Qt::Key_Down);
    const QString two = focusedRow();
    EXPECT_NE(two, one) << "Down did not move";
    EXPECT_TRUE(ringed()) << "no ring on " << two.toStdString();
    press(Qt::Key_Up);
    EXPECT_EQ(focusedRow(), one) << "Up did not move back";
    shot(QStringLiteral("verse-menu-keys"));
    // Down to the copy entry, then Return opens its dialog.
    const QString copy = MyUtil::fordit2(QStringLiteral("Copy verse"));
    for (int i = 0; i < 12 && !focusedRow().startsWith(copy); ++i)
        press(Qt::Key_Down);
    ASSERT_TRUE(focusedRow().startsWith(copy)) << focusedRow().toStdString();
    press(Qt::Key_Return);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return find(QStringLiteral("bibleVerseChooserButton"), window()) != nullptr; }, 5000))
        << "Return did not run the focused entry";
}

// "Show bubble help" reached with the keyboard from the menu of a word, or of its shown number,
// heads its page with the word, never with an empty place before the number.
TEST_F(VerseMenu, TheBubbleOfAWordsMenuIsHeadedWithTheWord)
{
    setting(QStringLiteral("DISPLAY_READER_FOOTNOTE"), QStringLiteral("NO"));
    for (const bool onNumber : {false, true}) {
        SCOPED_TRACE(onNumber ? "on the number" : "on the word");
        start(QStringLiteral("KJV"), 43, 1, 6);
        showStrongNumbers();
        MyBibleDictTextWidget* w = verseWidget(43, 1, 6);
        ASSERT_NE(w, nullptr);
        int at = w->plainText().indexOf(QStringLiteral("sent")) + 1;
        if (onNumber)
            for (const auto& r : w->getBibleDictText()->getMyDocument()->mySpanV)
                if (r.key == QLatin1String("STRONG") && r.value.toString().mid(1) == QLatin1String("649"))
                    at = r.start;
        const QPoint point = w->characterRect(at).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, w->mapToGlobal(point));
        QApplication::sendEvent(w, &event);
        ASSERT_TRUE(QTest::qWaitFor([&] { return top() != nullptr; }, 10000)) << "no menu";
        settle();
        const QString help = MyUtil::fordit2(QStringLiteral("Show_bubble_help"));
        const auto onHelp = [&] {
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                return false;
            // The row itself, not a box around all rows.
            const auto labels = focus->findChildren<TextLabel*>();
            return labels.size() <= 2 &&
                   std::any_of(labels.begin(), labels.end(), [&](TextLabel* l) { return l->text() == help; });
        };
        for (int step = 0; step < 20 && !onHelp(); ++step) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(top()),
                            Qt::Key_Tab);
            settle();
        }
        ASSERT_TRUE(onHelp()) << "Tab does not reach " << help.toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return topText().contains(QStringLiteral("to send out")); }, 5000))
            << topText().toStdString() << " | " << shownLabels().join(QStringLiteral(" | ")).toStdString();
        shot(onNumber ? QStringLiteral("number-menu-bubble") : QStringLiteral("word-menu-bubble"));
        const QString head = topText().section(QLatin1Char('\n'), 0, 0);
        EXPECT_FALSE(head.startsWith(QStringLiteral("(,"))) << head.toStdString();
        EXPECT_FALSE(head.contains(QChar(0xFFFC))) << head.toStdString();
        TearDown();
        SetUp();
    }
}

} // namespace gui
