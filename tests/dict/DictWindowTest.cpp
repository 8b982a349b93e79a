/*
 * Drives the dictionary and note windows and the module chooser through operations and mouse
 * clicks, over the modules written by the fixture. Most tests show a panel, display an entry by
 * module and id, build, and then read the entry, the list or the sub panel stack. Others replace
 * the Bible panel's current verse to see the commentary follow it, or move the test clock to let
 * delayed work run. Entry ids are looked up by headword, so the tests do not depend on the order
 * in which a module stores its entries.
 */
#include "dict/DictWindowFixture.h"

#include "dict/MyDictChooserDialog.h"
#include "dict/MyDictChapterChangeUtil.h"
#include "dict/MyDictReadingUtil.h"

#include "db/MyDictParam.h"
#include "prgutil/FontProperty.h"
#include "search/MyBibleSearchPanel.h"
#include "search/MySearchResultAdapter.h"
#include "search/MyStackSearchResultSubPanel.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "util/MyException.h"

#include <QScopeGuard>

TEST_F(DictWindowTest, ListGroupsTheModulesByKindAndNoteModeShowsOnlyUserDatabases)
{
    struct Case {
        const char* code;
        QStringList groups;
        QList<bool> expanded;
    };
    const QString strong = tr("Dictionaries") + QStringLiteral(" (") + tr("Strong_number") + QStringLiteral(")");
    const QString word = tr("Dictionaries") + QStringLiteral(" (") + tr("Word") + QStringLiteral(")");
    const QString cmt = tr("Commentaries") + QStringLiteral(" (") + tr("Verse") + QStringLiteral(")");
    // The note window leaves out both dictionary groups and opens the three that remain, while the
    // dictionary window opens only its first two. The lists are compared as a whole, so the order
    // of the groups counts too.
    const Case cases[] = {
        {"DICT", {tr("Last_used"), tr("E_books"), strong, word, cmt}, {true, true, false, false, false}},
        {"NOTE", {tr("Last_used"), tr("E_books"), cmt}, {true, true, true}},
    };
    for (const auto& c : cases) {
        auto list = listOf(show(c.code));
        ASSERT_TRUE(list) << c.code;
        EXPECT_EQ(groupTitles(*list->adapter), c.groups) << c.code;
        for (int g = 0; g < c.expanded.size(); ++g)
            EXPECT_EQ(list->listView->isGroupExpanded(g), c.expanded.at(g)) << c.code << " group " << g;
        // The e-books of both windows are the user databases that are no commentary.
        EXPECT_TRUE(childTitles(*list->adapter, 1).contains(QStringLiteral("MyNote"))) << c.code;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DictWindowTest, EntryIsTitledAndTheChapterButtonsWalkTheModule)
{
    auto panel = show("DICT");
    const int g25 = idOf("STRONGS", "G25");
    // A negative id means that the headword was not found. Stopping here keeps the later steps
    // from failing for a reason that has nothing to do with the buttons.
    ASSERT_GE(g25, 0);
    panel->operation_DICT_DISPLAY(dict("STRONGS"), g25);
    build(panel);
    auto entry = entryOf(panel);
    ASSERT_TRUE(entry);
    EXPECT_EQ(panel->titleBar->titleStackTextView->text.value_or(QString()),
              entry->myDictParam.headword + QStringLiteral(" - ") + dict("STRONGS")->getModuleShortName());
    EXPECT_TRUE(shownText(entry).contains(QStringLiteral("love"))) << shownText(entry).toStdString();

    // Under the dictionary list the buttons turn the module's entries.
    clickButton(*entry->myChapterChangeUtil->nextChapterButton);
    // Entries are turned by id, so next and previous are exactly one apart.
    EXPECT_EQ(entry->myDictParam.entryId, g25 + 1);
    clickButton(*entry->myChapterChangeUtil->prevChapterButton);
    EXPECT_EQ(entry->myDictParam.entryId, g25);
    // The last entry has no next one: nothing happens, without a message.
    const int last = dict("STRONGS")->getItemMaxId();
    panel->operation_DICT_DISPLAY(dict("STRONGS"), last);
    build(panel);
    clickButton(*entry->myChapterChangeUtil->nextChapterButton);
    EXPECT_EQ(entry->myDictParam.entryId, last);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DictWindowTest, SameEntryKeepsItsViewUntilZoomForcesARefill)
{
    auto panel = show("DICT");
    const int id = idOf("STRONGS", "G2316");
    panel->operation_DICT_DISPLAY(dict("STRONGS"), id);
    build(panel);
    auto entry = entryOf(panel);
    // The views are compared by pointer: an equal pointer shows that the view was kept, a
    // different one that it was built anew, even though the text is the same.
    const auto before = entry->getCurrentDictText();
    ASSERT_TRUE(before);
    // The position 5 differs from the first call, yet module and id are the same, and that alone
    // decides that the view stays.
    panel->operation_DICT_DISPLAY(dict("STRONGS"), id, nullptr, 5);
    EXPECT_EQ(entry->getCurrentDictText(), before) << "the same entry again changes nothing";

    // 71 is the upper limit here, so zooming in cannot change the size. The new view therefore
    // comes from the forced refill and not from a changed font size.
    FontProperty::setFontSize(71);
    entry->operation_DICT_ZOOM_IN();
    EXPECT_NE(entry->getCurrentDictText(), before) << "zooming refills even at the largest size";
    EXPECT_EQ(FontProperty::getProgramFontSize(), 71);
    EXPECT_EQ(toast(), tr("Font_size") + QStringLiteral(": 71"));
}

TEST_F(DictWindowTest, LastUsedShowsTheNewestEntryOfEachModuleAndOpensItAtItsPosition)
{
    auto panel = show("DICT");
    // Three entries of one module followed by one of another must shrink to two rows: EN first as
    // the newest, then STRONGS, which stands for H430, the last of its three.
    for (const char* key : {"G25", "G2316", "H430"}) {
        panel->operation_DICT_DISPLAY(dict("STRONGS"), idOf("STRONGS", key));
        build(panel);
    }
    panel->operation_DICT_DISPLAY(dict("EN"), idOf("EN", "love"), nullptr, 7);
    build(panel);
    // Leaves the entry so that the list can be clicked again.
    panel->goBack();
    build(panel);

    auto list = listOf(panel);
    const int group = list->lastUsedGroupIndex;
    ASSERT_EQ(list->adapter->getChildrenCount(group), 2);
    EXPECT_EQ(list->adapter->getChildObj2(group, 0).toString(), QStringLiteral("EN"));
    EXPECT_EQ(list->adapter->getChildObj2(group, 1).toString(), QStringLiteral("STRONGS"));
    EXPECT_TRUE(list->listView->isGroupExpanded(group));

    // Row 1 is STRONGS, so the click has to open H430 and put the entry on top of the stack.
    clickChild(*list->listView, group, 1);
    build(panel);
    auto entry = entryOf(panel);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(panel->isLastStackSubPanel(entry));
    EXPECT_EQ(entry->myDictParam.moduleCode, QStringLiteral("STRONGS"));
    EXPECT_EQ(entry->myDictParam.entryId, idOf("STRONGS", "H430"));

    // The history is written at shutdown and read at the next start.
    AppUIUtil::saveSysProperties();
    // Drops the history held in memory, so that the next call has to read back what was just
    // saved. STRONGS now comes before EN, because the click above made it the newest.
    MyDictPanelUtil::releaseLastDictHistory();
    const auto history = MyDictPanelUtil::getLastDictHistory();
    ASSERT_FALSE(history->categoryV.empty());
    EXPECT_EQ(history->categoryV.get(0).getNewestItem()->dictParam->moduleCode, QStringLiteral("STRONGS"));
    EXPECT_EQ(history->categoryV.get(0).size(), 2);
}

TEST_F(DictWindowTest, ChooserListsTheLastUsedCodesNewestFirstAndReportsThePick)
{
    QStringList picked;
    auto dialog = MyDictChooserDialog::open(
        std::make_shared<MyDictChooserDialogListener2>([&picked](const QString& code) { picked << code; }),
        MyVector<QString>{QStringLiteral("STRONGS"), QStringLiteral("EN"), QStringLiteral("MHC")});
    flush();
    ASSERT_TRUE(dialog && dialog->isShowing());
    EXPECT_EQ(groupTitles(*dialog->adapter).first(), tr("Last_used"));
    // The codes are passed oldest first and shown reversed: STRONGS, EN, MHC becomes MHC, EN,
    // STRONGS. Child 1 is therefore EN, the code expected from the click below.
    EXPECT_EQ(childTitles(*dialog->adapter, 0), (QStringList{QStringLiteral("MHC"), QStringLiteral("EN"), QStringLiteral("STRONGS")}));
    clickChild(*dialog->listView, 0, 1);
    // The dialog may close and report with a delay, so the test clock is moved on before either is
    // checked.
    clock.advance(1200);
    flush();
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_EQ(picked, QStringList{QStringLiteral("EN")});

    // Without last-used codes there is no such group.
    auto plain = MyDictChooserDialog::open(std::make_shared<MyDictChooserDialogListener2>(), {});
    flush();
    EXPECT_FALSE(groupTitles(*plain->adapter).contains(tr("Last_used")));
}

TEST_F(DictWindowTest, BubbleAndTranslateSwitchesExcludeEachOtherAndReachTheTapHandling)
{
    auto panel = std::dynamic_pointer_cast<MyDictPanel>(show("DICT"));
    // Reads the switches through the interface and not from the panel, which shows that a change
    // reaches the code that asks there.
    const auto switchOf = [](const QString& name) { return MyDictPanelInterface::instance().displaySwitch(name); };
    panel->operation_DISPLAY_DICT_BUBBLE_ON();
    EXPECT_TRUE(switchOf(QStringLiteral("DISPLAY_DICT_BUBBLE")));
    panel->operation_DISPLAY_DICT_TRANSLATE_ON();
    EXPECT_FALSE(switchOf(QStringLiteral("DISPLAY_DICT_BUBBLE")));
    EXPECT_TRUE(switchOf(QStringLiteral("DISPLAY_DICT_TRANSLATE")));
    // Turning translate on stores an explicit "NO" for bubble, so the exclusion also holds when
    // the settings are loaded again.
    EXPECT_EQ(setting(QStringLiteral("DISPLAY_DICT_BUBBLE")), QStringLiteral("NO"));
    EXPECT_EQ(setting(QStringLiteral("DISPLAY_DICT_TRANSLATE")), QStringLiteral("YES"));
    // Despite its name this also turns translate off, which is the switch that is on at this
    // point.
    panel->operation_DISPLAY_DICT_BUBBLE_ALL_OFF();
    EXPECT_FALSE(switchOf(QStringLiteral("DISPLAY_DICT_TRANSLATE")));
}

TEST_F(DictWindowTest, CommentaryFollowsTheBiblePanelsChapter)
{
    VerseParam current(1, 1, 1);
    testsupport::BiblePanelOverride bible;
    // The callback captures current by reference, so each later assignment changes the verse that
    // the Bible panel seems to show. That is why current is declared before the override.
    bible.onGetCurrentVerse = [&current] { return std::optional<VerseParam>(current); };
    auto panel = std::dynamic_pointer_cast<MyDictPanel>(show("DICT"));
    panel->operation_DICT_DISPLAY(dict("MHC"), 0);
    build(panel);
    auto entry = entryOf(panel);
    EXPECT_TRUE(shownText(entry).contains(QStringLiteral("creation")));

    current = VerseParam(43, 3, 16);
    // Selecting the window again is what makes it take up the new chapter; changing the verse
    // alone notifies nobody.
    AppUIUtil::selectPanelPlus(QStringLiteral("DICT"));
    build(panel);
    EXPECT_TRUE(shownText(entry).contains(QStringLiteral("love and the world"))) << shownText(entry).toStdString();
    // A verse of the same chapter keeps what is shown.
    current = VerseParam(43, 3, 17);
    const auto view = entry->getCurrentDictText();
    // Only the verse changed, from 16 to 17 in chapter 3, so the view must stay the same object
    // and is not refilled.
    panel->followBibleChapter();
    EXPECT_EQ(entry->getCurrentDictText(), view);
}

TEST_F(DictWindowTest, TheCommentaryFollowsEveryChapterTheBiblePanelShowsWithoutBeingSelected)
{
    VerseParam current(1, 1, 1);
    testsupport::BiblePanelOverride bible;
    bible.onGetCurrentVerse = [&current] { return std::optional<VerseParam>(current); };
    auto panel = std::dynamic_pointer_cast<MyDictPanel>(show("DICT"));
    panel->operation_DICT_DISPLAY(dict("MHC"), 0);
    build(panel);
    auto entry = entryOf(panel);
    // Another listener of the same notice runs too, and a failing one stops nobody.
    int others = 0;
    // One listener throws and another counts. The count of 1 and the changed commentary below show
    // that the exception did not end the round.
    MyBiblePanelInterface::addChapterListener(QStringLiteral("AAA"), [] { throw MyException("listener failed"); });
    MyBiblePanelInterface::addChapterListener(QStringLiteral("ZZZ"), [&others] { ++others; });
    // Runs even when an ASSERT leaves the test early. The counting listener refers to the local
    // variable others, so it must not stay registered after the test.
    const auto forget = qScopeGuard([] {
        MyBiblePanelInterface::removeChapterListener(QStringLiteral("AAA"));
        MyBiblePanelInterface::removeChapterListener(QStringLiteral("ZZZ"));
    });

    current = VerseParam(43, 3, 16);
    // Sends the notice without selecting the window, unlike the previous test, so only the
    // listener can bring the new text.
    AppUIUtil::bibleChapterChanged();
    build(panel);
    EXPECT_TRUE(shownText(entry).contains(QStringLiteral("love and the world"))) << shownText(entry).toStdString();
    EXPECT_EQ(others, 1);
    // The exception of the failing listener arrives as exactly one message. It is trimmed because
    // only its wording matters here.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().trimmed(), QStringLiteral("listener failed"));
}

TEST_F(DictWindowTest, AModuleOfTheListListsAllItsEntriesWhichTheEntryButtonsStepThrough)
{
    // The fixture does not register the search classes, and the list of all entries is shown in a
    // search result sub panel.
    MyBibleSearchPanel::registerClasses();
    auto panel = show("DICT");
    auto list = listOf(panel);
    // The Strong group comes third, after the last used modules and the e-books. It starts closed,
    // so it is expanded before its row is clicked.
    const int strongGroup = 2;
    ASSERT_EQ(childTitles(*list->adapter, strongGroup).size(), 1);
    list->listView->expandGroup(strongGroup);
    build(panel);
    clickChild(*list->listView, strongGroup, 0);
    build(panel);

    auto results = std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(panel->getMyStackSearchResultSubPanel());
    ASSERT_TRUE(results);
    // The module list stays at index 0 and the results lie above it at index 1. An opened entry
    // makes it three.
    ASSERT_EQ(panel->getStackSubPanelCount(), 2);
    EXPECT_EQ(panel->getStackSubPanel(1), results);
    EXPECT_EQ(results->title, dict("STRONGS")->getModuleShortName());
    MySearchResultAdapter* rows = results->adapter();
    int listed = 0;
    for (int g = 0; g < rows->getGroupCount(); ++g)
        listed += rows->getChildrenCount(g);
    // Ids start at 0, so a module whose highest id is 9 lists 10 entries. The rows are added up
    // over all groups, because the adapter may divide them.
    EXPECT_EQ(listed, dict("STRONGS")->getItemMaxId() + 1);

    // An entry opened from the list: "next" closes it and moves the list on by one row.
    rows->lastClickedGroup = 0;
    // The entry is opened by an operation and not by a click, so the clicked position is set by
    // hand. The next button counts on from it, which gives child 1 below.
    rows->lastClickedChild = 0;
    // rowOf() turns group and child into a flat row, and getSourceDSRowID() turns that row into
    // the entry id of the module.
    panel->operation_DICT_DISPLAY(dict("STRONGS"), rows->getSourceDSRowID(rows->rowOf(0, 0)));
    build(panel);
    ASSERT_EQ(panel->getStackSubPanelCount(), 3);
    clickButton(*entryOf(panel)->myChapterChangeUtil->nextChapterButton);
    EXPECT_EQ(panel->getStackSubPanelCount(), 2);
    EXPECT_EQ(rows->lastClickedChild, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DictWindowTest, SentenceBoundsForReadingAloud)
{
    struct Case {
        const char* text;
        int offset;
        // The index after the last delimiter at or before the offset, or -1 when there is none. In
        // "One. Two! Three?" offset 12 lies behind the "!" at 8, which gives 9, and offset 3 is
        // the "." itself, which gives 4. In "A.\nB" the line break at 2 is a delimiter too and
        // gives 3.
        int start;
    };
    // Start of the sentence holding the offset; a delimiter at the offset starts the next one.
    const Case cases[] = {{"One. Two! Three?", 0, -1}, {"One. Two! Three?", 12, 9}, {"One. Two! Three?", 4, 4},
                          {"One. Two! Three?", 3, 4},  {"A.\nB", 2, 3},              {"Abc", -1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(MyStackDictItemSubPanel::getStartOfSentence(QString::fromLatin1(c.text), c.offset), c.start)
            << c.text << " @" << c.offset;
    // The end is exclusive: from 0 it is 3, the place of the ".". Without a further delimiter it
    // is the length of the text, here 8.
    EXPECT_EQ(MyStackDictItemSubPanel::getEndOfSentence(QStringLiteral("One. Two"), 5), 8);
    EXPECT_EQ(MyStackDictItemSubPanel::getEndOfSentence(QStringLiteral("One. Two"), 0), 3);
}

TEST_F(DictWindowTest, ReadingAnEntrySpeaksItSentenceBySentenceFromTheChosenOne)
{
    auto panel = show("DICT");
    panel->operation_DICT_DISPLAY(dict("EN"), idOf("EN", "love"));
    build(panel);
    auto entry = entryOf(panel);
    const QString text = shownText(entry);
    const int second = text.indexOf(QStringLiteral("see"));
    ASSERT_GT(second, 0) << text.toStdString();
    // The offset lies inside "see", in the middle of a sentence, so reading has to go back to
    // where that sentence starts.
    entry->operation_DICT_READING_POPUP(second + 1);
    // Ten steps of 100 on the test clock, each followed by a flush, let work that schedules
    // further work run in turn.
    for (int i = 0; i < 10; ++i) {
        clock.advance(100);
        flush();
    }
    ASSERT_FALSE(services.speech.engines.empty());
    // Collected over all engines, since the test does not rely on which of them speaks.
    QStringList spoken;
    for (auto* engine : services.speech.engines)
        spoken += engine->spoken;
    ASSERT_FALSE(spoken.isEmpty());
    // The sentence that holds the offset starts after the delimiter before it
    // (a semicolon is none) and is spoken without its own.
    EXPECT_EQ(spoken.first(), QStringLiteral("Affection; see charity")) << spoken.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(entry->myReadingUtil->isPopupOpen());
    entry->operation_closePending();
    EXPECT_FALSE(entry->myReadingUtil->isPopupOpen());
}
