/*
 * Checks the verse-list window from the category list to the verses of one category, mostly
 * through the adapters behind the two lists. The tests write categories and verses straight into
 * the bookmark database, open the BOOKMARK panel, and compare groups, titles, counts and settings
 * with what was stored. Verses are grouped by book, and the order of the stored rows decides the
 * order of the groups, so the order in which a test inserts its verses matters.
 */
#include "dict/DictWindowFixture.h"

#include "bookmark/MyStackBookmarkCategoryListSubPanel.h"
#include "bookmark/MyStackBookmarkResultSubPanel.h"
#include "bookmark/MyVerseListAdapter.h"
#include "db/MyDictDbSQL.h"
#include "search/MySearchDataStore.h"
#include "util/MyColor.h"

namespace {

std::shared_ptr<MyDictDbSQL> lists() { return MyHighlight::getBookmarkDb(); }

/// A category with a look: icon and a style of a kind and value.
int addCategory(const QString& name, const QString& icon = QString(), int styleKind = 0, const QString& style = QString())
{
    // Three writes make a category with a look: the item row, the look row, and the link between
    // them. The look's kind is 6 with an icon and 0 without one.
    const int item = lists()->setItem(0, name, -1);
    lists()->setItemProperty(item, lists()->setPropertyType(0, name, icon.isEmpty() ? 0 : 6, icon, styleKind, style, -1));
    return item;
}

void addVerses(int category, int book, int chapter, int count)
{
    // Each verse becomes a row of its own whose start and end are the same, so a count of 3 stores
    // verses 1, 2 and 3 as three rows.
    for (int v = 1; v <= count; ++v)
        lists()->setItemVerse(category, -1, book, chapter, v, v);
}

} // namespace

class BookmarkWindowTest : public DictWindowTest {
protected:
    std::shared_ptr<MyStackBookmarkCategoryListSubPanel> categoriesOf(const std::shared_ptr<MyStackMainPanel>& panel)
    {
        // Gives null when the panel has no such sub-panel, so callers assert the result before
        // using it.
        return std::dynamic_pointer_cast<MyStackBookmarkCategoryListSubPanel>(panel->getMyStackBookmarkCategoryListSubPanel());
    }
    std::shared_ptr<MyStackBookmarkResultSubPanel> resultOf(const std::shared_ptr<MyStackMainPanel>& panel)
    {
        // Null here also serves as a result: after a category is deleted, it shows that its verse
        // list has been closed.
        return std::dynamic_pointer_cast<MyStackBookmarkResultSubPanel>(panel->getMyStackBookmarkResultSubPanel());
    }
};

TEST_F(BookmarkWindowTest, CategoriesShowTheirLookAndCountAndOpenTheirVersesByBook)
{
    const int plain = addCategory(QStringLiteral("Plain"));
    const int starred = addCategory(QStringLiteral("Starred"), QStringLiteral("star_red"), 1, QStringLiteral("#808080"));
    addVerses(starred, 43, 3, 2);
    addVerses(starred, 1, 1, 1);
    // John was inserted before Genesis. Renumbering puts the rows in Bible order, which the group
    // checks below depend on.
    lists()->reorderItemVerses(starred);
    auto panel = show("BOOKMARK");
    auto categories = categoriesOf(panel);
    ASSERT_TRUE(categories);
    auto& adapter = *categories->adapter;
    ASSERT_EQ(adapter.getChildrenCount(0), 2);
    EXPECT_EQ(adapter.getChildObj(0, 0).toInt(), plain);
    // Two verses of John and one of Genesis make 3.
    EXPECT_EQ(adapter.getChildBadge(0, 1).value_or(QString()), QStringLiteral("3"));
    // The grey background is brightened by day: the name is a styled text.
    EXPECT_EQ(adapter.getChildTitle(0, 1).metaType(), QMetaType::fromType<std::shared_ptr<const StyledSpan>>());
    EXPECT_EQ(adapter.getChildTitle(0, 0).toString(), QStringLiteral("Plain"));

    // The click opens the verses of the starred category and also stores it as the last used one;
    // the panel is built again before its new sub-panel is read.
    clickChild(*categories->listView, 0, 1);
    build(panel);
    auto result = resultOf(panel);
    ASSERT_TRUE(result);
    EXPECT_EQ(setting(QStringLiteral("CATEGORY_LAST_USED")), QString::number(starred));
    EXPECT_EQ(panel->titleBar->titleStackTextView->text.value_or(QString()),
              QStringLiteral("Starred - ") + tr("Verse_list"));
    // Genesis comes first: the rows are in Bible order.
    ASSERT_EQ(result->adapter->getGroupCount(), 2);
    EXPECT_TRUE(result->adapter->getGroupTitle(0).toString().startsWith(MyBookUtil::getBookName(1, false)))
        << result->adapter->getGroupTitle(0).toString().toStdString();
    // Each verse is formatted in the selected Bible with the translation's name.
    const auto span = result->adapter->getChildTitle(1, 0).value<std::shared_ptr<const StyledSpan>>();
    ASSERT_TRUE(span);
    const QString verse = span->toPlainText();
    EXPECT_TRUE(verse.contains(QStringLiteral("(KJV)")) && verse.contains(QStringLiteral("chapter."))) << verse.toStdString();
}

TEST_F(BookmarkWindowTest, LargeListsOpenCollapsedUnlessOneBookOrFewRows)
{
    struct Case {
        const char* name;
        QList<std::array<int, 3>> spans; // book, chapter, verses
        bool expanded;
    };
    // The first two cases both hold 3 x 50 = 150 rows and differ only in the number of books. The
    // third has 4 x 20 + 19 = 99 rows in five books, so there it is the row count that keeps the
    // groups open.
    const Case cases[] = {
        {"150 in three books", {{1, 1, 50}, {2, 1, 50}, {3, 1, 50}}, false},
        {"150 in one book", {{1, 1, 50}, {1, 2, 50}, {1, 3, 50}}, true},
        {"99 in five books", {{1, 1, 20}, {2, 1, 20}, {3, 1, 20}, {4, 1, 20}, {5, 1, 19}}, true},
    };
    auto panel = show("BOOKMARK");
    for (const auto& c : cases) {
        const int category = addCategory(QString::fromLatin1(c.name));
        for (const auto& span : c.spans)
            addVerses(category, span[0], span[1], span[2]);
        // The same panel serves all cases; the sub-panel is asked for again each time and loaded
        // with the new category.
        auto result = std::dynamic_pointer_cast<MyStackBookmarkResultSubPanel>(panel->openMyStackBookmarkResultSubPanel());
        result->loadVerseList(category);
        // Only the first group is looked at, as a sample for the whole list.
        EXPECT_EQ(result->listView->isGroupExpanded(0), c.expanded) << c.name;
    }
}

TEST_F(BookmarkWindowTest, DeletingTheCategoryReturnsToTheListWithoutIt)
{
    const int keep = addCategory(QStringLiteral("Keep"));
    const int gone = addCategory(QStringLiteral("Gone"));
    addVerses(gone, 43, 3, 3);
    auto panel = show("BOOKMARK");
    auto result = std::dynamic_pointer_cast<MyStackBookmarkResultSubPanel>(panel->openMyStackBookmarkResultSubPanel());
    result->loadVerseList(gone);
    build(panel);
    // The command only puts up a question; nothing is deleted until Yes is clicked below.
    result->operation_BOOKMARK_DELETE_CATEGORY();
    flush();
    clickButton(tr("Yes"));
    // Moves the test clock on so that the timed closing steps are over before the panel is built
    // and read again.
    clock.advance(1200);
    flush();
    build(panel);
    EXPECT_FALSE(resultOf(panel));
    auto categories = categoriesOf(panel);
    ASSERT_EQ(categories->adapter->getChildrenCount(0), 1);
    EXPECT_EQ(categories->adapter->getChildObj(0, 0).toInt(), keep);
    EXPECT_EQ(setting(QStringLiteral("CATEGORY_LAST_USED")), QString());
    // Counts the rows of all categories. Keep never had a verse, so 0 means that the three verses
    // of Gone went along with their category.
    EXPECT_EQ(lists()->queryValue(QStringLiteral("SELECT count(*) FROM item_verse")).toInt(), 0);
}

TEST_F(BookmarkWindowTest, ReadingPositionMovesOverGroupEndsToTheLastRow)
{
    auto table = std::make_shared<MySearchDataStore>();
    for (const auto& v : QList<std::array<int, 3>>{{1, 1, 1}, {43, 3, 16}, {43, 3, 17}})
        table->addRow2(QString(), std::nullopt, QString(), v[0], v[1], v[2]);
    MyExpandableListView list;
    MyVerseListAdapter adapter(&list);
    // The formatter returns an empty text because the test looks at positions, not titles.
    // Grouping by BOOK gives group 0 with one verse and group 1 with two.
    adapter.setAndGroupDataStore(nullptr, table, QStringLiteral("BOOK"), [](const QVariant&, int) { return QString(); });
    QList<std::pair<int, int>> walked;
    // Each call moves the position one row on, and false ends the loop. From {0, 0}, the last row
    // of its group, the next step is {1, 0}, and after {1, 1} there is no row left.
    while (adapter.nextLastClicked())
        walked << std::make_pair(adapter.lastClickedGroup, adapter.lastClickedChild);
    EXPECT_EQ(walked, (QList<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}}));
}

// A list is read a page at a time: across page ends and interleaved books every verse shows once,
// in the list's order within its book, under books in the order of their first verse.
TEST_F(BookmarkWindowTest, EveryVerseShowsOnceInListOrderAcrossPages)
{
    const int category = addCategory(QStringLiteral("Long"));
    // Not renumbered: John's verses come first, then Genesis, then John again.
    addVerses(category, 43, 3, 36);
    // Genesis gets 31 + 25 = 56 verses, and John 36 + 54 = 90 in two runs with Genesis between
    // them, which makes 146 rows in all.
    addVerses(category, 1, 1, 31);
    addVerses(category, 1, 2, 25);
    addVerses(category, 43, 4, 54);
    auto panel = show("BOOKMARK");
    auto result = std::dynamic_pointer_cast<MyStackBookmarkResultSubPanel>(panel->openMyStackBookmarkResultSubPanel());
    result->loadVerseList(category);
    build(panel);

    // Index 0 collects John and index 1 Genesis, matching the groups, since a John verse has the
    // lowest order number.
    QList<QStringList> expected(2);
    const MyResultSet rows = lists()->queryRows(
        QStringLiteral("SELECT book, chapter, verse FROM item_verse WHERE item_id = ? ORDER BY order_num"), {category});
    for (const auto& r : rows.rows)
        expected[r.value(0).toInt() == 43 ? 0 : 1] << r.value(0).toString() + "." + r.value(1).toString() + "." +
                                                           r.value(2).toString();
    auto& adapter = *result->adapter;
    ASSERT_EQ(adapter.getGroupCount(), 2);
    EXPECT_TRUE(adapter.getGroupTitle(0).toString().startsWith(MyBookUtil::getBookName(43, false) + " (90 "))
        << adapter.getGroupTitle(0).toString().toStdString();
    EXPECT_TRUE(adapter.getGroupTitle(1).toString().startsWith(MyBookUtil::getBookName(1, false) + " (56 "))
        << adapter.getGroupTitle(1).toString().toStdString();
    // Backwards, so that each page is read out of turn.
    for (int g = 0; g < 2; ++g) {
        QStringList shown;
        for (int c = adapter.getChildrenCount(g) - 1; c >= 0; --c) {
            // Turns a group and child position into a row of the adapter's table. It has to be
            // called before the table is read, and the assertion keeps a negative row from being
            // used as an index.
            const int row = adapter.rowOf(g, c);
            ASSERT_GE(row, 0) << g << "/" << c;
            // Prepending undoes the backward walk, so the list ends up in display order and can be
            // compared with the database order directly. A verse that is missing, doubled or
            // misplaced at a page end makes the two lists differ.
            shown.prepend(adapter.table->getStringValueAt(row, "BOOK") + "." + adapter.table->getStringValueAt(row, "CHAPTER") +
                          "." + adapter.table->getStringValueAt(row, "VERSE"));
        }
        EXPECT_EQ(shown, expected[g]) << "group " << g;
    }
    // The commands on the whole list get every verse.
    EXPECT_EQ(adapter.rowCount(), 146);
    // The row count alone could be right while only some pages are loaded, so the table handed to
    // whole-list commands is counted as well.
    EXPECT_EQ(adapter.wholeTable()->getRowCount(), 146);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
