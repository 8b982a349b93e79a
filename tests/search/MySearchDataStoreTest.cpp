/*
 * Checks the table that holds search results, one row per hit, and the way a verse list is turned
 * into such a table. Cells that were not supplied must read as absent, not as zero or empty text.
 * Text passed to addRow2 is treated as a cache that can be dropped, whereas text passed to addRow3
 * belongs to the row and has to survive.
 */
#include "TestPrinters.h"

#include "search/MySearchDataStore.h"
#include "search/MySearching.h"

#include "bible/VerseParam.h"

#include <gtest/gtest.h>

TEST(MySearchDataStore, RowsKeepWhatIsGivenAndLeaveTheRestAbsent)
{
    MySearchDataStore ds;
    EXPECT_EQ(ds.getColumnCount(), 7);
    EXPECT_EQ(ds.getColumnNumber("TAG"), MySearchDataStore::COL_TAG);
    EXPECT_EQ(ds.addRow2("KJV", 7), 0);
    // The null text only fills its position so that book, chapter, verse and tag can follow. The
    // returned value is the index of the new row.
    EXPECT_EQ(ds.addRow2("KJV", 8, QString(), 43, 3, 16, "BIBLE:en"), 1);
    EXPECT_EQ(ds.addRow3("MyNote", 2, "cached"), 2);
    EXPECT_EQ(ds.getStringValueAt2(0, MySearchDataStore::COL_DBTYPE), "KJV");
    EXPECT_EQ(ds.getIntegerValueAt2(0, MySearchDataStore::COL_ROWID), 7);
    EXPECT_FALSE(ds.getValueAt2(0, MySearchDataStore::COL_TEXT).isValid());
    EXPECT_FALSE(ds.getIntegerValueAt2(0, MySearchDataStore::COL_BOOK));
    EXPECT_FALSE(ds.getValueAt2(0, MySearchDataStore::COL_TAG).isValid());
    EXPECT_EQ(ds.getIntegerValueAt2(1, MySearchDataStore::COL_VERSE), 16);
    // No tag was passed for this row: addRow3 sets the marker itself.
    EXPECT_EQ(ds.getStringValueAt2(2, MySearchDataStore::COL_TAG), "WITH_TEXT_INIT");
    EXPECT_FALSE(ds.getIntegerValueAt2(2, MySearchDataStore::COL_CHAPTER));
}

TEST(MySearchDataStore, ClearTextCacheKeepsOnlyTextGivenAtCreation)
{
    MySearchDataStore ds;
    ds.addRow2("KJV", 1, "formatted", 1, 1, 1, "BIBLE:en");
    ds.addRow3("MyNote", 2, "given");
    ds.addRow2("EN", 3, "formatted too");  // no tag at all
    ds.addRow2("EN", 4);
    ds.clearTextCache();
    // Rows 0 and 2 both lose their text, so having a tag such as "BIBLE:en" does not protect it.
    EXPECT_FALSE(ds.getValueAt2(0, MySearchDataStore::COL_TEXT).isValid());
    EXPECT_EQ(ds.getStringValueAt2(1, MySearchDataStore::COL_TEXT), "given");
    EXPECT_FALSE(ds.getValueAt2(2, MySearchDataStore::COL_TEXT).isValid());
    EXPECT_FALSE(ds.getValueAt2(3, MySearchDataStore::COL_TEXT).isValid());
    // Clearing touches the text column alone; the tag must remain.
    EXPECT_EQ(ds.getStringValueAt2(0, MySearchDataStore::COL_TAG), "BIBLE:en");
}

TEST(MySearchDataStore, OneRowPerVerseInListOrder)
{
    MyVector<VerseParam> verses;
    // John comes before Genesis on purpose: sorting by book would swap the rows and fail the
    // checks below.
    verses.add(VerseParam(43, 3, 16));
    verses.add(VerseParam(1, 1, 1));
    const auto ds = MySearching::getSearchDatastore(verses);
    ASSERT_EQ(ds->getRowCount(), 2);
    EXPECT_EQ(ds->getIntegerValueAt2(0, MySearchDataStore::COL_BOOK), 43);
    EXPECT_EQ(ds->getIntegerValueAt2(0, MySearchDataStore::COL_CHAPTER), 3);
    EXPECT_EQ(ds->getIntegerValueAt2(0, MySearchDataStore::COL_VERSE), 16);
    EXPECT_EQ(ds->getIntegerValueAt2(1, MySearchDataStore::COL_BOOK), 1);
    // Together with book, chapter and verse, these four make up all seven columns.
    for (int column : {MySearchDataStore::COL_DBTYPE, MySearchDataStore::COL_ROWID, MySearchDataStore::COL_TEXT,
                       MySearchDataStore::COL_TAG})
        EXPECT_FALSE(ds->getValueAt2(0, column).isValid()) << column;
}
