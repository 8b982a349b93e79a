/*
 * Runs searches through the window and checks what they leave behind: the summary toast, a group
 * list for several modules or a plain list for one, and the rows of the data store. Tests write
 * modules, call search() and then look at the panel on top or at mySearching on the start panel,
 * which holds the search text and the hits. Where a running search has to be caught, search() is
 * told not to wait, and the test steps the clock and the event queue itself.
 */
#include "search/SearchWindowFixture.h"

#include "search/MySearchParam.h"
#include "search/MySearching.h"
#include "search/MyStackSearchGroupSubPanel.h"
#include "uiutilandroid/ButtonWidget.h"
#include "stackpanel/MySearchPanelInterface.h"

#include <gtest/gtest.h>

// The search window as the user drives it: the task's states, the stop
// question and the hand-over of the hits.

namespace {

// Looks the label up in the current interface language, so the expected texts follow the language
// the window shows.
QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

// The word apple is the headword of row 0 but stands in the text of row 1, which tells a headword
// search from a text search.
ModuleKindWriter::Dictionary fruitDictionary()
{
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("EN")}};
    d.entries = {
        ModuleKindWriter::Entry{QStringLiteral("apple"), {}, QStringLiteral("A red fruit."), {}},
        ModuleKindWriter::Entry{QStringLiteral("pear"), {}, QStringLiteral("Like an apple."), {}},
    };
    return d;
}

/// A Bible whose Strong index is damaged: a Strong-number search in it fails.
ModuleKindWriter::Module damagedBible()
{
    auto bible = ModuleKindWriter::Bible::fromText(QStringLiteral("param BIBLE_TYPE = BAD\nparam LANGUAGE = en\n1.1.1 In the beginning God.\n"));
    bible.strong = true;
    bible.verses[0].strongCodes = {430};
    // Word numbers count from 1: God is the fourth word of the verse.
    bible.verses[0].wordNumbers = {4};
    ModuleKindWriter::Module module = ModuleKindWriter::bible(bible);
    // The damage is done after the module is built, by putting text into one cell of the finished
    // table. The flag and the codes are set before that, so that the table has a row to spoil.
    module.table(QStringLiteral("STRONG_COUNT")).rows[0][1] = ModuleValue::ustring(QStringLiteral("x"));
    return module;
}

ModuleKindWriter::Module strongBible()
{
    auto bible = ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = GOOD\nparam LANGUAGE = en\n1.1.1 In the beginning God created.\n1.1.2 And God saw.\n"));
    bible.strong = true;
    // The same code in both verses gives this module its badge of 2 in the test with the failing
    // module.
    bible.verses[0].strongCodes = {430};
    bible.verses[0].wordNumbers = {4};
    bible.verses[1].strongCodes = {430};
    bible.verses[1].wordNumbers = {2};
    return ModuleKindWriter::bible(bible);
}

} // namespace

TEST_F(SearchWindowTest, SummariesOfRunsOverSeveralModules)
{
    addBible(QStringLiteral("A"), QStringLiteral("1.1.1 Nothing here.\n"));
    addBible(QStringLiteral("B"), QStringLiteral("1.1.1 A lamp unto my feet.\n1.1.2 The lamp again.\n"));
    addBible(QStringLiteral("C"), QStringLiteral("1.1.1 Nothing there.\n"));
    struct Case {
        const char* query;
        const char* scope;
        const char* summary;
    };
    const Case cases[] = {
        // Only the second Bible has hits; its rows are shown, all three codes named.
        {"lamp", "ALL_BIBLES", "lamp / 2 row(s) / A, B, C"},
        {"nowhere", "ALL_BIBLES", "lamp / 0 / A, B, C"},
        // One module: the single result list.
        {"lamp", "SELECTED_BIBLE", "lamp / 0 / A"},
    };
    search(QString::fromLatin1(cases[0].query), QString::fromLatin1(cases[0].scope));
    EXPECT_EQ(toast(), QString::fromLatin1(cases[0].summary));
    auto group = std::dynamic_pointer_cast<MyStackSearchGroupSubPanel>(top());
    ASSERT_TRUE(group);
    // Three modules were searched, but the list has one group, and its first child is the Bible
    // with the hits, B.
    EXPECT_EQ(group->adapter()->getGroupCount(), 1);
    EXPECT_EQ(group->adapter()->getChildObj2(0, 0).toString(), "B");

    search(QStringLiteral("nowhere"), QStringLiteral("ALL_BIBLES"));
    EXPECT_EQ(toast(), "nowhere / 0 / A, B, C");
    ASSERT_TRUE(std::dynamic_pointer_cast<MyStackSearchGroupSubPanel>(top()));
    // A run without hits still opens the group list, just without groups.
    EXPECT_EQ(result()->adapter()->getGroupCount(), 0);

    // The selected Bible is A, chosen by start(), so the hits in B do not count: 0 rows.
    search(QStringLiteral("lamp"), QStringLiteral("SELECTED_BIBLE"));
    EXPECT_EQ(toast(), "lamp / 0 / A");
    EXPECT_EQ(top()->getSubPanelClassName(), "MyStackSearchResultSubPanel");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(SearchWindowTest, EmptyFieldAndBadQuery)
{
    addBible(QStringLiteral("A"), QStringLiteral("1.1.1 A lamp.\n"));
    search(QString());
    EXPECT_EQ(toast(), tr("Search") + QStringLiteral(": <<") + tr("None") + QStringLiteral(">>"));
    // An empty field ends in a toast: no task is left running and the start panel stays on top.
    EXPECT_FALSE(start()->mySearchPanelThread);
    EXPECT_EQ(top()->getSubPanelClassName(), "MyStackSearchStartSubPanel");

    // An unbalanced bracket: one message with the calculator's text, an empty list.
    search(QStringLiteral("(lamp"), QStringLiteral("SELECTED_BIBLE"));
    ASSERT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(result());
    EXPECT_EQ(result()->adapter()->getGroupCount(), 0);
}

TEST_F(SearchWindowTest, EveryModuleSearchesWithItsOwnParameters)
{
    addBible(QStringLiteral("A"), QStringLiteral("1.1.1 An apple tree.\n"));
    write(ModuleKindWriter::dictionary(fruitDictionary()), QStringLiteral("fruit.dic"));
    auto s = start();
    // The place is set before search() is called; the ALL_ALL scope selected there keeps the
    // choice, as the check at the end shows.
    s->mySearchParameterLayout->searchWhereComboBox->setSelectedItem(QVariant(QStringLiteral("WHEREENTRY")));
    search(QStringLiteral("app*"));
    auto group = std::dynamic_pointer_cast<MyStackSearchGroupSubPanel>(top());
    ASSERT_TRUE(group);
    // The Bible searched its text; the dictionary after it still its headwords: apple, not pear.
    auto& rows = *start()->mySearching->searchDS;
    // A hit is written as module type and row: pear would appear as EN:1 if the dictionary's texts
    // were searched as well.
    QStringList hits;
    for (int r = 0; r < rows.getRowCount(); ++r)
        hits << rows.getStringValueAt2(r, MySearchDataStore::COL_DBTYPE) + QLatin1Char(':')
                + rows.getStringValueAt2(r, MySearchDataStore::COL_ROWID);
    EXPECT_EQ(hits, (QStringList{"A:0", "EN:0"}));
    // The Bible searches its text instead, but that must not change the panel's own parameters.
    EXPECT_EQ(s->searchParam->searchWhere, "WHEREENTRY");
}

TEST_F(SearchWindowTest, AFailingModuleIsReportedAndTheOthersAreSearched)
{
    write(damagedBible(), QStringLiteral("bad.bbl"));
    write(strongBible(), QStringLiteral("good.bbl"));
    search(QStringLiteral("H430"), QStringLiteral("ALL_BIBLES"));
    // One message for the damaged module, and the run goes on to the next.
    ASSERT_EQ(errors.size(), 1);
    auto group = std::dynamic_pointer_cast<MyStackSearchGroupSubPanel>(top());
    ASSERT_TRUE(group);
    ASSERT_GE(group->adapter()->getGroupCount(), 1);
    EXPECT_EQ(group->adapter()->getChildObj2(0, 0).toString(), "GOOD");
    EXPECT_EQ(group->adapter()->getChildBadge(0, 0), "2");
}

TEST_F(SearchWindowTest, NoToTheStopQuestionKeepsTheRunningSearchAndItsResults)
{
    // Three times 30 hits, 90 in all; the bounds at the end rest on these counts.
    addBibleWithHits(QStringLiteral("A"), 30, 10);
    addBibleWithHits(QStringLiteral("B"), 30, 10);
    addBibleWithHits(QStringLiteral("C"), 30, 10);
    search(QStringLiteral("lamp"), QStringLiteral("ALL_BIBLES"), false);
    auto task = start()->mySearchPanelThread;
    ASSERT_TRUE(task);
    // Asked again while it runs: the question, answered No.
    click(widgetOf(start()->startSearchButton.get()));
    ASSERT_TRUE(buttonLabels().contains(tr("No"))) << buttonLabels().join(u',').toStdString();
    clickButton(tr("No"));
    EXPECT_EQ(start()->mySearchPanelThread, task);
    // The first module done, the user stops: what was found so far is shown.
    for (int i = 0; i < 500 && !task->mySearching; ++i) {
        clock.advance(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The wait above is bounded at 500 rounds, so a task that does not get this far fails here
    // instead of hanging the test.
    ASSERT_TRUE(task->mySearching);
    click(widgetOf(start()->progressStopButton.get()));
    clickButton(tr("Ok"));
    // A fixed number of rounds gives the stopped task time to wind down and hand over its hits.
    for (int i = 0; i < 200; ++i) {
        clock.advance(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    build();
    auto shown = result();
    ASSERT_TRUE(shown) << top()->getSubPanelClassName().toStdString();
    ASSERT_TRUE(shown->adapter()->sourceDS);
    // At least the 30 rows of one whole module, but fewer than the 90 of a full run, which would
    // mean that the stop had no effect.
    EXPECT_GE(shown->adapter()->sourceDS->getRowCount(), 30);
    EXPECT_LT(shown->adapter()->sourceDS->getRowCount(), 90);
}

TEST_F(SearchWindowTest, YesStopsTheOldSearchWhichHandsNothingOver)
{
    addBibleWithHits(QStringLiteral("A"), 30, 10);
    // Different words keep the two searches apart: lamp matches verses of A, oil those of B.
    addBibleWithHits(QStringLiteral("B"), 30, 10, QStringLiteral("oil"));
    search(QStringLiteral("lamp"), QStringLiteral("ALL_BIBLES"), false);
    auto old = start()->mySearchPanelThread;
    start()->setSearchEditText(QStringLiteral("oil"));
    click(widgetOf(start()->startSearchButton.get()));
    clickButton(tr("Yes"));
    // Two dialogs have to be answered, Yes and then Ok, before the new task is compared with the
    // old one.
    clickButton(tr("Ok"));
    EXPECT_NE(start()->mySearchPanelThread, old);
    finishSearch();
    // Time goes on after the new search has ended, so that a late hand-over by the old one would
    // show in the checks below.
    for (int i = 0; i < 100; ++i) {
        clock.advance(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_TRUE(start()->mySearching);
    EXPECT_EQ(start()->mySearching->searchText, "oil");
    EXPECT_EQ(start()->mySearching->searchDS->getRowCount(), 30);
}

TEST_F(SearchWindowTest, RangeAndPlaceSelectorsFollowTheScope)
{
    addBible(QStringLiteral("A"), QStringLiteral("1.1.1 A lamp.\n40.1.1 A lamp in Matthew.\n"));
    auto s = start();
    struct Case {
        const char* scope;
        int range;
        int place;
    };
    const Case cases[] = {{"ALL_ALL", View::VISIBLE, View::VISIBLE},
                          {"ALL_BIBLES", View::VISIBLE, View::GONE},
                          {"CHOOSE_BIBLE", View::VISIBLE, View::GONE},
                          {"ALL_DICTIONARIES", View::GONE, View::VISIBLE},
                          {"IN_TRANSLITERATION", View::GONE, View::VISIBLE}};
    for (const Case& c : cases) {
        s->searchInComboBox->setSelectedItem(QVariant(QString::fromLatin1(c.scope)));
        s->initSearchComboBoxSelected();
        // An unset visibility counts as visible.
        EXPECT_EQ(s->mySearchParameterLayout->searchIntervalComboBox->visibility.value_or(View::VISIBLE), c.range)
            << c.scope;
        EXPECT_EQ(s->mySearchParameterLayout->searchWhereComboBox->visibility.value_or(View::VISIBLE), c.place)
            << c.scope;
    }
    // The New Testament only.
    s->mySearchParameterLayout->searchIntervalComboBox->setSelectedItem(QVariant(QStringLiteral("NEW")));
    search(QStringLiteral("lamp"), QStringLiteral("SELECTED_BIBLE"));
    ASSERT_TRUE(start()->mySearching);
    // Both verses hold the word; the NEW range leaves out 1.1.1 and keeps the one in book 40.
    ASSERT_EQ(start()->mySearching->searchDS->getRowCount(), 1);
    EXPECT_EQ(start()->mySearching->searchDS->getIntegerValueAt2(0, MySearchDataStore::COL_BOOK), 40);
}

TEST_F(SearchWindowTest, LookUpInAllDictionariesListsTheNamedEntries)
{
    write(ModuleKindWriter::dictionary(fruitDictionary()), QStringLiteral("fruit.dic"));
    search(QStringLiteral("pear"), QStringLiteral("LOOK_UP_ALL"));
    auto shown = result();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->adapter()->sourceDS);
    // One row: the look-up finds the headword pear, which is entry 1 counting from 0.
    ASSERT_EQ(shown->adapter()->sourceDS->getRowCount(), 1);
    EXPECT_EQ(shown->adapter()->sourceDS->getStringValueAt2(0, MySearchDataStore::COL_TAG), "LOOKUP");
    EXPECT_EQ(shown->adapter()->sourceDS->getIntegerValueAt2(0, MySearchDataStore::COL_ROWID), 1);
}

TEST_F(SearchWindowTest, TheSecondWindowIsTitledAndSearchesOnItsOwn)
{
    addBible(QStringLiteral("A"), QStringLiteral("1.1.1 A lamp.\n"));
    // The first window has to exist, since the last check compares the two start panels.
    start();
    AppUIUtil::initPanel(QStringLiteral("DICTSEARCH"));
    auto second = AppUIUtil::myPanels().dictSearchPanel;
    ASSERT_EQ(second->getClassName(), "MyDictSearchPanel");
    auto startII = second->openMyStackSearchStartSubPanel();
    EXPECT_EQ(startII->getStackSubPanelTitle(), tr("Search") + QStringLiteral(" II."));
    EXPECT_NE(startII, panel->getMyStackSearchStartSubPanel());
}

TEST_F(SearchWindowTest, AHungarianBibleTakesTheHungarianLetter)
{
    addBible(QStringLiteral("HU"), QString::fromUtf8("1.1.1 A kő fénye.\n"), QStringLiteral("hu"));
    // The query has ô where the text has ő. The hit shows that the letter was replaced for the
    // search, and the field then shows the replaced form.
    search(QString::fromUtf8("kô"), QStringLiteral("ALL_BIBLES"));
    ASSERT_TRUE(start()->mySearching);
    EXPECT_EQ(start()->mySearching->searchDS->getRowCount(), 1);
    EXPECT_EQ(start()->getSearchEditText(), QString::fromUtf8("kő"));
}

TEST_F(SearchWindowTest, NextFromAModulesOnlyRowOpensTheNextModule)
{
    addBible(QStringLiteral("A"), QStringLiteral("1.1.1 A lamp.\n"));
    addBible(QStringLiteral("B"), QStringLiteral("1.1.1 A lamp.\n1.1.2 A lamp again.\n"));
    search(QStringLiteral("lamp"), QStringLiteral("ALL_BIBLES"));
    auto group = std::dynamic_pointer_cast<MyStackSearchGroupSubPanel>(top());
    ASSERT_TRUE(group);
    // The position is set by hand, as no real mouse click happens here.
    group->resultListView->setLastClickedPosition(0, 0);
    group->doResultClick(0, 0);
    auto first = result();
    ASSERT_EQ(first->getSubPanelClassName(), "MyStackSearchResultSubPanel");
    EXPECT_EQ(first->adapter()->sourceDS->getRowCount(), 1);
    // The only row of A: next goes back to the groups and opens B's list.
    first->resultListView->setLastClickedPosition(0, 0);
    first->operation_SEARCH_RESULT_NEXT();
    auto second = result();
    ASSERT_EQ(second->getSubPanelClassName(), "MyStackSearchResultSubPanel");
    EXPECT_EQ(second->adapter()->sourceDS->getRowCount(), 2);
    // Start panel, group list and B's list: A's list was taken off the stack, not left beneath.
    EXPECT_EQ(panel->getStackSubPanelCount(), 3);
    // The group list has moved on from child 0, A, to child 1, B.
    EXPECT_EQ(group->adapter()->lastClickedChild, 1);
}

TEST_F(SearchWindowTest, TheShellsSearchCommandsReachTheWindow)
{
    addBible(QStringLiteral("A"), QStringLiteral("1.1.1 A lamp.\n"));
    start();
    // As the bubble and the link operations ask: search everything for a text.
    MySearchPanelInterface::instance().searchAll(QStringLiteral("lamp"));
    // searchAll() fills the search field and starts the run; waiting for its end is left to the
    // caller.
    finishSearch();
    ASSERT_TRUE(start()->mySearching);
    EXPECT_EQ(start()->getSearchEditText(), "lamp");
    EXPECT_EQ(start()->mySearching->searchDS->getRowCount(), 1);
    // A table handed over by the shell shows as a result list.
    auto rows = std::make_shared<MySearchDataStore>();
    rows->addRow2(QStringLiteral("A"), std::nullopt, QString(), 1, 1, 1);
    // The store goes in as a finished result, without a search, and the third argument becomes the
    // title.
    panel->operation_INIT_SEARCH_RESULT(MyDbUtil::getDb(QStringLiteral("A")), rows, QStringLiteral("given"), -1);
    ASSERT_TRUE(result());
    EXPECT_EQ(result()->title, "given");
}
