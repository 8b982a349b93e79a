/*
 * Sends key presses to the main window and checks where the focus lands, how the text scrolls, and
 * which chapter or panel is shown. The Keyboard fixture locates the text area and its scroll bar,
 * and KeysAfterClosing and SearchKeys build on it with their own ways of pressing keys. Keys
 * mostly go to whichever widget holds the focus, so a test fails when the focus has strayed even
 * if the key handling itself works. Each test calls start() first and lets the window settle
 * before its first key. Panel changes are read from AppUIUtil::splitType and
 * AppUIUtil::currentPanelName, mostly by polling because they may lag behind the key.
 */
#include "gui/GuiFixture.h"
#include "map/MapModuleFixture.h"
#include "uiutilandroid/EasyAutocompleteFilterableList2.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QScrollBar>

namespace gui {

/// Whether the search field holds the keys.
static bool inSearchField()
{
    // Climbs the parents because the name may belong to a wrapper while the line edit inside it
    // holds the focus.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("searchEditText"))
            return true;
    return false;
}

class Keyboard : public GuiTest {
protected:
    QWidget* textArea() { return find(QStringLiteral("bibleTextArea"), window()); }
    bool textHasFocus()
    {
        QWidget* f = QApplication::focusWidget();
        // isAncestorOf() is false for the widget itself, so the text area holding the focus
        // directly needs its own comparison.
        return f && textArea() && (f == textArea() || textArea()->isAncestorOf(f));
    }
    int scrollValue()
    {
        auto* scroll = textArea()->findChild<QAbstractScrollArea*>();
        // Without a scroll area both readings of a before-and-after pair are -1, so a check for
        // growth fails instead of passing by accident.
        return scroll ? scroll->verticalScrollBar()->value() : -1;
    }
    /// Page Down on whatever has the focus scrolls the text.
    void expectPageDownScrolls(const char* when)
    {
        EXPECT_TRUE(textHasFocus()) << when;
        QWidget* f = QApplication::focusWidget();
        // An ASSERT returns from this helper only; the calling test carries on with its next step.
        ASSERT_NE(f, nullptr) << when;
        const int before = scrollValue();
        // The key goes to the focused widget, not to the text area by name, so scrolling also
        // shows that the focus is in the right place.
        QTest::keyClick(f, Qt::Key_PageDown);
        settle();
        EXPECT_GT(scrollValue(), before) << when;
    }
    int chapter() { return AppUtil::getSysDataDb() ? currentChapter() : -1; }
};

TEST_F(Keyboard, TheTextHasTheFocusAtStartAndAfterEveryChapterMove)
{
    start();
    window()->activateWindow();
    settle();
    expectPageDownScrolls("at start");

    click(button(QStringLiteral("Next chapter"), window()));
    settle(300);
    EXPECT_EQ(currentChapter(), 2);
    expectPageDownScrolls("after the chapter button");

    struct Case {
        QKeyCombination keys;
        int chapter;
    };
    // Each case starts where the one before ended. The button has led to chapter 2, and the keys
    // then go 3, 4, 3 and back to 2, so reordering the rows breaks the expected numbers.
    const Case cases[] = {{Qt::ALT | Qt::Key_Right, 3}, {Qt::CTRL | Qt::Key_PageDown, 4},
                          {Qt::ALT | Qt::Key_Left, 3}, {Qt::CTRL | Qt::Key_PageUp, 2}};
    for (const Case& c : cases) {
        QTest::keyClick(QApplication::focusWidget(), c.keys.key(), c.keys.keyboardModifiers());
        settle(300);
        EXPECT_EQ(currentChapter(), c.chapter);
        EXPECT_TRUE(textHasFocus());
    }
}

TEST_F(Keyboard, TabShowsTheFocusRingOnEachStop)
{
    start();
    settle();
    int rings = 0;
    // Six Tab presses, each sent from wherever the last one led. A stop without any focused widget
    // ends the test, as there would be nothing to press Tab on.
    for (int i = 0; i < 6; ++i) {
        QWidget* from = QApplication::focusWidget();
        ASSERT_NE(from, nullptr);
        QTest::keyClick(from, Qt::Key_Tab);
        settle();
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        // Stops inside the text are not asked for a ring. The text area is not its own ancestor,
        // so it would still need one if it took the focus itself.
        if (textArea()->isAncestorOf(f))
            continue;
        bool ring = false;
        // The frame is looked for among the direct children of the focused widget and of each
        // ancestor, since it may be a sibling of the focused widget or sit further up rather than
        // inside it.
        for (QWidget* p = f; p && !ring; p = p->parentWidget())
            for (auto* frame : p->findChildren<QWidget*>(QStringLiteral("focusFrame"), Qt::FindDirectChildrenOnly))
                ring = ring || frame->isVisible();
        EXPECT_TRUE(ring) << f->metaObject()->className() << " " << f->toolTip().toStdString();
        rings += ring;
    }
    // Without this minimum the test could pass with all six stops inside the text and no ring ever
    // examined.
    EXPECT_GE(rings, 3);
}

// Page Down and Page Up leave no line cut in half at the top of the text.
TEST_F(Keyboard, PagingShowsTheTopLineWhole)
{
    start();
    window()->activateWindow();
    settle();
    auto* scroll = textArea()->findChild<QAbstractScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* viewport = scroll->viewport();
    // How far the text line under the top edge reaches above it, in the first column.
    const auto cutAtTop = [&] {
        // childAt() gives the innermost widget at that point, which may be a child of the text
        // widget, so the loop climbs until it meets the text widget or runs out of parents.
        QWidget* at = viewport->childAt(4, 0);
        while (at && !qobject_cast<MyBibleDictTextWidget*>(at))
            at = at->parentWidget();
        auto* text = qobject_cast<MyBibleDictTextWidget*>(at);
        // With no text widget under the top edge there is no line to cut, which counts as 0.
        if (!text)
            return 0;
        const QPoint local = text->mapFrom(viewport, QPoint(4, 0));
        const QRect line = text->characterRect(text->positionAt(local));
        // Both values are in the text widget's coordinates, where local.y() is the height at which
        // the viewport's edge crosses the text. A line from 40 to 59 with the edge at 52 is cut by
        // 12 pixels; a line that starts exactly at 52 gives 0.
        return line.top() < local.y() && line.bottom() >= local.y() ? local.y() - line.top() : 0;
    };
    // Page Up comes last because it needs text above to move into; at the top of the chapter the
    // scroll value would not change and the check below would fail.
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp}) {
        const int before = scrollValue();
        QTest::keyClick(QApplication::focusWidget(), key);
        settle(300);
        EXPECT_NE(scrollValue(), before);
        EXPECT_EQ(cutAtTop(), 0) << "the top line is cut after " << (key == Qt::Key_PageDown ? "Page Down" : "Page Up");
    }
    shot(QStringLiteral("paged-down"));
}

// Closing what lay over or beside the text gives the keys back to it: the chapter keys work at once.
class KeysAfterClosing : public Keyboard {
protected:
    void pressOn(QKeyCombination keys)
    {
        QWidget* f = QApplication::focusWidget();
        // Falls back to the window when nothing has the focus, so a lost focus shows up as a key
        // without effect instead of a null widget.
        QTest::keyClick(f ? f : window(), keys.key(), keys.keyboardModifiers());
        settle(400);
    }
    void expectTheChapterKeysWork(const char* when)
    {
        // The focus may come back a little after the closing, hence the wait. It is an EXPECT, so
        // the keys below are still tried and the output shows which of them fail as well.
        EXPECT_TRUE(QTest::qWaitFor([&] { return textHasFocus(); }, 2000))
            << "the text lacks the keys " << when << "; they are in "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        // Compared with the chapter shown now, so the helper works from any chapter that has a
        // following one.
        const int before = currentChapter();
        pressOn(Qt::ALT | Qt::Key_Right);
        EXPECT_EQ(currentChapter(), before + 1) << "Alt+Right did nothing " << when;
        pressOn(Qt::CTRL | Qt::Key_G);
        EXPECT_NE(top(), nullptr) << "Ctrl+G did nothing " << when;
        // Escape closes what Ctrl+G opened so that it does not lie over later steps. It is sent
        // only if something opened, as otherwise it would act on the main window.
        if (top())
            pressOn(QKeyCombination(Qt::Key_Escape));
    }
    void closeTheSidePanel()
    {
        QWidget* close = nullptr;
        // Other visible buttons may carry the same tooltip, so only one in the right half of the
        // window counts: in a window 1000 wide, a button at x 700 is taken and one at 300 is not.
        // If several match, the last one found is clicked.
        for (auto* b : window()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->toolTip() == QLatin1String("Close") &&
                b->mapTo(window(), QPoint(0, 0)).x() > window()->width() / 2)
                close = b;
        ASSERT_NE(close, nullptr);
        click(close);
        // An empty splitType means that no panel lies beside the text any more.
        ASSERT_TRUE(QTest::qWaitFor([] { return AppUIUtil::splitType.isEmpty(); }, 3000));
        settle(400);
    }
    void searchFieldByCtrlF()
    {
        window()->activateWindow();
        settle();
        // Ctrl+F has to start from the text; otherwise the test would not show that the shortcut
        // works from there.
        ASSERT_TRUE(textHasFocus());
        pressOn(Qt::CTRL | Qt::Key_F);
        ASSERT_TRUE(QTest::qWaitFor([] { return inSearchField(); }, 2000));
    }
};

TEST_F(KeysAfterClosing, TheSearchBesideTheText)
{
    // Set before start() so that the window comes up with a panel beside the text. Ctrl+F then
    // swaps that panel for the search, which is why splitType is expected to change.
    setting(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("NOTE"));
    start();
    searchFieldByCtrlF();
    ASSERT_EQ(AppUIUtil::splitType, QStringLiteral("SEARCH"));
    closeTheSidePanel();
    expectTheChapterKeysWork("after the side panel's close button");
}

TEST_F(KeysAfterClosing, TheSearchPageLeftByEscape)
{
    setting(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("NOTE"));
    start();
    // With the side panel gone, the search opens as a page of its own, and so currentPanelName is
    // checked here instead of splitType.
    closeTheSidePanel();
    searchFieldByCtrlF();
    ASSERT_EQ(AppUIUtil::currentPanelName, QStringLiteral("SEARCH"));
    // An Escape may be used up by something the search field has open, so up to three are sent,
    // stopping as soon as the text page is back. The limit lets a page that never closes fail at
    // the next check instead of looping.
    for (int i = 0; i < 3 && AppUIUtil::currentPanelName != QLatin1String("BIBLE"); ++i)
        pressOn(QKeyCombination(Qt::Key_Escape));
    ASSERT_EQ(AppUIUtil::currentPanelName, QStringLiteral("BIBLE"));
    ASSERT_EQ(top(), nullptr);
    expectTheChapterKeysWork("after Escape left the search page");
}

// Home and End go to the top and the foot of the chapter, with or without Ctrl.
TEST_F(Keyboard, HomeAndEndReachTheEndsOfTheChapter)
{
    start();
    window()->activateWindow();
    settle();
    auto* bar = textArea()->findChild<QAbstractScrollArea*>()->verticalScrollBar();
    struct Case {
        QKeyCombination keys;
        bool foot;
    };
    // Each End comes before its Home, so Home has a distance to travel and cannot pass by the text
    // already being at the top.
    const Case cases[] = {{QKeyCombination(Qt::Key_End), true},
                          {QKeyCombination(Qt::Key_Home), false},
                          {Qt::CTRL | Qt::Key_End, true},
                          {Qt::CTRL | Qt::Key_Home, false}};
    for (const Case& c : cases) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, c.keys.key(), c.keys.keyboardModifiers());
        settle(300);
        if (c.foot) {
            // In a chapter that fits the view the maximum is 0 and the next check would hold
            // without any movement; this one rules that out.
            EXPECT_GT(bar->value(), 0) << QKeySequence(c.keys).toString().toStdString();
            EXPECT_EQ(bar->value(), bar->maximum()) << QKeySequence(c.keys).toString().toStdString();
        } else {
            EXPECT_EQ(bar->value(), 0) << QKeySequence(c.keys).toString().toStdString();
        }
    }
}

// Escape while the text scrolls by itself stops it, not only its speed buttons.
TEST_F(Keyboard, EscapeStopsTheAutomaticScroll)
{
    start();
    window()->activateWindow();
    settle();
    tap(QStringLiteral("Other"));
    tap(QStringLiteral("Start scrolling"));
    settle(500);
    // The speed button serves as the sign that scrolling has begun. Without this check its absence
    // after Escape would prove nothing.
    ASSERT_NE(button(QStringLiteral("Increase scrolling speed"), window()), nullptr);
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f ? f : window(), Qt::Key_Escape);
    settle(400);
    EXPECT_EQ(button(QStringLiteral("Increase scrolling speed"), window()), nullptr);
    // The buttons could vanish while the text moves on, so the position is read twice, 800 ms
    // apart, and must be the same.
    const int stopped = scrollValue();
    settle(800);
    EXPECT_EQ(scrollValue(), stopped) << "the text still scrolls";
    EXPECT_EQ(top(), nullptr) << "Escape also asked something";
}

} // namespace gui

namespace gui {

// Helpers for moving between the text, the search field and its results by keys alone. Unlike
// pressOn(), press() fails when nothing has the focus instead of falling back to the window.
class SearchKeys : public Keyboard {
protected:
    // Null unless the focused widget is itself a line edit; a focused wrapper around one does not
    // count.
    static QLineEdit* focusedField() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    /// Whether the keyboard focus shows its ring.
    static bool focusRingShows()
    {
        // Looks at the direct children of the focused widget and of each ancestor, because the
        // frame need not belong to the focused widget itself.
        for (QWidget* p = QApplication::focusWidget(); p; p = p->parentWidget())
            for (auto* frame : p->findChildren<QWidget*>(QStringLiteral("focusFrame"), Qt::FindDirectChildrenOnly))
                if (frame->isVisible())
                    return true;
        return false;
    }
    static void press(QKeyCombination keys)
    {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, keys.key(), keys.keyboardModifiers());
        settle(400);
    }
};

// Ctrl+F from the text reaches the search field; the results are then walked with Down and
// opened with Enter, the focus ring on the row; Ctrl+F leads back to the field.
TEST_F(SearchKeys, CtrlFFindsAndTheResultsGoByKeys)
{
    setting(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("SEARCH"));
    start();
    window()->activateWindow();
    settle();
    ASSERT_TRUE(textHasFocus());
    press(Qt::CTRL | Qt::Key_F);
    ASSERT_TRUE(inSearchField()) << "no search field has the keys";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("beginning"));
    press(QKeyCombination(Qt::Key_Return));
    settle(800);
    shot(QStringLiteral("search-results-keys"));
    // Enter is expected to move the focus out of the field onto a result; this widget is the
    // starting point for judging whether Down moves.
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(inSearchField());
    EXPECT_TRUE(focusRingShows()) << first->metaObject()->className();
    press(QKeyCombination(Qt::Key_Down));
    QWidget* second = QApplication::focusWidget();
    EXPECT_NE(second, first) << "Down did not move";
    EXPECT_TRUE(focusRingShows());
    // Counted before Enter, because a result may open either by moving the focus or by adding a
    // route over the window; the check below accepts either.
    const int routes = int(MyModalRoute::routesOf(window()).size());
    press(QKeyCombination(Qt::Key_Return));
    settle(400);
    shot(QStringLiteral("search-results-enter"));
    EXPECT_TRUE(QApplication::focusWidget() != second || int(MyModalRoute::routesOf(window()).size()) != routes)
        << "Enter did nothing";

    press(Qt::CTRL | Qt::Key_F);
    ASSERT_TRUE(inSearchField());
    ASSERT_NE(focusedField(), nullptr);
    // The earlier words come back selected, so typing replaces them at once.
    EXPECT_EQ(focusedField()->selectedText(), QStringLiteral("beginning"));
}

// With the keys in the search field beside the text the program's keys still work, and Escape
// brings the keys back to the text.
TEST_F(SearchKeys, TheProgramsKeysWorkFromTheSearchField)
{
    setting(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("SEARCH"));
    start();
    window()->activateWindow();
    settle();
    expectTheProgramKeysWork("the search field", [this] {
        auto* field = find<QLineEdit>(QStringLiteral("searchEditText"), window());
        // The name may belong to the line edit or to a wrapper around it; in the second case the
        // typed find gives nothing and the line edit is taken from inside the wrapper.
        if (!field)
            field = find(QStringLiteral("searchEditText"), window())->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        click(field);
        settle(300);
        ASSERT_TRUE(inSearchField());
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Whatever panel lies beside the text, Ctrl+F from the text puts the keys into the
// search field (with the map beside it, the field showed but the keys went nowhere).
TEST_F(SearchKeys, CtrlFReachesTheFieldFromBesideEveryPanel)
{
    setting(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("SEARCH"));
    // With a relief and places the map asks for no download.
    MapModuleBuilder relief(QStringLiteral("TestRelief"), QStringLiteral("Test relief"));
    relief.addTile(0, 0, 0, MapModuleBuilder::solidPng(QColor(0xEE, 0xE5, 0xCC)));
    relief.write(MyDbUtil::getDatabasePath() + QStringLiteral("/relief.map"));
    MapModuleBuilder places(QStringLiteral("BibleMaps"), QStringLiteral("Places of the Bible"));
    places.addPlace(places.addLayer(QStringLiteral("Places"), false), QStringLiteral("Jerusalem"), 31.778, 35.235,
                    placeStyle(0, 14));
    places.write(MyDbUtil::getDatabasePath() + QStringLiteral("/places.map"));
    setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
    start();
    window()->activateWindow();
    settle();
    // All the panels are tried in one session, so each button after the first is clicked with the
    // search still open from the round before.
    for (const char* code : {"MAP", "NOTE", "BOOKMARK", "HIGHLIGHT", "DICT"}) {
        SCOPED_TRACE(code);
        click(find(QStringLiteral("panelButton") + QLatin1String(code), window()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // A panel may open beside the text or as the main page, and either one counts as
                // shown.
                return AppUIUtil::splitType == QLatin1String(code) ||
                       AppUIUtil::currentPanelName == QLatin1String(code);
            },
            5000));
        // A click on the text would open a word's bubble: the focus goes back as after a bubble.
        textArea()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return textHasFocus(); }, 2000));
        press(Qt::CTRL | Qt::Key_F);
        EXPECT_TRUE(QTest::qWaitFor([] { return inSearchField(); }, 2000)) << "no search field has the keys";
    }
}

// Escape in the field Ctrl+F brought up goes back to the panel that lay there, asking nothing.
TEST_F(SearchKeys, EscapeInTheFieldGoesBackToThePanelCtrlFLeft)
{
    start();
    window()->activateWindow();
    settle();
    // The dictionary is opened on purpose as the panel to return to, so the end of the test can
    // tell going back from merely closing the search.
    click(find(QStringLiteral("panelButtonDICT"), window()));
    ASSERT_TRUE(QTest::qWaitFor([] { return AppUIUtil::splitType == QLatin1String("DICT"); }, 5000))
        << AppUIUtil::splitType.toStdString();
    textArea()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return textHasFocus(); }, 2000));
    press(Qt::CTRL | Qt::Key_F);
    ASSERT_TRUE(QTest::qWaitFor([] { return inSearchField(); }, 2000));
    ASSERT_EQ(AppUIUtil::splitType, QStringLiteral("SEARCH"));
    // The field's list of earlier searches opens with the focus; the first Escape closes it only.
    const auto listShown = [] {
        for (auto* list : QApplication::focusWidget()->window()->findChildren<EasyAutocompleteFilterableList2*>())
            if (list->isVisible() && list->isListShown())
                return true;
        return false;
    };
    // The list need not be open, and an Escape sent without it would already leave the search, so
    // the extra press depends on what is shown.
    if (listShown()) {
        press(QKeyCombination(Qt::Key_Escape));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !listShown(); }, 2000));
        ASSERT_EQ(AppUIUtil::splitType, QStringLiteral("SEARCH")) << "the first Escape closed more than the list";
    }
    press(QKeyCombination(Qt::Key_Escape));
    EXPECT_TRUE(QTest::qWaitFor([] { return AppUIUtil::splitType == QLatin1String("DICT"); }, 3000))
        << AppUIUtil::splitType.toStdString();
    EXPECT_EQ(top(), nullptr) << "a question opened";
}

} // namespace gui
