/*
 * Drives the search window from written modules to the lists a user sees, and checks both the
 * adapter's data and the widgets built from it. A search over one Bible opens a result list
 * grouped by book; a search over several modules first opens a list of modules, from which a
 * result list is opened. The tests write their modules first, then search or start the window, and
 * call build() before they look at widgets. The remembered row is a pair of group and child that
 * clicking, stepping and refreshing share, so those steps build on each other.
 */
#include "search/SearchWindowFixture.h"

#include "bible/MyBiblePanelUtil.h"
#include "bible/MyStackBibleSubPanel.h"
#include "search/MySearching.h"
#include "search/MyStackSearchGroupSubPanel.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/TextViewWidget.h"
#include "uiutilandroid/StyledSpan.h"

#include <gtest/gtest.h>

// The grouped result list: how tables are grouped, what opens from a row,
// and how the remembered row moves.

namespace {

// Looks a label up by its key, so the expected titles below need not spell out the label texts
// themselves.
QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

// Headwords are padded to four digits, w0000, w0001 and so on, so that their alphabetical order is
// also their numeric order for up to 10000 entries.
ModuleKindWriter::Dictionary entries(int count, const QString& type = QStringLiteral("EN"))
{
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), type}};
    for (int i = 0; i < count; ++i)
        d.entries << ModuleKindWriter::Entry{QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0')), {},
                                             QStringLiteral("Text %1.").arg(i), {}};
    return d;
}

} // namespace

TEST_F(SearchWindowTest, ResultListsGroupByBookAndCollapseFromAHundredRows)
{
    struct Case {
        int hits;
        int perBook;
        int groups;
        bool expanded;
    };
    // 80 hits at 16 per book make 5 open groups, and 150 at 30 make 5 closed ones. 120 hits in a
    // single book stay open although they are more than a hundred.
    const Case cases[] = {{80, 16, 5, true}, {150, 30, 5, false}, {120, 200, 1, true}};
    for (const Case& c : cases) {
        addBibleWithHits(QStringLiteral("A"), c.hits, c.perBook);
        search(QStringLiteral("lamp"), QStringLiteral("SELECTED_BIBLE"));
        auto sub = result();
        ASSERT_TRUE(sub);
        MySearchResultAdapter& a = *sub->adapter();
        ASSERT_EQ(a.getGroupCount(), c.groups) << c.hits;
        EXPECT_EQ(a.isGroupExpanded(0), c.expanded) << c.hits;
        // The first book holds perBook rows unless there are fewer hits than that: 16, 30 and, in
        // the last case, 120 rather than 200.
        EXPECT_EQ(a.getGroupTitle(0).toString(), QStringLiteral("Genesis (") + QString::number(std::min(c.hits, c.perBook))
                                                     + QLatin1Char(' ') + tr("row(s)") + QLatin1Char(')'));
        EXPECT_EQ(sub->title, QStringLiteral("lamp / %1 ").arg(c.hits) + tr("row(s)") + QStringLiteral(" / A"));
        // Each pass writes a different module under the same code A, so the instances of this pass
        // are released before the next one begins.
        MyDbUtil::releaseInstance();
    }
}

TEST_F(SearchWindowTest, GroupedResultsByLanguageAnalyzerAndKind)
{
    auto strong = ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = ENS\nparam LANGUAGE = en\n1.1.1 The lamp of God.\n"));
    // Only this Bible carries word codes, which puts it in the analyzer group as well as among the
    // English Bibles.
    strong.strong = true;
    strong.verses[0].strongCodes = {5216};
    strong.verses[0].wordNumbers = {2};
    write(ModuleKindWriter::bible(strong), QStringLiteral("ens.bbl"));
    addBible(QStringLiteral("EN2"), QStringLiteral("1.1.1 A lamp.\n"));
    addBible(QStringLiteral("HU"), QString::fromUtf8("1.1.1 A lamp fénye.\n"), QStringLiteral("hu"));
    ModuleKindWriter::Dictionary lamps;
    lamps.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("EN")}};
    // Both entries have the word in their text, but only the first has it as headword. The
    // dictionary therefore shows up in two groups, once for the look-up and once for its two text
    // hits.
    lamps.entries = {ModuleKindWriter::Entry{QStringLiteral("lamp"), {}, QStringLiteral("A lamp gives light."), {}},
                     ModuleKindWriter::Entry{QStringLiteral("oil"), {}, QStringLiteral("Burns in a lamp."), {}}};
    write(ModuleKindWriter::dictionary(lamps), QStringLiteral("lamps.dic"));
    search(QStringLiteral("lamp"));
    auto group = std::dynamic_pointer_cast<MyStackSearchGroupSubPanel>(top());
    ASSERT_TRUE(group);
    MySearchResultAdapter& a = *group->adapter();
    QStringList titles;
    for (int g = 0; g < a.getGroupCount(); ++g) {
        QStringList children;
        for (int c = 0; c < a.getChildrenCount(g); ++c)
            children << a.getChildObj2(g, c).toString();
        titles << a.getGroupTitle(g).toString() + QLatin1Char(':') + children.join(u',');
        EXPECT_TRUE(a.isGroupExpanded(g));
    }
    // The order counts as well: EN2 stands before ENS although it was written later, and the click
    // below relies on the dictionary's text hits being group 4.
    EXPECT_EQ(titles, (QStringList{tr("Bibles") + ", " + tr("Language") + ": en:EN2,ENS",
                                   tr("Bibles") + ", " + tr("Language") + ": hu:HU",
                                   tr("Search_analyzer") + ":ENS",
                                   tr("Dictionaries") + ", " + tr("Look_up") + ":EN",
                                   tr("Dictionaries") + " (" + tr("Word") + "):EN"}));
    // Two hits of the dictionary: its result list, titled with the query and the count.
    group->resultListView->setLastClickedPosition(4, 0);
    group->doResultClick(4, 0);
    build();
    ASSERT_EQ(top()->getSubPanelClassName(), "MyStackSearchResultSubPanel");
    EXPECT_EQ(result()->title, QStringLiteral("lamp / 2 ") + tr("row(s)") + QStringLiteral(" / EN"));
}

TEST_F(SearchWindowTest, ModuleNamesAndQueriesAreShownAsWritten)
{
    write(ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(QStringLiteral(
              "param BIBLE_TYPE = X\nparam LANGUAGE = en\nparam SHORT_NAME_EN = <b>X&amp;\n1.1.1 A lamp.\n"))),
          QStringLiteral("x.bbl"));
    // With a hit in each of two Bibles the list has two module rows; X is the first of them.
    addBible(QStringLiteral("Y"), QStringLiteral("1.1.1 A lamp.\n"));
    search(QStringLiteral("lamp"), QStringLiteral("ALL_BIBLES"));
    auto group = std::dynamic_pointer_cast<MyStackSearchGroupSubPanel>(top());
    ASSERT_TRUE(group);
    const QVariant title = group->adapter()->getChildTitle(0, 0);
    auto span = MyExpandableListAdapter::titleSpan(title, TextView());
    ASSERT_TRUE(span);
    // Read as markup, this name would lose its tag and show a bare ampersand; the plain text has
    // to match the written characters one for one.
    EXPECT_EQ(span->toPlainText(), "<b>X&amp;");
}

TEST_F(SearchWindowTest, WholeDictionaryInPagesOfFifty)
{
    // Each page's title reads from its first to its last headword, on the tiles as well.
    struct Case {
        const char* code;
        int entries;
        QList<int> counts;
        QStringList titles;
    };
    // 120 entries fill two pages and leave 20. With 101 the last page holds a single entry, so its
    // title is that one headword instead of a range.
    const Case cases[] = {
        {"EN", 120, {50, 50, 20}, {"w0000 - w0049", "w0050 - w0099", "w0100 - w0119"}},
        {"ONE", 101, {50, 50, 1}, {"w0000 - w0049", "w0050 - w0099", "w0100"}},
    };
    for (const Case& c : cases)
        write(ModuleKindWriter::dictionary(entries(c.entries, QString::fromLatin1(c.code))),
              QString::fromLatin1(c.code) + QStringLiteral(".dic"));
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto dict = MyDbUtil::getDb(QString::fromLatin1(c.code));
        ASSERT_TRUE(dict);
        auto sub = std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(panel->openMyStackSearchResultSubPanel());
        // The panel is given the module but no search, and then lists the whole dictionary, which
        // the FULLDB mode below confirms.
        sub->initResults(dict, nullptr, dict->getModuleShortName(), nullptr, -1);
        build();
        MySearchResultAdapter& a = *sub->adapter();
        EXPECT_EQ(a.mode, "FULLDB");
        ASSERT_EQ(a.getGroupCount(), c.counts.size());
        QStringList titles;
        for (int g = 0; g < a.getGroupCount(); ++g) {
            EXPECT_EQ(a.getChildrenCount(g), c.counts.at(g)) << g;
            // Pages start closed whatever their size, even the one with a single entry.
            EXPECT_FALSE(a.isGroupExpanded(g)) << g;
            titles << a.getGroupTitle(g).toString();
        }
        EXPECT_EQ(titles, c.titles);
        QStringList shown;
        // The lookup by object name also returns hidden tiles, so only visible ones with a label
        // are compared with the titles.
        for (auto* tile : sub->resultListView->widget()->findChildren<TextViewWidget*>(QStringLiteral("group_textview")))
            if (tile->isVisible() && tile->label())
                shown << tile->label()->text();
        EXPECT_EQ(shown, c.titles);
    }
}

TEST_F(SearchWindowTest, AHitOpensInTheBiblePanelAndTheListStepsOn)
{
    // Six hits at three per book give Genesis and Exodus three rows each, groups 0 and 1 with
    // children 0 to 2.
    addBibleWithHits(QStringLiteral("A"), 6, 3);
    search(QStringLiteral("lamp"), QStringLiteral("SELECTED_BIBLE"));
    auto sub = result();
    ASSERT_TRUE(sub);
    // A click on the second row of Exodus: its menu, then the verse in the Bible panel.
    clickRow(sub, 1, 1);
    EXPECT_EQ(sub->adapter()->lastClickedGroup, 1);
    EXPECT_EQ(sub->adapter()->lastClickedChild, 1);
    ASSERT_TRUE(buttonLabels().contains(tr("Go_to_verse_in_the_main_panel"))) << buttonLabels().join(u',').toStdString();
    clickButton(tr("Go_to_verse_in_the_main_panel"));
    flush();
    MyBiblePanel* bible = MyBiblePanel::getInstance();
    ASSERT_TRUE(bible);
    const VerseParam& current = bible->myBiblePanelUtil->getCurrentVerse();
    // Group 1, child 1 is the second verse of the second book, hence 2.1.2.
    EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(current.book).arg(current.chapter).arg(current.verse), "2.1.2");

    // Next and previous move the remembered row across groups.
    struct Step {
        bool next;
        int group;
        int child;
        bool moved;
    };
    // Each step starts where the one before ended, beginning at the clicked row (1, 1). At the
    // last row, next reports false and stays put; going back from the first row of Exodus lands on
    // the last row of Genesis.
    const Step steps[] = {{true, 1, 2, true}, {true, 1, 2, false}, {false, 1, 1, true}, {false, 1, 0, true},
                          {false, 0, 2, true}};
    for (const Step& s : steps) {
        const bool moved = s.next ? sub->resultListView->nextLastClicked() : sub->resultListView->prevLastClicked();
        EXPECT_EQ(moved, s.moved);
        EXPECT_EQ(sub->adapter()->lastClickedGroup, s.group);
        EXPECT_EQ(sub->adapter()->lastClickedChild, s.child);
    }
    // A refresh keeps the pair (not group 0 with the child's index).
    sub->resultListView->setLastClickedPosition(1, 2);
    sub->refreshSubPanel();
    EXPECT_EQ(sub->adapter()->lastClickedGroup, 1);
    EXPECT_EQ(sub->adapter()->lastClickedChild, 2);
    // Going back from child 2 to child 1 shows that stepping still works from the remembered row
    // after the refresh.
    sub->operation_SEARCH_RESULT_PREV();
    EXPECT_EQ(sub->adapter()->lastClickedChild, 1);
}

TEST_F(SearchWindowTest, TenThousandHitsBuildOnlyTheRowsOnScreen)
{
    // All hits fall into one book, so a single group holds all 10000 rows.
    addBibleWithHits(QStringLiteral("A"), 10000, 10000);
    search(QStringLiteral("lamp"), QStringLiteral("SELECTED_BIBLE"));
    auto sub = result();
    ASSERT_TRUE(sub);
    sub->resultListView->expandAllGroups();
    build();
    // Only the rows drawn were formatted.
    int texts = 0;
    // Reading the source table does not format anything; a text is present only if drawing its row
    // has put it there.
    for (int r = 0; r < 10000; ++r)
        texts += sub->adapter()->sourceDS->getValueAt2(r, MySearchDataStore::COL_TEXT).isValid() ? 1 : 0;
    // The bound is loose, since the number of rows on screen depends on their height; it only has
    // to stay far below 10000.
    EXPECT_LT(texts, 60);
    auto* list = dynamic_cast<MyExpandableListViewWidget*>(sub->resultListView->widget());
    ASSERT_NE(list, nullptr);
    // One row for the group title comes on top of the 10000 hits.
    EXPECT_EQ(list->rowCount(), 10001);
    EXPECT_LT(list->listWidget()->builtRows().size(), 60);
    // Far down the list: still only the rows near the screen.
    sub->resultListView->showChild(0, 9000);
    build();
    // Building every row passed on the way down to 9000 would break this bound.
    EXPECT_LT(list->listWidget()->builtRows().size(), 60);
    // The title takes row 0 of the flat list, so child 9000 stands at row 9001.
    EXPECT_TRUE(list->listWidget()->rowWidget(9001));
}
