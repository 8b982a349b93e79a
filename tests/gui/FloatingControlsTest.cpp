/*
 * Drives the running window with clicks and key presses and checks that the controls floating over
 * the Bible text leave that text readable, mostly by comparing rectangles in window coordinates.
 * FloatingControls supplies the mapping to those coordinates, and FloatingBars adds helpers that
 * open, find and walk the strips that pop up for a verse. Each test calls start() first, because
 * the helpers search the window it shows. A strip is opened from the verse's number or its menu
 * and then fetched with strip(), which has to be asked again after every closing. Pictures are
 * compared only between widgets in a known state, since focus and colours change the pixels.
 */
#include "gui/GuiFixture.h"

#include "bible/MyQuickPopupWindow.h"
#include "uiutilandroid/PopupWindowWidget.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace gui {

class FloatingControls : public GuiTest {
protected:
    // Widgets with different parents can only be compared once both are mapped to the window. The
    // widget must lie inside window(), as mapTo() needs an ancestor.
    QRect inWindow(QWidget* w) { return QRect(w->mapTo(window(), QPoint(0, 0)), w->size()); }
    QScrollBar* textScrollBar()
    {
        // Gives null when the text area or the scroll area inside it is not found, so callers
        // check before they scroll.
        QWidget* area = find(QStringLiteral("bibleTextArea"));
        auto* scroll = area ? area->findChild<QScrollArea*>() : nullptr;
        return scroll ? scroll->verticalScrollBar() : nullptr;
    }
};

TEST_F(FloatingControls, TheLastVerseScrollsClearOfTheChapterButtons)
{
    // Psalm 119 is the longest chapter and 176 its last verse, so the text is far taller than the
    // window and has an end to scroll to.
    start(QStringLiteral("KJV"), 19, 119, 176);
    QScrollBar* bar = textScrollBar();
    ASSERT_NE(bar, nullptr);
    // Only at the very end of the range does it show whether the last verse can get past the
    // buttons.
    bar->setValue(bar->maximum());
    settle(300);
    MyBibleDictTextWidget* last = verseWidget(19, 119, 176);
    ASSERT_NE(last, nullptr);
    shot(QStringLiteral("psalm119-end"));
    // The blank margin at the widget's foot is left out, because buttons may lie over it. A widget
    // 100 high with a bottom margin of 30 is tested as 70 high.
    const QRect text = inWindow(last).adjusted(0, 0, 0, -last->contentsMargins().bottom());
    for (const char* name : {"Previous chapter", "Next chapter"}) {
        QWidget* b = button(QString::fromLatin1(name), window());
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(inWindow(b).intersects(text)) << name;
    }
}

TEST_F(FloatingControls, TheScrollSpeedButtonsSitAtTheWindowsFootOffTheText)
{
    start();
    tap(QStringLiteral("Other"));
    tap(QStringLiteral("Start scrolling"));
    settle(500);
    QWidget* plus = button(QStringLiteral("Increase scrolling speed"), window());
    ASSERT_NE(plus, nullptr);
    shot(QStringLiteral("scrolling"));
    // At the foot of the window's right side: beside the split panel, off the Bible text.
    QWidget* text = find(QStringLiteral("bibleTextArea"), window());
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(inWindow(text).intersects(inWindow(plus)));
    // The left and top edges are compared, not the centre, so the whole button must lie in the
    // window's lower right quarter.
    EXPECT_GT(inWindow(plus).left(), window()->width() / 2);
    EXPECT_GT(inWindow(plus).top(), window()->height() / 2);
}

} // namespace gui

namespace gui {

class FloatingBars : public FloatingControls {
protected:
    /// The strip on screen: the verse-number bar or the highlight kinds.
    QWidget* strip()
    {
        // A last pop-up is not enough, it must also be showing. A closed strip therefore gives
        // null, which the tests rely on to see that a key closed it.
        MyQuickPopupWindow* p = MyQuickPopupWindow::lastMyQuickPopupWindow();
        return p && p->isShowing() ? static_cast<QWidget*>(p->overlayEntry.data()) : nullptr;
    }
    /// The pop-up that holds a widget.
    static QWidget* popupOf(QWidget* w)
    {
        // Climbs from the widget itself through its parents and stops at the first pop-up. With
        // none on the way the loop runs off the top and the result is null.
        while (w && !qobject_cast<PopupWindowWidget*>(w))
            w = w->parentWidget();
        return w;
    }
    void tapVerseNumber(MyBibleDictTextWidget* verse)
    {
        // The verse number stands in the verse's plain text as an object replacement character, so
        // clicking that character hits the number.
        clickText(verse, QString(QChar::ObjectReplacementCharacter));
        settle(300);
    }
    /// The last verse wholly on screen: the one at the text's foot.
    MyBibleDictTextWidget* lowestWholeVerse()
    {
        QWidget* area = find(QStringLiteral("bibleTextArea"), window());
        MyBibleDictTextWidget* lowest = nullptr;
        // Containment leaves out a verse cut by the edge of the text area, and the verse number
        // test leaves out text that belongs to no verse. Of the rest the greatest top wins: tops
        // of 100, 240 and 380 give the one at 380. Null when no verse fits wholly.
        for (auto* w : window()->findChildren<MyBibleDictTextWidget*>())
            if (w->isVisible() && w->getBibleDictText()->verse > 0 && inWindow(area).contains(inWindow(w))
                && (!lowest || inWindow(w).top() > inWindow(lowest).top()))
                lowest = w;
        return lowest;
    }
    // The key goes to the focused widget instead of the window, so a strip reacts only if keys
    // really reach it from there. A failed ASSERT leaves this helper alone; the calling test runs
    // on.
    static void pressOnFocus(QKeyCombination keys)
    {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, keys.key(), keys.keyboardModifiers());
        settle(300);
    }
    /// The highlight kinds' strip for a verse, opened from its verse menu as a user does.
    void openKinds(int number)
    {
        MyBibleDictTextWidget* verse = verseWidget(43, 1, number);
        ASSERT_NE(verse, nullptr);
        // The right click aims at the first "verse" in the text, so this helper suits only verses
        // that contain that word.
        const QPoint at = verse->characterRect(verse->plainText().indexOf(QStringLiteral("verse"))).center();
        QTest::mouseClick(verse, Qt::RightButton, {}, at);
        settle(300);
        tap(MyUtil::fordit2(QStringLiteral("Highlight")));
        settle(300);
        // Fails here when the menu did not lead to the kinds, before a caller goes on to measure a
        // strip that never opened.
        ASSERT_NE(button(MyUtil::fordit2(QStringLiteral("Background_color")), window()), nullptr) << "no kinds";
    }
    /// The strip's actions, left to right.
    QList<QAbstractButton*> stripButtons()
    {
        // Hidden buttons are skipped, and the list is sorted by left edge because child order need
        // not match the order on screen. Without a strip the list is empty; callers that take
        // value(0) then get null instead of reading past the end.
        QList<QAbstractButton*> found;
        if (QWidget* s = strip())
            for (auto* b : s->findChildren<QAbstractButton*>())
                if (b->isVisible())
                    found << b;
        std::sort(found.begin(), found.end(),
                  [this](QAbstractButton* a, QAbstractButton* b) { return inWindow(a).left() < inWindow(b).left(); });
        return found;
    }
};

// The verse-number bar shows all its actions beside its verse, marks the verse, and Escape or a
// chapter change closes it without asking anything.
TEST_F(FloatingBars, TheVerseNumberBarLiesBesideItsVerseAndGoesWithEscapeOrTheChapter)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    struct Case {
        const char* how;
        QKeyCombination keys;
        int chapterAfter;
    };
    // Escape must leave chapter 1 open and Alt+Right must lead to chapter 2. The chapter change
    // comes last because every pass starts from a verse of chapter 1.
    const Case cases[] = {{"Escape", QKeyCombination(Qt::Key_Escape), 1},
                          {"next chapter", Qt::ALT | Qt::Key_Right, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        MyBibleDictTextWidget* verse = verseWidget(43, 1, 3);
        ASSERT_NE(verse, nullptr);
        tapVerseNumber(verse);
        QWidget* bar = strip();
        ASSERT_NE(bar, nullptr);
        shot(QStringLiteral("verse-number-bar"));
        EXPECT_FALSE(inWindow(bar).intersects(inWindow(verse)));
        int actions = 0;
        for (auto* b : bar->findChildren<QAbstractButton*>())
            if (b->isVisible()) {
                ++actions;
                // Overlap would accept a button that sticks out of the bar, so each one must lie
                // wholly inside it.
                EXPECT_TRUE(inWindow(bar).contains(inWindow(b))) << b->toolTip().toStdString() << " is cut off";
            }
        EXPECT_EQ(actions, 8);
        // The verse it acts on is marked along its leading edge while the bar shows, and only then.
        const auto edge = [this](MyBibleDictTextWidget* w) { return inWindowShot(w).pixelColor(1, w->height() / 2); };
        // The next verse, sampled at the same column, shows what an unmarked edge looks like, so
        // no colour has to be fixed in the test. Lightness runs from 0 to 255: 250 against 200
        // counts as a mark, 240 against 220 does not.
        MyBibleDictTextWidget* neighbour = verseWidget(43, 1, 4);
        ASSERT_NE(neighbour, nullptr);
        EXPECT_GT(qAbs(edge(verse).lightness() - edge(neighbour).lightness()), 30) << "the verse bears no mark";
        pressOnFocus(c.keys);
        EXPECT_EQ(strip(), nullptr);
        // Both verse pointers belong to chapter 1, so their edges are compared again only when the
        // key leaves that chapter open.
        if (c.chapterAfter == 1) {
            EXPECT_EQ(edge(verse), edge(neighbour)) << "the mark outlives the bar";
        }
        EXPECT_EQ(top(), nullptr) << "a question opened";
        ASSERT_NE(verseWidget(43, c.chapterAfter, 1), nullptr);
    }
}

// The first verse's view also draws the chapter's headings above it: the bar still goes above
// the verse itself rather than over the next one.
TEST_F(FloatingBars, TheFirstVersesBarCoversNeitherItNorTheNextVerse)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    MyBibleDictTextWidget* first = verseWidget(43, 1, 1);
    MyBibleDictTextWidget* second = verseWidget(43, 1, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    tapVerseNumber(first);
    QWidget* bar = strip();
    ASSERT_NE(bar, nullptr);
    shot(QStringLiteral("first-verse-bar"));
    const int number = first->plainText().indexOf(QChar::ObjectReplacementCharacter);
    ASSERT_GE(number, 0);
    // The widget's full rectangle would take in the headings too, so the line is built from the
    // number's character. Its rectangle is moved to window coordinates and then widened: a number
    // at x 25 to 40 in a verse from 20 to 620 gives a line from 20 to 620 of the same height.
    QRect line = first->characterRect(number).translated(inWindow(first).topLeft());
    line.setLeft(inWindow(first).left());
    line.setRight(inWindow(first).right());
    EXPECT_FALSE(inWindow(bar).intersects(line)) << "the bar covers the verse's first line";
    EXPECT_FALSE(inWindow(bar).intersects(inWindow(second))) << "the bar covers the next verse";
}

// For a verse at the foot of the text neither highlight bar covers it; Escape ends highlighting.
TEST_F(FloatingBars, TheHighlightBarsLeaveTheirVerseInSightAndEscapeCloses)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    MyBibleDictTextWidget* verse = lowestWholeVerse();
    ASSERT_NE(verse, nullptr);
    // Kept so that the verse can be looked up afresh once the highlight bar is open, without
    // leaning on the earlier pointer.
    const int number = verse->getBibleDictText()->verse;
    SCOPED_TRACE(number);
    tapVerseNumber(verse);
    tap(QStringLiteral("Highlight"));
    QWidget* kinds = strip();
    ASSERT_NE(kinds, nullptr);
    EXPECT_FALSE(inWindow(kinds).intersects(inWindow(verse)));
    QWidget* background = button(QStringLiteral("Background color"), window());
    ASSERT_NE(background, nullptr);
    click(background);
    settle(300);
    shot(QStringLiteral("highlight-mode-bar"));
    QWidget* close = find(QStringLiteral("highlightCloseButton"), window());
    ASSERT_NE(close, nullptr);
    // This bar is reached from its close button upwards, not through strip(), which knows only the
    // quick pop-up.
    QWidget* bar = popupOf(close);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(inWindow(bar).intersects(inWindow(verseWidget(43, 1, number))));
    pressOnFocus(QKeyCombination(Qt::Key_Escape));
    EXPECT_EQ(find(QStringLiteral("highlightCloseButton"), window()), nullptr);
    EXPECT_EQ(top(), nullptr) << "a question opened";
}

// Night mode switched while a strip shows: the strip looks at once as one opened in the new colours,
// its verse stays marked, and Tab from the switch's button goes into it.
TEST_F(FloatingBars, TheStripsTakeTheNightColoursAndTheDayOnesBackWhileTheyShow)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    struct Case {
        const char* strip;
        bool kinds;
    };
    const Case cases[] = {{"verse number", false}, {"highlight kinds", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strip);
        // Both openings in a pass take this same path, so the two strips differ only in whether
        // the colours changed while they showed.
        const auto open = [&] {
            if (c.kinds)
                openKinds(3);
            else
                tapVerseNumber(verseWidget(43, 1, 3));
        };
        // Night comes first and day second, so each case ends in the colours it began with and the
        // switch's label matches the state at every tap.
        for (const bool night : {true, false}) {
            SCOPED_TRACE(night ? "to night" : "back to day");
            open();
            ASSERT_NE(strip(), nullptr);
            tap(QStringLiteral("Night mode: ") + MyUtil::fordit2(night ? "Turn_on" : "Turn_off"));
            settle(300);
            ASSERT_NE(strip(), nullptr) << "the switch closed the strip";
            // The picture is taken before Tab moves the focus into the strip, because a focus ring
            // would make it differ from the freshly opened strip below.
            const QImage switched = strip()->grab().toImage();
            shot(QStringLiteral("strip-switched"));
            EXPECT_EQ(isDark(dominantColour(switched)), night);
            if (!c.kinds) {
                // The mark must sit on the widget that shows verse 3 now, so the verse is looked
                // up again after the switch.
                QWidget* mark = find(QStringLiteral("quickPopupVerseMark"), window());
                EXPECT_TRUE(mark && mark->parentWidget() == verseWidget(43, 1, 3)) << "the verse lost its mark";
            }
            // The switch's button took the focus; Tab still goes on into the strip.
            pressOnFocus(QKeyCombination(Qt::Key_Tab));
            EXPECT_EQ(QApplication::focusWidget(), stripButtons().value(0)) << "Tab passes the strip by";
            pressOnFocus(QKeyCombination(Qt::Key_Escape));
            ASSERT_EQ(strip(), nullptr);
            open();
            ASSERT_NE(strip(), nullptr);
            // Compares the pixels of the whole strip, so a single icon or border left in the old
            // colours fails.
            EXPECT_TRUE(switched == strip()->grab().toImage()) << "the strip differs from one opened now";
            pressOnFocus(QKeyCombination(Qt::Key_Escape));
        }
    }
}

// The kinds' strip goes to the text's foot rather than over the end of the verse above its own.
TEST_F(FloatingBars, TheKindsStripCoversNeitherItsVerseNorTheLineAbove)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    // Starts at 2 because the test also needs the verse above, number - 1.
    for (const int number : {2, 3}) {
        SCOPED_TRACE(number);
        openKinds(number);
        QWidget* kinds = strip();
        ASSERT_NE(kinds, nullptr);
        shot(QStringLiteral("kinds-strip"));
        EXPECT_FALSE(inWindow(kinds).intersects(inWindow(verseWidget(43, 1, number)))) << "it covers its verse";
        MyBibleDictTextWidget* above = verseWidget(43, 1, number - 1);
        ASSERT_NE(above, nullptr);
        const QString text = above->plainText();
        // The last character lies on the last line, so its top and height, taken over the full
        // width of the verse, give that line. Earlier lines of the verse above are not checked.
        const QRect last = above->characterRect(int(text.size()) - 1).translated(inWindow(above).topLeft());
        EXPECT_FALSE(
            inWindow(kinds).intersects(QRect(inWindow(above).left(), last.top(), above->width(), last.height())))
            << "it covers the last line of the verse above";
        pressOnFocus(QKeyCombination(Qt::Key_Escape));
    }
}

// The verse-number strip is walked by the keyboard with a ring on the focused action, round at its
// ends; Return presses one (Highlight opens the kinds), and so does Space there.
TEST_F(FloatingBars, TheKeyboardWalksTheStripAndPressesItsActions)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    tapVerseNumber(verseWidget(43, 1, 3));
    const QList<QAbstractButton*> actions = stripButtons();
    ASSERT_EQ(actions.size(), 8);
    // Taken before any key is pressed, as the look of the first action without focus.
    const QImage plain = inWindowShot(actions[0]);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int focused;
    };
    // With eight actions the indexes run from 0 to 7. The first Tab enters at 0, Left from 0 wraps
    // to 7 and Tab from 7 wraps to 0. Going back by Tab is tried both as Backtab and as Tab with
    // Shift. The last step ends on 0 so that the ring can be compared with the plain picture of
    // that action.
    const Step steps[] = {{Qt::Key_Tab, {}, 0},     {Qt::Key_Right, {}, 1},
                          {Qt::Key_Tab, {}, 2},     {Qt::Key_Down, {}, 3},
                          {Qt::Key_Left, {}, 2},    {Qt::Key_Up, {}, 1},
                          {Qt::Key_Backtab, {}, 0}, {Qt::Key_Left, {}, 7},
                          {Qt::Key_Tab, {}, 0},     {Qt::Key_Tab, Qt::ShiftModifier, 7},
                          {Qt::Key_Right, {}, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(QKeySequence(s.key | s.modifiers).toString().toStdString());
        pressOnFocus(QKeyCombination(s.modifiers, s.key));
        ASSERT_NE(strip(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), actions[s.focused]) << "not on action " << s.focused;
    }
    shot(QStringLiteral("strip-focus-ring"));
    EXPECT_FALSE(plain == inWindowShot(actions[0])) << "no ring shows on the focused action";

    // Three steps right from action 0 reach action 3; the tooltip check below makes sure that this
    // is Highlight before Return presses it.
    for (int i = 0; i < 3; ++i)
        pressOnFocus(QKeyCombination(Qt::Key_Right));
    ASSERT_EQ(QApplication::focusWidget(), actions[3]);
    ASSERT_EQ(actions[3]->toolTip(), MyUtil::fordit2(QStringLiteral("Highlight")));
    pressOnFocus(QKeyCombination(Qt::Key_Return));
    ASSERT_NE(button(MyUtil::fordit2(QStringLiteral("Background_color")), window()), nullptr) << "Return did nothing";
    pressOnFocus(QKeyCombination(Qt::Key_Tab));
    // Return replaced the verse-number strip with the kinds, so the buttons are collected anew;
    // the pointers in actions belong to the earlier strip.
    ASSERT_EQ(QApplication::focusWidget(), stripButtons().value(0));
    pressOnFocus(QKeyCombination(Qt::Key_Space));
    EXPECT_NE(find(QStringLiteral("highlightCloseButton"), window()), nullptr) << "Space did nothing";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
