/*
 * Checks sorting and searching in MyUtilSort on small vectors and in-memory tables, with the
 * expected positions written out. The sorts work in place and return where a tracked element has
 * gone, or -1 when none is tracked. The binary searches presume rows already ordered by the
 * searched columns, so their tables are filled in order; find is also given rows that are not.
 */
#include "TestPrinters.h"

#include "util/MyBinaryFindDataStoreComparator.h"
#include "util/MyComparator2.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"
#include "util/MyUtilSort.h"

#include <gtest/gtest.h>

namespace {

/// A one-column (or two-column) in-memory table.
std::unique_ptr<MyDataStore> table(std::initializer_list<QVariant> first, std::initializer_list<QVariant> second = {})
{
    auto t = std::make_unique<MyDataStore>();
    t->addColumn("A", MyDataStoreBase::ColumnType::Any);
    t->addColumn("B", MyDataStoreBase::ColumnType::Any);
    t->setColumnCount();
    for (const QVariant& v : first) {
        // Cells without a value of their own stay null, such as column B when the second list is
        // left out.
        const int row = t->addRowWithNulls();
        t->setValueAt(v, row, 0);
    }
    // Column B is filled from the top into the rows made above, so the second list must not be
    // longer than the first.
    int row = 0;
    for (const QVariant& v : second)
        t->setValueAt(v, row++, 1);
    return t;
}

/// Matches a key against the row's column A as a number of letters.
class LengthComparator : public MyBinaryFindDataStoreComparator {
public:
    // The sign steers the search: positive means the key belongs after this row, negative before
    // it, zero is a match. The rows must be ordered by text length, or the search would turn the
    // wrong way.
    int compareDS(const QVariant& key, MyDataStoreBase& t, int row) const override
    {
        return key.toInt() - static_cast<int>(t.getValueAt(row, 0).toString().size());
    }
};

} // namespace

TEST(MyUtilSort, OneDimensionTracksAnElement)
{
    MyVector<QVariant> empty;
    EXPECT_EQ(MyUtilSort::sortVectorOneDimension(empty, 0), 0);
    MyVector<QVariant> one{5};
    EXPECT_EQ(MyUtilSort::sortVectorOneDimension(one, 0), 0);

    MyVector<QVariant> v{3, 1, 2};
    // The 3 starts at index 0 and ends at index 2 of [1, 2, 3].
    EXPECT_EQ(MyUtilSort::sortVectorOneDimension(v, 0), 2);
    EXPECT_EQ(v.toString(), "[1, 2, 3]");
    EXPECT_EQ(MyUtilSort::sortVectorOneDimension(v, 1), 1); // already in order

    MyVector<QVariant> untracked{2, 1};
    EXPECT_EQ(MyUtilSort::sortVectorOneDimension(untracked), -1);
    EXPECT_EQ(untracked.toString(), "[1, 2]");
}

TEST(MyUtilSort, OneDimensionFollowsEveryStartingPosition)
{
    // The values differ from each other, so finding the right value at the returned index proves
    // that the right element was followed.
    const QList<int> values{9, 4, 7, 1, 8, 2, 6, 3, 5, 0};
    for (int tracked = 0; tracked < values.size(); ++tracked) {
        // A fresh copy for each round, because the sort changes the vector it is given.
        MyVector<int> v;
        v.list = values;
        const int at = MyUtilSort::sortVectorOneDimension(v, tracked);
        EXPECT_TRUE(std::is_sorted(v.list.begin(), v.list.end()));
        EXPECT_EQ(v.get(at), values[tracked]) << tracked;
    }
}

TEST(MyUtilSort, OneDimensionCaseAndComparator)
{
    MyVector<QString> words{"b", "A", "c"};
    MyUtilSort::sortVectorOneDimension(words);
    EXPECT_EQ(words.list, (QStringList{"A", "b", "c"}));
    MyVector<QString> folded{"b", "C", "a"};
    // By character code "C" would come first; with the third argument set, case is ignored and it
    // comes last.
    MyUtilSort::sortVectorOneDimension(folded, -1, true);
    EXPECT_EQ(folded.list, (QStringList{"a", "b", "C"}));

    const MyComparator2<QString> byLengthDown([](const QString& a, const QString& b) {
        // Negative when the first text is longer, which puts longer texts in front. The tracked
        // "a" therefore moves from index 1 to 2.
        return int(b.size() - a.size());
    });
    MyVector<QString> byLength{"aa", "a", "aaa"};
    EXPECT_EQ(MyUtilSort::sortVectorOneDimension(byLength, 1, false, &byLengthDown), 2);
    EXPECT_EQ(byLength.list, (QStringList{"aaa", "aa", "a"}));
}

TEST(MyUtilSort, TwoDimensionSortsByKeyColumnsInTurn)
{
    // Column 2 is not a key; it labels the rows so their order can be read. Sorted by letter and
    // then by number they run a3, a9, b1, b2, and the tracked first row, b2, ends at index 3.
    MyVector<MyVector<QVariant>> rows{
        {QString("b"), 2, QString("x")},
        {QString("a"), 9, QString("y")},
        {QString("b"), 1, QString("z")},
        {QString("a"), 3, QString("w")},
    };
    const int at = MyUtilSort::sortVectorTwoDimension2(rows, MyVector<int>{0, 1}, 0);
    QStringList order;
    for (const auto& r : rows)
        order << r.get(2).toString();
    EXPECT_EQ(order, (QStringList{"w", "y", "z", "x"}));
    EXPECT_EQ(rows.get(at).get(2).toString(), "x");

    // Shared rows, as the in-memory tables hold them; a bad key column raises.
    MyVector<std::shared_ptr<MyVector<QVariant>>> shared;
    shared.add(std::make_shared<MyVector<QVariant>>(std::initializer_list<QVariant>{2}));
    shared.add(std::make_shared<MyVector<QVariant>>(std::initializer_list<QVariant>{1}));
    EXPECT_EQ(MyUtilSort::sortVectorTwoDimension2(shared, MyVector<int>{0}, 1), 0);
    EXPECT_EQ(shared.get(0)->get(0).toInt(), 1);
    // The rows have one column, so key column 3 raises the standard library's exception, not
    // MyException.
    EXPECT_THROW(MyUtilSort::sortVectorTwoDimension2(shared, MyVector<int>{3}, -1), std::out_of_range);
}

TEST(MyUtilSort, BinaryFindDS)
{
    auto t = table({"a", "b", "b", "b", "c"});
    const struct {
        QVariant key;
        bool caseSensitive;
        // For a key that is not there, gives the row it would go before instead of -1: "bb"
        // belongs between the last "b" in row 3 and "c" in row 4, hence 4, while "x" gives 5, one
        // past the end.
        bool insertionPoint;
        // -1 stands for an open end. Other values are row indexes and must exist: from 10, from -2
        // and to 5 find nothing in five rows. Of equal rows the first within the range is
        // returned, so "b" gives 1 in the full table but 2 when the search starts at row 2.
        int from, to;
        int expected;
    } cases[] = {
        {"b", true, false, -1, -1, 1},
        {"a", true, false, -1, -1, 0},
        {"c", true, false, -1, -1, 4},
        {"x", true, true, -1, -1, 5},
        {"x", true, false, -1, -1, -1},
        {"0", true, true, -1, -1, 0},
        {"bb", true, true, -1, -1, 4},
        {"B", false, false, -1, -1, 1},
        {"B", true, false, -1, -1, -1},
        {"b", true, false, 10, -1, -1},
        {"b", true, false, -2, -1, -1},
        {"b", true, false, 0, 5, -1},
        {"b", true, false, 2, 4, 2},
        {"b", true, false, 0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyUtilSort::binaryFindDS(*t, 0, c.key, c.caseSensitive, c.insertionPoint, nullptr, c.from, c.to),
                  c.expected)
            << c.key.toString().toStdString() << " from " << c.from << " to " << c.to;

    auto emptyTable = table({});
    EXPECT_EQ(MyUtilSort::binaryFindDS(*emptyTable, 0, "a"), -1);
    // An empty table gives -1 even when an insertion point is asked for, not 0, so a caller that
    // inserts has to handle this case itself.
    EXPECT_EQ(MyUtilSort::binaryFindDS(*emptyTable, 0, "a", true, true), -1);
}

TEST(MyUtilSort, BinaryFindDSOverSeveralColumnsAndComparators)
{
    // The rows are ordered by column A, then B: 1a, 1c, 2a, 2b, 3a. The pair 2b is row 3, and the
    // absent 1b belongs before 1c, at row 1.
    auto t = table({1, 1, 2, 2, 3}, {"a", "c", "a", "b", "a"});
    MyVector<QVariant> keys{2, QString("b")};
    EXPECT_EQ(MyUtilSort::binaryFindDS(*t, MyVector<int>{0, 1}, keys), 3);
    EXPECT_EQ(MyUtilSort::binaryFindDS(*t, MyVector<int>{0, 1}, MyVector<QVariant>{1, QString("b")}, true, true), 1);

    // Case folding works on a copy of the caller's keys.
    MyVector<QVariant> lower{2, QString("b")};
    EXPECT_EQ(MyUtilSort::binaryFindDS(*t, MyVector<int>{0, 1}, lower, false), 3);
    EXPECT_EQ(lower.get(1).toString(), "b");
    // A case-insensitive match needs text cells.
    EXPECT_THROW(MyUtilSort::binaryFindDS(*t, MyVector<int>{1, 0}, MyVector<QVariant>{QString("a"), QString("1")},
                                          false),
                 MyException);

    // The key comes first and the cell second. Converting both lets the text "2" find the integer
    // 2, first in row 2.
    const MyComparator2<QVariant> numeric([](const QVariant& key, const QVariant& cell) {
        return key.toInt() - cell.toInt();
    });
    EXPECT_EQ(MyUtilSort::binaryFindDS(*t, 0, QString("2"), true, false, &numeric), 2);

    auto words = table({"a", "bb", "cc", "ddd"});
    // The text lengths are 1, 2, 2 and 3: key 2 finds the first of two equal rows, and key 4 would
    // go after the last.
    EXPECT_EQ(MyUtilSort::binaryFindDS(*words, 0, 2, true, false, LengthComparator()), 1);
    EXPECT_EQ(MyUtilSort::binaryFindDS(*words, 0, 4, true, true, LengthComparator()), 4);
}

TEST(MyUtilSort, FindAndFind2)
{
    // Prefix matching is off unless asked for, so "gen" finds "Genesis" only with the flag set.
    // Case is ignored in both modes. The null in row 3 is passed over on the way to "Leviticus",
    // and a start beyond the end finds nothing.
    auto t = table({"Exodus", "Genesis", "genesis", QVariant(), "Leviticus"});
    EXPECT_EQ(MyUtilSort::find(*t, 0, "gen", true), 1);
    EXPECT_EQ(MyUtilSort::find(*t, 0, "gen", false), -1);
    EXPECT_EQ(MyUtilSort::find(*t, 0, "GENESIS"), 1);
    EXPECT_EQ(MyUtilSort::find(*t, 0, "genesis", false, 2), 2);
    EXPECT_EQ(MyUtilSort::find(*t, 0, "lev", true), 4);
    EXPECT_EQ(MyUtilSort::find(*t, 0, "lev", true, 0, 3), -1);
    EXPECT_EQ(MyUtilSort::find(*t, 0, "gen", true, 7), -1);
    auto numbers = table({1});
    EXPECT_THROW(MyUtilSort::find(*numbers, 0, "1"), MyException);

    // Numbers are compared by value across types: the integer 2 already matches 2.0 at index 1.
    EXPECT_EQ(MyUtilSort::find2(MyVector<QVariant>{1, 2.0, 2}, 2), 1);
    EXPECT_EQ(MyUtilSort::find2(MyVector<QVariant>{QString("a"), QString("B")}, QString("b")), 1);
    EXPECT_EQ(MyUtilSort::find2(MyVector<QVariant>{QString("a")}, QString("c")), -1);
    EXPECT_EQ(MyUtilSort::find2(MyVector<QVariant>{}, 1), -1);
}
