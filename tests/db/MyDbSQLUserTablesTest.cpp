/*
 * Exercises the tables behind a user's notes through the shared fixture's `db` and then reads the
 * stored rows with raw SQL, so both return values and table contents are pinned. Three things run
 * through the tests: id counters that the handle remembers until `initCache`, order numbers that
 * the setters and the reorder calls maintain, and the columns `mod_up_id` and `mod_dev_id` that
 * track changes. Deleting a row whose `mod_dev_id` is not zero leaves an entry in `sync_deleted`,
 * while a row still at zero vanishes without one. Tests that insert rows by raw SQL call
 * `initCache` where the next id matters. The last part covers shared item handles, shortened
 * descriptions and searching.
 */
#include "DbTestSupport.h"

#include "search/MySearchKey.h"
#include "search/MySearchParam.h"

#include <QRegularExpression>

#include <algorithm>

// Ids, order numbers and change tracking of the user-data tables.

TEST_F(UserDbTest, EmptyTablesGiveFirstIdsAndOrderNumbers)
{
    // The highest id of an empty table is 0, so the next one is 1. The empty order maximum is -1
    // for items but 0 for categories, which is why the first item gets order 0 and the first
    // category gets 1.
    EXPECT_EQ(db->getItemMaxId(), 0);
    EXPECT_EQ(db->getItemNextId(), 1);
    // No row was inserted in between, yet the id moves on: each call uses up a number from the
    // remembered counter.
    EXPECT_EQ(db->getItemNextId(), 2);
    EXPECT_EQ(db->getItemMaxOrderNum(), -1);
    EXPECT_EQ(db->getPropertyTypeMaxOrderNum(), 0);
    EXPECT_EQ(db->getItemVerseNextId(), 1);
    EXPECT_EQ(db->getItemVerseNextId(), 2);
    // Dropping the counter makes the next id come from the table again, which is still empty, so 1
    // is given out a second time.
    db->initCache();
    EXPECT_EQ(db->getItemNextId(), 1);
}

TEST_F(UserDbTest, ItemsAreNumberedByNameInByteOrder)
{
    // The requested position 99 does not survive: with a single item in the table, numbering by
    // name gives it 0.
    EXPECT_EQ(db->setItem(0, QStringLiteral("B"), 99), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT order_num FROM item WHERE id=1")), QStringLiteral("0"));
    EXPECT_EQ(db->setItem(0, QStringLiteral("A"), -1), 2);
    db->setItem(0, QStringLiteral("a"), -1);
    db->setItem(0, QStringLiteral("A"), -1);
    // Byte order: capitals first; equal names by id.
    EXPECT_EQ(column(QStringLiteral("SELECT id FROM item ORDER BY order_num")),
              (QStringList{"2", "4", "1", "3"}));
    // Renaming item 2 from A to z moves it from the front to the end, and the other three close up
    // to 0, 1 and 2.
    db->setItem(2, QStringLiteral("z"), 0);
    EXPECT_EQ(column(QStringLiteral("SELECT id FROM item ORDER BY order_num")),
              (QStringList{"4", "1", "3", "2"}));
    EXPECT_EQ(column(QStringLiteral("SELECT order_num FROM item ORDER BY order_num")), (QStringList{"0", "1", "2", "3"}));
    // An index is the item's order number. With four items the valid ones are 0 to 3, so 4 yields
    // -1.
    EXPECT_EQ(db->convertItemIndexToId(0), 4);
    EXPECT_EQ(db->convertItemIndexToId(4), -1);
    EXPECT_EQ(db->convertItemIdToIndex(2), 3);
    // Neighbours follow the order number and not the id: item 4 stands first and item 1 second.
    // Both ends of the list and an unknown id give -1.
    EXPECT_EQ(db->getNextItemId(4), 1);
    EXPECT_EQ(db->getNextItemId(2), -1);
    EXPECT_EQ(db->getPrevItemId(4), -1);
    EXPECT_EQ(db->getPrevItemId(99), -1);
}

TEST_F(UserDbTest, RenumberingLeavesChangeTrackingAlone)
{
    db->setItem(0, QStringLiteral("b"), -1);
    db->setItem(0, QStringLiteral("c"), -1);
    markSynced("item");
    // Both rows get the same wrong number, so the renumbering has to write to the table. Were the
    // order already right, unchanged tracking columns would prove nothing.
    db->execSQL(QStringLiteral("UPDATE item SET order_num=9"));
    db->reorderItems();
    EXPECT_EQ(column(QStringLiteral("SELECT mod_up_id FROM item")), (QStringList{"3", "3"}));
    // Saving item 1 under a new name sets its `mod_up_id` to 0 and keeps its `mod_dev_id`. The new
    // name also swaps the two items, so item 2 gets another order number, yet it stays at 3/7.
    db->setItem(1, QStringLiteral("d"), -1);
    EXPECT_EQ(column(QStringLiteral("SELECT mod_up_id || '/' || mod_dev_id FROM item ORDER BY id")),
              (QStringList{"0/7", "3/7"}));
}

TEST_F(UserDbTest, ModifyDateHasTheStorageForm)
{
    db->setItem(0, QStringLiteral("x"), -1);
    // The anchors rule out anything around the date and time, such as fractions of a second or a
    // zone, and the separator must be a space and not a T.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(scalar(QStringLiteral("SELECT modify_date FROM item")))
                    .hasMatch());
}

TEST_F(UserDbTest, DeleteItemRemovesEverythingAndRecordsOnlySyncedRows)
{
    const int keep = db->setItem(0, QStringLiteral("a"), -1);
    const int gone = db->setItem(0, QStringLiteral("b"), -1);
    const int local = db->setItem(0, QStringLiteral("c"), -1);
    const int category = db->setPropertyType(0, QStringLiteral("cat"), 6, QStringLiteral("star"), 0, QStringLiteral(""), 0);
    // Two items get identical sets of child rows, so the only difference between them at deletion
    // is the change tracking set below.
    for (int item : {gone, local}) {
        db->setItemVerse(item, -1, 1, 1, 1, 1);
        db->setItemVerse(item, -1, 2, 1, 1, 1);
        db->setItemProperty(item, category);
        db->setItemHighlight(item, 1, 10, -1, -1, 1, QStringLiteral("#ff0000"));
        db->setItemContent(item, QStringLiteral("text"));
        db->setCommentary(item, 43, 3, item);
    }
    // Only the rows of `gone` get a `mod_dev_id` other than zero. The item table is keyed by `id`
    // and the others by `item_id`, and the name is wrapped in QByteArray so that its text is
    // compared and not the pointer.
    for (const char* table : {"item", "item_verse", "item_property", "item_highlight", "item_content", "commentary"})
        db->execSQL(QStringLiteral("UPDATE %1 SET mod_dev_id=5 WHERE %2=%3")
                        .arg(QLatin1String(table),
                             QLatin1String(QByteArray(table) == "item" ? "id" : "item_id"))
                        .arg(gone));

    db->deleteItem(gone);
    db->deleteItem(local);
    // Content and commentary are recorded under the item's id, here 2, whereas verses, links and
    // highlights use their own row ids. The rows of `local`, such as verses 3 and 4, are missing
    // because they were never marked.
    EXPECT_EQ(column(QStringLiteral("SELECT table_name || ':' || table_unique_code FROM sync_deleted "
                                    "ORDER BY table_name, table_unique_code")),
              (QStringList{"commentary:2", "item:2", "item_content:2", "item_highlight:1", "item_property:1",
                           "item_verse:1", "item_verse:2"}));
    for (const char* table : {"item_verse", "item_property", "item_highlight", "item_content", "commentary"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), QStringLiteral("0"))
            << table;
    // The surviving item is still numbered from 0 after both deletions.
    EXPECT_EQ(column(QStringLiteral("SELECT id || ':' || order_num FROM item")),
              QStringList{QStringLiteral("%1:0").arg(keep)});
}

TEST_F(UserDbTest, CategoriesKeepOrMoveTheirOrder)
{
    // The order 7 passed for a new category is not used: it gets the highest number plus one,
    // which is 0 + 1 on an empty table.
    EXPECT_EQ(db->setPropertyType(0, QStringLiteral("b"), 6, QStringLiteral("i"), 1, QStringLiteral("#00ff00"), 7), 1);
    db->setPropertyType(0, QStringLiteral("a"), 0, QStringLiteral(""), 0, QStringLiteral(""), -1);
    EXPECT_EQ(column(QStringLiteral("SELECT order_num FROM property ORDER BY id")), (QStringList{"1", "2"}));
    // On an existing category, order -1 means that its place is kept.
    db->setPropertyType(1, QStringLiteral("b2"), 0, QStringLiteral(""), 0, QStringLiteral(""), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT order_num FROM property WHERE id=1")), QStringLiteral("1"));
    // Order 0 moves an existing category to the end: the highest number is 2, so it becomes 3.
    db->setPropertyType(1, QStringLiteral("b2"), 0, QStringLiteral(""), 0, QStringLiteral(""), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT order_num FROM property WHERE id=1")), QStringLiteral("3"));
    // An id of -1 selects all categories. Category 2 now has order 2 and category 1 has order 3,
    // so a comes first.
    const auto all = db->getPropertyType(-1);
    ASSERT_EQ(all->getRowCount(), 2);
    EXPECT_EQ(all->getStringValueAt(0, QStringLiteral("name")), QStringLiteral("a"));
    EXPECT_EQ(db->getPropertyType(1)->getRowCount(), 1);
}

TEST_F(UserDbTest, SetItemPropertyKeepsOneLink)
{
    const int item = db->setItem(0, QStringLiteral("list"), -1);
    const int c1 = db->setPropertyType(0, QStringLiteral("one"), 0, QStringLiteral(""), 0, QStringLiteral(""), 0);
    const int c2 = db->setPropertyType(0, QStringLiteral("two"), 0, QStringLiteral(""), 0, QStringLiteral(""), 0);
    // Two links for one item are written by raw SQL because `setItemProperty` leaves just one. The
    // first counts as synced through `mod_dev_id` 4, the second does not.
    db->execSQL(QStringLiteral("INSERT INTO item_property (id, item_id, property_id, mod_dev_id) VALUES (1, ?, ?, 4), "
                               "(2, ?, ?, 0)"),
                {item, c1, item, c2});
    db->initCache();
    // Both links are gone before the new id is taken, so id 1 is given out again.
    EXPECT_EQ(db->setItemProperty(item, c2), 1);
    const auto links = db->getItemProperties(item);
    ASSERT_EQ(links->getRowCount(), 1);
    EXPECT_EQ(links->getIntegerValueAt(0, QStringLiteral("item_property_id")), 1);
    EXPECT_EQ(links->getStringValueAt(0, QStringLiteral("name")), QStringLiteral("two"));
    // Link 1 was recorded when it was removed; link 2 had `mod_dev_id` 0 and left no entry.
    EXPECT_EQ(column(QStringLiteral("SELECT table_unique_code FROM sync_deleted")), QStringList{QStringLiteral("1")});
}

TEST_F(UserDbTest, VersesAreNumberedInBibleOrder)
{
    const int list = db->setItem(0, QStringLiteral("list"), -1);
    db->setItemVerse(list, -1, 45, 8, 28, 28);
    EXPECT_EQ(scalar(QStringLiteral("SELECT order_num FROM item_verse")), QStringLiteral("1"));
    // The same verse may be in a list twice; the two rows get ids 2 and 3.
    db->setItemVerse(list, -1, 1, 1, 1, 1);
    db->setItemVerse(list, -1, 1, 1, 1, 1);
    // An internal row with a high order number shows two things below: renumbering passes it over,
    // but it still counts when the highest number is looked up.
    db->execSQL(QStringLiteral("INSERT INTO item_verse (id, item_id, book, chapter, verse, is_internal, order_num) "
                               "VALUES (10, ?, 1, 1, 0, 1, 42)"),
                {list});
    db->initCache();
    // Renumbering starts at 0. The two rows for 1 1:1 get 0 and 1 by id, the row for 45 8:28 gets
    // 2, and the internal row keeps 42.
    db->reorderItemVerses(list);
    EXPECT_EQ(column(QStringLiteral("SELECT id || ':' || order_num FROM item_verse ORDER BY id")),
              (QStringList{"1:2", "2:0", "3:1", "10:42"}));
    // Adding a verse does not renumber the list: the new row is put at the end with 42 + 1 = 43.
    EXPECT_EQ(db->setItemVerse(list, -1, 2, 1, 1, 1), 11);
    EXPECT_EQ(scalar(QStringLiteral("SELECT order_num FROM item_verse WHERE id=11")), QStringLiteral("43"));
    // Of two equal verses the lower id is returned. The book -1 is no wildcard here and finds
    // nothing.
    EXPECT_EQ(db->getItemVerseId(list, 1, 1, 1), 2);
    EXPECT_EQ(db->getItemVerseId(list, 9, 9, 9), -1);
    EXPECT_EQ(db->getItemVerseId(list, -1, 1, 1), -1);
    EXPECT_EQ(db->getItemVerses(list, -1, 1)->getRowCount(), 3);
    // Without a list id the renumbering still reaches this list. Row 11, in book 2, now sorts
    // ahead of row 1, which moves from 2 to 3.
    db->reorderItemVerses();
    EXPECT_EQ(scalar(QStringLiteral("SELECT order_num FROM item_verse WHERE id=1")), QStringLiteral("3"));
}

TEST_F(UserDbTest, HighlightsByModuleAndVerse)
{
    db->setItem(0, QStringLiteral("Highlight"), -1);
    const int id = db->setItemHighlight(1, 3, 120, -1, -1, 1, QStringLiteral("#ffdcb8"));
    db->setItemHighlight(1, 3, 121, 0, 4, 3, QStringLiteral("true"));
    // Writes the -2, -2 form straight into the table, so that reading it back can be compared with
    // the -1, -1 form saved above.
    db->execSQL(QStringLiteral("INSERT INTO item_highlight (id, item_id, module_id, module_item_id, pos, pos_end, "
                               "highlight_type, highlight_value) VALUES (9, 1, 3, 120, -2, -2, 2, '#000000')"));
    // Each -1 leaves that filter off. Module 3 with entry 120 matches the first highlight and the
    // raw row 9, but not the one on 121.
    const auto rows = db->getItemHighLight(-1, -1, 3, 120, -1);
    ASSERT_EQ(rows->getRowCount(), 2);
    EXPECT_EQ(rows->getIntegerValueAt(0, QStringLiteral("id")), id);
    // A whole verse reads as -1, -1 in either stored form.
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(rows->getIntegerValueAt(r, QStringLiteral("pos")), -1);
        EXPECT_EQ(rows->getIntegerValueAt(r, QStringLiteral("pos_end")), -1);
    }
    EXPECT_EQ(db->getItemHighLight(-1, -1, -1, -1, -1)->getRowCount(), 3);
    // The argument is the item's id and not a highlight's: all three rows belong to item 1 and all
    // three go.
    db->deleteItemHighlights(1);
    EXPECT_EQ(db->getItemHighLight(-1, -1, -1, -1, -1)->getRowCount(), 0);
}

TEST_F(UserDbTest, ModuleNumbers)
{
    // With false the name is only looked up. That nothing was added shows in the next call, which
    // hands out 1 as the first number.
    EXPECT_EQ(db->getModuleTypeId(QStringLiteral("KJV"), false), -1);
    EXPECT_EQ(db->getModuleTypeId(QStringLiteral("KJV"), true), 1);
    EXPECT_EQ(db->getModuleTypeId(QStringLiteral("KJV"), true), 1);
    // Names are told apart by case, so kjv gets a number of its own.
    EXPECT_EQ(db->getModuleTypeId(QStringLiteral("kjv"), true), 2);
    // An empty or null name gets no number even when adding is allowed, and the row count below
    // confirms that nothing was stored for it.
    EXPECT_EQ(db->getModuleTypeId(QStringLiteral(""), true), -1);
    EXPECT_EQ(db->getModuleTypeId(QString(), true), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM module")), QStringLiteral("2"));
    EXPECT_EQ(db->getModuleTypeNameByModuleId(2), QStringLiteral("kjv"));
    EXPECT_TRUE(db->getModuleTypeNameByModuleId(0).isNull());
    EXPECT_TRUE(db->getModuleTypeNameByModuleId(5).isNull());
}

TEST_F(UserDbTest, ContentUpdateKeepsItsSyncState)
{
    db->setItemContent(5, QStringLiteral("first"));
    db->execSQL(QStringLiteral("UPDATE item_content SET mod_dev_id=5, mod_up_id=8"));
    // New text resets `mod_up_id` to 0 but leaves `mod_dev_id` at 5. Losing the 5 would make a
    // later deletion go unrecorded.
    db->setItemContent(5, QStringLiteral("second"));
    EXPECT_EQ(column(QStringLiteral("SELECT data || '/' || mod_up_id || '/' || mod_dev_id FROM item_content")),
              QStringList{QStringLiteral("second/0/5")});
}

TEST_F(UserDbTest, ContentDeletionRecordsOnlyWhenAsked)
{
    db->setItemContent(5, QStringLiteral("x"));
    markSynced("item_content");
    // The row is marked as synced, so it is the false argument alone that keeps the deletion out
    // of `sync_deleted`.
    db->deleteItemContent(5, false);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sync_deleted")), QStringLiteral("0"));
    db->setItemContent(6, QStringLiteral("y"));
    markSynced("item_content");
    db->deleteItemContent(6, true);
    // The same item's content is created, marked and deleted twice, which must still leave a
    // single entry for it.
    db->setItemContent(6, QStringLiteral("y"));
    markSynced("item_content");
    db->deleteItemContent(6, true);
    EXPECT_EQ(column(QStringLiteral("SELECT table_name || ':' || table_unique_code FROM sync_deleted")),
              QStringList{QStringLiteral("item_content:6")});
}

TEST_F(UserDbTest, CommentaryRows)
{
    db->setCommentary(7, 43, 3, 16);
    // An item has one commentary verse; a second call replaces the first and does not add a row.
    db->setCommentary(7, 43, 3, 17);
    EXPECT_EQ(column(QStringLiteral("SELECT verse FROM commentary WHERE item_id=7")), QStringList{QStringLiteral("17")});
    db->setCommentary(7, 43, 3, 16);
    // The last argument names an item to leave out. Item 7 is the only one at 43 3:16, so leaving
    // it out gives -1, while -1 leaves out none.
    EXPECT_EQ(db->getCommentaryItemId(43, 3, 16, 7), -1);
    EXPECT_EQ(db->getCommentaryItemId(43, 3, 16, -1), 7);
    db->setCommentary(8, 43, 1, 5);
    db->setCommentary(9, 43, 1, 2);
    // With chapter and verse open, the earliest place in the book wins: item 9 at 1:2 comes before
    // item 8 at 1:5 and item 7 at 3:16.
    EXPECT_EQ(db->getCommentaryItemId(43, -1, -1, -1), 9);
    EXPECT_EQ(db->getCommentaryItemId(43, 3, -1, -1), 7);
    EXPECT_EQ(db->getCommentaryItemId(44, -1, -1, -1), -1);
    EXPECT_EQ(db->getCommentary(8)->getIntegerValueAt(0, QStringLiteral("verse")), 5);
}

TEST_F(UserDbTest, UnusedFilesAreDeleted)
{
    // The ids 3 and 31 are chosen because one begins with the other: a plain text search for the
    // link to file 3 would also hit the link to 31 and keep the unused file.
    db->execSQL(QStringLiteral("INSERT INTO file (id, name, content, mod_dev_id) VALUES (3, 'b.png', x'00', 2), "
                               "(31, 'a.png', x'00', 0), (12, 'c.png', x'00', 4)"));
    db->setItemContent(1, QStringLiteral("<img src=\"myfile://31\">"));
    // A link in capitals still counts as use and keeps file 12.
    db->setItemContent(2, QStringLiteral("<IMG SRC=\"MYFILE://12\">"));
    // The id -1 and a null name select all files. They come sorted by name, so a.png is first
    // despite its id 31, and the rows omit the file contents.
    const auto all = db->getFile(-1, QString());
    ASSERT_EQ(all->getRowCount(), 3);
    EXPECT_EQ(all->getStringValueAt(0, QStringLiteral("name")), QStringLiteral("a.png"));
    EXPECT_FALSE(all->isColumnExist(QStringLiteral("content")));
    // When id and name are both given, both must match.
    EXPECT_EQ(db->getFile(3, QStringLiteral("b.png"))->getRowCount(), 1);
    EXPECT_EQ(db->getFile(3, QStringLiteral("a.png"))->getRowCount(), 0);
    db->deleteUnusedFiles();
    EXPECT_EQ(column(QStringLiteral("SELECT id FROM file ORDER BY id")), (QStringList{"12", "31"}));
    EXPECT_EQ(column(QStringLiteral("SELECT table_unique_code FROM sync_deleted")), QStringList{QStringLiteral("3")});
}

TEST_F(UserDbTest, ItemHandleIsSharedUntilTheItemChanges)
{
    const int id = db->setItem(0, QStringLiteral("name"), -1);
    db->setItemContent(id, QStringLiteral("old"));
    // Keeping `first` alive also means that a later handle cannot reuse its address, so comparing
    // the pointers below is meaningful.
    const auto first = db->getDbItem(id);
    EXPECT_EQ(db->getDbItem(id), first);
    EXPECT_EQ(first->getDbItemDescription(), QStringLiteral("old"));
    // Changing the content makes the handle drop its shared object; the next request builds a new
    // one that reads the new text.
    db->setItemContent(id, QStringLiteral("new"));
    const auto second = db->getDbItem(id);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getDbItemDescription(), QStringLiteral("new"));
    EXPECT_EQ(second->getName(), QStringLiteral("name"));
    EXPECT_EQ(second->getCode(), QStringLiteral(""));
    // An unknown id still yields an object, with an empty name. QString treats null and empty as
    // equal here.
    EXPECT_EQ(db->getDbItem(99)->getName(), QStringLiteral(""));
}

TEST_F(UserDbTest, CutDescriptions)
{
    db->setItemContent(1, QStringLiteral("short"));
    db->setItemContent(2, QStringLiteral("abcdef<b>ghijklmnopq"));
    db->setItemContent(3, QStringLiteral("abcd<br>efghijklmnop"));
    EXPECT_EQ(db->getDbItem(1)->getDbItemDescription2(10), QStringLiteral("short"));
    // Eight characters would end inside the tag, at `abcdef<b`, so the broken piece is dropped
    // before the dots are added.
    EXPECT_EQ(db->getDbItem(2)->getDbItemDescription2(8), QStringLiteral("abcdef..."));
    // Here the eighth character closes the tag, and the tag left at the end is dropped as well.
    EXPECT_EQ(db->getDbItem(3)->getDbItemDescription2(8), QStringLiteral("abcd..."));
    // A limit of 0 means no cut: all 20 characters come back, tag included.
    EXPECT_EQ(db->getDbItem(3)->getDbItemDescription2(0).size(), 20);
}

TEST_F(UserDbTest, FillHashMapOfIdRange)
{
    for (const char* n : {"a", "b", "c", "d", "e"})
        db->setItem(0, QString::fromLatin1(n), -1);
    // Leaves a gap in the ids, so that the map shows existing items and not every number of the
    // range. Both ends belong to the range: item 5 is expected.
    db->deleteItem(3);
    MyHashMap<QVariant, QVariant> map;
    db->searchingFillHashMap(map, 0, db->getItemMaxId());
    EXPECT_EQ(map.map.size(), 4u);
    for (int id : {1, 2, 4, 5})
        EXPECT_TRUE(map.containsKey(QVariant(id))) << id;
    EXPECT_FALSE(map.containsKey(QVariant(3)));
}

TEST_F(UserDbTest, ContentSearchEscapesLiteralWildcards)
{
    db->setItemContent(1, QStringLiteral("100% sure"));
    db->setItemContent(2, QStringLiteral("1000 sure"));
    db->setItemContent(3, QStringLiteral("snake_case"));
    db->setItemContent(4, QStringLiteral("snakeXcase"));
    // The backslash makes the next percent sign literal, so 1000 sure does not match. The outer
    // signs remain wildcards.
    EXPECT_EQ(db->searchContentItemIds(QStringLiteral("%100\\%%")), QList<int>{1});
    EXPECT_EQ(db->searchContentItemIds(QStringLiteral("%snake\\_case%")), QList<int>{3});
    // Matching ignores case.
    EXPECT_EQ(db->searchContentItemIds(QStringLiteral("%SURE%")).size(), 2);
}

TEST_F(UserDbTest, SearchPutsTheItemsOfEachKeyIntoItsHitSet)
{
    for (const char* n : {"a", "b", "c", "d"})
        db->setItem(0, QString::fromLatin1(n), -1);
    db->setItemContent(1, QStringLiteral("<b>Sure</b> and steadfast"));
    db->setItemContent(2, QStringLiteral("not so sure"));
    db->setItemContent(3, QStringLiteral("ÁRPÁD apja"));
    db->setItemContent(4, QStringLiteral("x' OR 1=1 --"));
    // The expression is built without a case option, yet the item with Sure is expected among the
    // hits for sure. With `withHits` false the key has no hit set at all.
    const auto key = [](const QString& pattern, bool withHits = true) {
        auto k = std::make_shared<MySearchKey>(pattern);
        k->pattern = QRegularExpression(pattern);
        if (withHits)
            k->hitHashMap = std::make_shared<MyCalcHashMap>();
        return k;
    };
    const auto sure = key(QStringLiteral("sure"));
    // A hit already in the set stays there once.
    sure->hitHashMap->put(2, nullptr);
    const auto accented = key(QStringLiteral("árpád"));
    const auto quoted = key(QStringLiteral("' OR 1=1"));
    // A key without a hit set must get through the search too and be marked as searched like the
    // others.
    const auto noHits = key(QStringLiteral("sure"), false);
    MyVector<std::shared_ptr<MySearchKey>> keys{sure, accented, quoted, noHits};
    MySearchParam param;
    MyDb& base = *db;
    base.search(param, keys);

    const auto ids = [](const MySearchKey& k) {
        QList<int> out;
        for (const auto& [id, none] : k.hitHashMap->map)
            out << id;
        // Sorted so that the comparison does not depend on the order in which the map yields its
        // entries.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(ids(*sure), (QList<int>{1, 2}));
    // Letters beyond ASCII match in either case too.
    EXPECT_EQ(ids(*accented), QList<int>{3});
    // A quote in the word is text, not SQL.
    EXPECT_EQ(ids(*quoted), QList<int>{4});
    for (const auto& k : keys.list)
        EXPECT_TRUE(k->isSearched) << k->word.toStdString();

    MyCalcHashMap range;
    // Both ends of the range are included: 2 to 3 gives two keys out of the four items.
    base.searchingFillHashMap(range, 2, 3);
    EXPECT_EQ(range.map.size(), 2u);
    EXPECT_TRUE(range.containsKey(2) && range.containsKey(3));
}
