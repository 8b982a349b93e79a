/*
 * Drives the highlight window over a small Bible module of 160 verses and checks what it lists and
 * deletes. Each test puts marks in the highlight store, shows the panel, opens the one module in
 * the first list and then reads the adapter of the result list, where verses are grouped by kind.
 * The marks have to be stored before the panel is shown, because the helper that opens the module
 * expects to find it listed. Deletes are confirmed through the dialog, and their effect is checked
 * both in the store and in the list.
 */
#include "dict/DictWindowFixture.h"

#include "bookmark/MyVerseListAdapter.h"
#include "db/MyBibleDb.h"
#include "db/MyDictDbSQL.h"
#include "highlight/MyStackHighlightCategoryListSubPanel.h"
#include "highlight/MyStackHighlightResultSubPanel.h"
#include "search/MySearchDataStore.h"

#include <algorithm>

class HighlightWindowTest : public DictWindowTest {
protected:
    // The module file is written before openDatabases() so that it can be found under its code HL.
    // If the lookup or the cast fails, the assertion stops the test before its body uses a null
    // pointer.
    void SetUp() override
    {
        DictWindowTest::SetUp();
        QString text = QStringLiteral("param BIBLE_TYPE = HL\nparam LANGUAGE = en\n");
        for (int v = 1; v <= 160; ++v)
            text += QStringLiteral("19.119.%1 Psalm verse %1.\n").arg(v);
        ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(text))
            .write(MyDbUtil::getDatabasePath() + QStringLiteral("/hl.bbl"));
        MyDbUtil::openDatabases();
        bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(QStringLiteral("HL")));
        ASSERT_TRUE(bible);
    }
    /// Marks rows first to first+count-1 with the kinds, in turn.
    void mark(int first, int count, const QList<int>& kinds)
    {
        // The kind is picked by i modulo the number of kinds: with {5, 2}, rows 0, 2, 4 get kind 5
        // and rows 1, 3, 5 get kind 2.
        for (int i = 0; i < count; ++i) {
            const int kind = kinds.at(i % kinds.size());
            // Kinds 1 and 2 are stored with a colour, the higher kinds with the plain value true.
            MyHighlight::setHighlightPos(bible.get(), first + i, kind,
                                         kind <= 2 ? QStringLiteral("#ffdcb8") : QStringLiteral("true"), 0, 3);
        }
    }
    // Opens the only module of the list and returns the panel with its verses. The result is null
    // if the panel is not of the expected type, so callers assert it before use.
    std::shared_ptr<MyStackHighlightResultSubPanel> openModule(const std::shared_ptr<MyStackMainPanel>& panel)
    {
        auto modules =
            std::dynamic_pointer_cast<MyStackHighlightCategoryListSubPanel>(panel->getMyStackHighlightCategoryListSubPanel());
        EXPECT_EQ(modules->adapter->getChildrenCount(0), 1);
        clickChild(*modules->listView, 0, 0);
        build(panel);
        return std::dynamic_pointer_cast<MyStackHighlightResultSubPanel>(panel->getMyStackHighlightResultSubPanel());
    }
    // Counts in the table itself, so a check does not depend on what the list shows. The condition
    // is appended as it stands and has to be complete SQL.
    int count(const QString& where)
    {
        return MyHighlight::getHighlightDb()
            ->queryValue(QStringLiteral("SELECT count(*) FROM item_highlight WHERE ") + where)
            .toInt();
    }
    std::shared_ptr<MyBibleDb> bible;
};

TEST_F(HighlightWindowTest, AnEmptyStoreListsNoModule)
{
    auto panel = show("HIGHLIGHT");
    auto modules =
        std::dynamic_pointer_cast<MyStackHighlightCategoryListSubPanel>(panel->getMyStackHighlightCategoryListSubPanel());
    ASSERT_TRUE(modules);
    // The group with its title is there even without a module; only its children are missing.
    EXPECT_EQ(groupTitles(*modules->adapter), QStringList{tr("Highlight")});
    EXPECT_EQ(modules->adapter->getChildrenCount(0), 0);
}

TEST_F(HighlightWindowTest, VersesAreGroupedByKindAndLargeListsOpenCollapsed)
{
    struct Case {
        const char* name;
        int rows;
        QList<int> kinds;
        bool expanded;
    };
    // The switch lies between 99 and 100 rows and needs more than one kind: a single kind opens
    // expanded even with 150 rows. Two of the kind lists are given out of order to show that
    // groups are sorted.
    const Case cases[] = {{"60 rows in three kinds", 60, {1, 2, 3}, true},
                          {"99 rows in two kinds", 99, {5, 2}, true},
                          {"100 rows in two kinds", 100, {2, 5}, false},
                          {"150 rows in two kinds", 150, {1, 2}, false},
                          {"150 rows of one kind", 150, {4}, true}};
    for (const auto& c : cases) {
        MyHighlight::getHighlightDb()->execSQL(QStringLiteral("DELETE FROM item_highlight"));
        mark(0, c.rows, c.kinds);
        auto panel = show("HIGHLIGHT");
        auto result = openModule(panel);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->adapter->getGroupCount(), c.kinds.size()) << c.name;
        // Groups come in ascending order of kind, whatever order the marks were made in.
        QList<int> kinds = c.kinds;
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(result->adapter->getGroupTitle(0).toString(), MyHighlight::getHighlightName(kinds.first())) << c.name;
        EXPECT_EQ(result->listView->isGroupExpanded(0), c.expanded) << c.name;
        // Every verse of a kind is listed, however far the opening check counted.
        const int n = int(c.kinds.size());
        for (int g = 0; g < n; ++g) {
            const int turn = int(c.kinds.indexOf(kinds[g]));
            // Rounds up the share of a kind whose first mark is at row turn. For 99 rows with {5,
            // 2}, kind 2 has turn 1 and gets (99 - 1 + 1) / 2 = 49 verses, kind 5 has turn 0 and
            // gets (99 + 1) / 2 = 50.
            EXPECT_EQ(result->adapter->getChildrenCount(g), (c.rows - turn + n - 1) / n) << c.name << ", group " << g;
        }
        panel->goBack();
        // The next case replaces the stored marks, so the panel is flagged as out of date before
        // it is shown again.
        panel->refreshPending = true;
    }
}

TEST_F(HighlightWindowTest, DeletingOneKindOfAVerseKeepsItsOtherKinds)
{
    MyHighlight::setHighlightPos(bible.get(), 5, 2, QStringLiteral("#ff7765"), 0, 3);
    MyHighlight::setHighlightPos(bible.get(), 5, 2, QStringLiteral("#ff7765"), 8, 10);
    MyHighlight::setHighlightPos(bible.get(), 5, 1, QStringLiteral("#ffdcb8"), 0, 10);
    auto panel = show("HIGHLIGHT");
    auto result = openModule(panel);
    ASSERT_TRUE(result);
    // Two ranges of one kind list the verse once.
    ASSERT_EQ(result->adapter->getGroupCount(), 2);
    EXPECT_EQ(result->adapter->getChildrenCount(1), 1);
    // Kind 1 is group 0, so group 1 holds kind 2, the one with two ranges. Deleting its single
    // entry has to remove both ranges and leave the mark of kind 1 on the same verse.
    clickChild(*result->listView, 1, 0);
    clickButton(tr("Delete"));
    clickButton(tr("Yes"));
    // The clock is virtual: work that waits for time to pass runs only once the clock is moved on
    // and the queue flushed.
    clock.advance(1200);
    flush();
    EXPECT_EQ(count(QStringLiteral("highlight_type=2")), 0);
    EXPECT_EQ(count(QStringLiteral("highlight_type=1")), 1);
    EXPECT_EQ(result->adapter->getChildrenCount(1), 0);
    // A Bible panel, if there is one, still shows the old marks and must be told to refresh.
    EXPECT_TRUE(AppUIUtil::myPanels().biblePanel == nullptr || AppUIUtil::myPanels().biblePanel->refreshPending);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Verses of a kind are read a page at a time: each shows once in row order, also after a delete
// has taken one out before the later pages were read.
TEST_F(HighlightWindowTest, EachVerseOfAKindShowsOnceInRowOrderAcrossPagesAndDeletes)
{
    // Marked from the last row back, two ranges on every third verse.
    for (int row = 119; row >= 0; --row) {
        // Storing from row 119 down to 0 makes the order of insertion the reverse of the expected
        // one, so a list that is not sorted by row fails. The 40 rows divisible by 3 get a second
        // range, which must not raise the count above 120.
        MyHighlight::setHighlightPos(bible.get(), row, 2, QStringLiteral("#ff7765"), 0, 3);
        if (row % 3 == 0)
            MyHighlight::setHighlightPos(bible.get(), row, 2, QStringLiteral("#ff7765"), 6, 8);
    }
    auto panel = show("HIGHLIGHT");
    auto result = openModule(panel);
    ASSERT_TRUE(result);
    auto& adapter = *result->adapter;
    ASSERT_EQ(adapter.getGroupCount(), 1);
    ASSERT_EQ(adapter.getChildrenCount(0), 120);
    // Reads the verse numbers through rowOf(), as the list does. A child without a row or a ROWID
    // becomes -1, so a gap shows up in the comparison.
    const auto shownRows = [&] {
        QList<int> rows;
        for (int c = 0; c < adapter.getChildrenCount(0); ++c) {
            const int row = adapter.rowOf(0, c);
            rows << (row < 0 ? -1 : int(adapter.table->getIntegerValueAt(row, "ROWID").value_or(-1)));
        }
        return rows;
    };
    const int second = adapter.rowOf(0, 2);
    ASSERT_GE(second, 0);
    // Child 2 is verse row 2, which has one range only. Once it is gone, the children behind it
    // move up by one: child 2 is then row 3 and child 100 is row 101.
    result->operation_DELETE_HIGHLIGHT(0, 2, 2, bible->getVerseParam(2), 2);
    flush();
    clickButton(tr("Yes"));
    clock.advance(1200);
    flush();
    QList<int> expected;
    for (int row = 0; row < 120; ++row)
        if (row != 2)
            expected << row;
    EXPECT_EQ(shownRows(), expected);
    EXPECT_EQ(adapter.table->getStringValueAt(adapter.rowOf(0, 100), "TAG"), QStringLiteral("2"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
