/*
 * Finds rows in a table and elements in a list, either by halving a sorted range or by walking
 * from the start. The binaryFindDS overloads all hand over to one search function, which prepares
 * its own keys, resolves the row range and then compares the key with one row at a time. That
 * search relies on rows already sorted ascending under the comparison in use; nothing here checks
 * it. The linear searches need no order and share the upper-casing helper with it.
 */
#include "util/MyUtilSort.h"

#include "util/MyBinaryFindDataStoreComparator.h"
#include "util/MyDataStoreBase.h"
#include "util/MyException.h"
#include "util/MyValue.h"

namespace {

/// The cell upper-cased for a case-insensitive match: texts only, null stays.
QVariant upperCell(const QVariant& cell)
{
    switch (myKind(cell)) {
    case MyValueKind::Text:
        return cell.toString().toUpper();
    case MyValueKind::Null:
        return cell;
    default:
        throw MyException(QStringLiteral("Cannot compare %1 ignoring case: not a text").arg(myToString(cell)));
    }
}

/// Resolves -1 to the first or last row; false when the range lies outside.
bool resolveRange(int rowCount, int& from, int& to)
{
    // Both ends are inclusive: with 10 rows, -1 and -1 become 0 and 9, while a to of 10 is
    // rejected. A from greater than to passes, and the loops of the callers then run zero times.
    if (from == -1)
        from = 0;
    if (to == -1)
        to = rowCount - 1;
    return from >= 0 && from < rowCount && to >= 0 && to < rowCount;
}

int search(MyDataStoreBase& table, const MyVector<int>& keyColumns, const MyVector<QVariant>& keyValuesIn,
           bool caseSensitive, bool insertionPoint, const MyComparator<QVariant>* comparator,
           const MyBinaryFindDataStoreComparator* dsComparator, int from, int to)
{
    const int rowCount = table.getRowCount();
    // An empty table gives -1 even with insertionPoint, and does so before a missing key can
    // throw.
    if (rowCount == 0)
        return -1;
    // A copy: the caller's keys stay as they were.
    MyVector<QVariant> keys = keyValuesIn;
    const bool ignoreCase = !caseSensitive;
    QList<bool> textKey(keys.size(), false);
    // Text keys are upper-cased once, ahead of the loop. textKey remembers which keys are texts,
    // so cells under a number key are compared unchanged and never reach upperCell.
    for (int k = 0; k < keys.size(); ++k) {
        textKey[k] = myKind(keys.get(k)) == MyValueKind::Text;
        if (ignoreCase && textKey[k])
            keys.set(k, keys.get(k).toString().toUpper());
    }
    if (!resolveRange(rowCount, from, to))
        return -1;
    if (keys.empty() || keyColumns.empty())
        throw MyException(QStringLiteral("binaryFindDS: no key"));

    const auto cellFor = [&](int row, int k) {
        const QVariant cell = table.getValueAt(row, keyColumns.get(k));
        return ignoreCase && textKey[k] ? upperCell(cell) : cell;
    };
    const auto compareRow = [&](int row) {
        // This comparator gets the whole row and only the first key, which is already upper-cased
        // if it is a text and case is ignored. Cells it reads from the table itself have not
        // passed through upperCell.
        if (dsComparator)
            return dsComparator->compareDS(keys.get(0), table, row);
        if (comparator)
            return comparator->compare(keys.get(0), cellFor(row, 0));
        // A later column counts only when the earlier ones tie, so the rows must be sorted by the
        // key columns in this same order. Each key needs a column at its own index.
        for (int k = 0; k < keys.size(); ++k) {
            const int r = MyUtilEquality::compare(keys.get(k), cellFor(row, k));
            if (r != 0)
                return r;
        }
        return 0;
    };

    const int low = from;
    // With rows 3, 5, 5, 7 and key 6, mid takes 1, 2 and 3, and the loop ends with from at 3, the
    // row before which 6 belongs.
    while (from <= to) {
        int mid = from + (to - from) / 2;
        const int r = compareRow(mid);
        if (r == 0) {
            // Halving may land anywhere in a run of equal rows, so step back to its first one, but
            // not below the requested range.
            while (mid > low && compareRow(mid - 1) == 0)
                --mid;
            return mid;
        }
        if (r < 0)
            to = mid - 1;
        else
            from = mid + 1;
    }
    return insertionPoint ? from : -1;
}

} // namespace

int MyUtilSort::binaryFindDS(MyDataStoreBase& table, const MyVector<int>& keyColumns,
                             const MyVector<QVariant>& keyValues, bool caseSensitive, bool insertionPoint,
                             const MyComparator<QVariant>* comparator, int from, int to)
{
    return search(table, keyColumns, keyValues, caseSensitive, insertionPoint, comparator, nullptr, from, to);
}

int MyUtilSort::binaryFindDS(MyDataStoreBase& table, int keyColumn, const QVariant& keyValue, bool caseSensitive,
                             bool insertionPoint, const MyComparator<QVariant>* comparator, int from, int to)
{
    return search(table, MyVector<int>{keyColumn}, MyVector<QVariant>{keyValue}, caseSensitive, insertionPoint,
                  comparator, nullptr, from, to);
}

int MyUtilSort::binaryFindDS(MyDataStoreBase& table, const MyVector<int>& keyColumns,
                             const MyVector<QVariant>& keyValues, bool caseSensitive, bool insertionPoint,
                             const MyBinaryFindDataStoreComparator& comparator, int from, int to)
{
    return search(table, keyColumns, keyValues, caseSensitive, insertionPoint, nullptr, &comparator, from, to);
}

int MyUtilSort::binaryFindDS(MyDataStoreBase& table, int keyColumn, const QVariant& keyValue, bool caseSensitive,
                             bool insertionPoint, const MyBinaryFindDataStoreComparator& comparator, int from,
                             int to)
{
    return search(table, MyVector<int>{keyColumn}, MyVector<QVariant>{keyValue}, caseSensitive, insertionPoint,
                  nullptr, &comparator, from, to);
}

int MyUtilSort::find(MyDataStoreBase& table, int column, const QString& text, bool prefixMatch, int from, int to)
{
    const int rowCount = table.getRowCount();
    if (rowCount == 0 || !resolveRange(rowCount, from, to))
        return -1;
    const QString key = text.toUpper();
    for (int row = from; row <= to; ++row) {
        const QVariant cell = upperCell(table.getValueAt(row, column));
        // An invalid cell would become an empty string below and match an empty key.
        if (!cell.isValid())
            continue;
        const QString value = cell.toString();
        if (value == key || (prefixMatch && value.startsWith(key)))
            return row;
    }
    return -1;
}

int MyUtilSort::find2(const MyVector<QVariant>& list, const QVariant& value)
{
    if (list.empty())
        return -1;
    // For a text value, each element visited must be a text or null, as upperCell throws on other
    // kinds; for other values the elements are compared as they are.
    const bool text = myKind(value) == MyValueKind::Text;
    const QVariant key = text ? QVariant(value.toString().toUpper()) : value;
    for (int i = 0; i < list.size(); ++i) {
        const QVariant element = text ? upperCell(list.get(i)) : list.get(i);
        if (MyUtilEquality::compare(key, element) == 0)
            return i;
    }
    return -1;
}
