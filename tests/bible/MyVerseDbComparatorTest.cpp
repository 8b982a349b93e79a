/*
 * Checks how a verse key is ordered against a table row, and the binary search that relies on this
 * order. A small table sorted by book, chapter and verse is compared with keys given as VerseParam
 * or as dotted text. The result is -1, 0 or 1 when the key lies before, at or after the row. A
 * second table without a verse column shows what its rows then stand for.
 */
#include "bible/MyVerseDbComparator.h"
#include "bible/VerseParam.h"
#include "util/MyDataStore.h"
#include "util/MyUtilSort.h"

#include <gtest/gtest.h>

namespace {

// The rows must stay in ascending order for the binary search, and the tests address them by
// index: row 2 is 43.3.16 and row 4 is 43.4.1.
std::unique_ptr<MyDataStore> verses(bool withVerse)
{
    auto table = std::make_unique<MyDataStore>();
    table->addColumn(QStringLiteral("BOOK"), MyDataStoreBase::ColumnType::Integer);
    table->addColumn(QStringLiteral("CHAPTER"), MyDataStoreBase::ColumnType::Integer);
    if (withVerse)
        table->addColumn(QStringLiteral("VERSE"), MyDataStoreBase::ColumnType::Integer);
    const int rows[][3] = {{1, 1, 1}, {43, 3, 15}, {43, 3, 16}, {43, 3, 17}, {43, 4, 1}};
    for (const auto& r : rows) {
        auto row = table->getNewRow();
        row->set(0, r[0]);
        row->set(1, r[1]);
        if (withVerse)
            row->set(2, r[2]);
        table->addRow(row);
    }
    return table;
}

} // namespace

TEST(MyVerseDbComparator, ComparesKeysWithRows)
{
    auto table = verses(true);
    const MyVerseDbComparator comparator;
    const auto key = [](const VerseParam& v) { return QVariant::fromValue(v); };
    EXPECT_EQ(comparator.compareDS(key(VerseParam(43, 3, 16)), *table, 2), 0);
    EXPECT_EQ(comparator.compareDS(key(VerseParam(43, 3, 16)), *table, 3), -1);
    EXPECT_EQ(comparator.compareDS(key(VerseParam(43, 3, 16)), *table, 1), 1);
    EXPECT_EQ(comparator.compareDS(key(VerseParam(2, 1, 1)), *table, 4), -1);
    EXPECT_EQ(comparator.compareDS(QVariant(QStringLiteral("43.3.16")), *table, 2), 0);

    // A key with a range end never matches: it lies just before its start verse.
    VerseParam ranged(43, 3, 16);
    ranged.endVerse = 18;
    EXPECT_EQ(comparator.compareDS(key(ranged), *table, 2), -1);
    EXPECT_EQ(MyUtilSort::binaryFindDS(*table, 0, key(ranged), true, false, comparator), -1);
    // With the last flag set, a miss gives the position where the key belongs, here row 2, just
    // before its start verse. Without it a miss gives -1.
    EXPECT_EQ(MyUtilSort::binaryFindDS(*table, 0, key(ranged), true, true, comparator), 2);
    EXPECT_EQ(MyUtilSort::binaryFindDS(*table, 0, key(VerseParam(43, 3, 17)), true, false, comparator), 3);
}

TEST(MyVerseDbComparator, TableWithoutVerseCountsVerseOne)
{
    auto table = verses(false);
    const MyVerseDbComparator comparator;
    EXPECT_EQ(comparator.compareDS(QVariant::fromValue(VerseParam(43, 3, 1)), *table, 2), 0);
    // The row counts as 43.3.1, so verse 5 of the same chapter lies after it.
    EXPECT_EQ(comparator.compareDS(QVariant::fromValue(VerseParam(43, 3, 5)), *table, 2), 1);
}
