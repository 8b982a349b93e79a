#pragma once

#include "util/MyComparator.h"
#include "util/MyUtilEquality.h"
#include "util/MyVector.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <type_traits>
#include <utility>

class MyBinaryFindDataStoreComparator;
class MyDataStoreBase;

/// In-place quicksorts that follow one element, and searches in tables.
class MyUtilSort {
public:
    /// Sorts list ascending and returns the new index of the element that
    /// stood at trackedIndex (-1 tracks nothing). Data already in order is
    /// left alone. Not stable.
    template <class T>
    static int sortVectorOneDimension(MyVector<T>& list, int trackedIndex = -1, bool ignoreCase = false,
                                      const MyComparator<T>* comparator = nullptr)
    {
        const auto cmp = [&](const T& a, const T& b) {
            return comparator ? comparator->compare(a, b) : compareValues(a, b, ignoreCase);
        };
        const auto earlierIsGreater = [&](const T& a, const T& b) { return cmp(a, b) > 0; };
        return sortList(list.list, trackedIndex, cmp, earlierIsGreater);
    }

    /// Sorts rows (MyVector<QVariant> or shared pointers to them) by the key
    /// columns in turn; returns the tracked row's new index. A key column
    /// outside a row throws std::out_of_range.
    template <class Row>
    static int sortVectorTwoDimension2(MyVector<Row>& rows, const MyVector<int>& keyColumns, int trackedIndex,
                                       bool ignoreCase = false)
    {
        const auto cmp = [&](const Row& a, const Row& b) {
            for (int column : keyColumns) {
                const int r = MyUtilEquality::compare(cell(a, column), cell(b, column), ignoreCase);
                if (r != 0)
                    return r;
            }
            return 0;
        };
        // Every key column on its own: such data is sorted again, which only
        // reorders equal rows.
        const auto earlierIsGreater = [&](const Row& a, const Row& b) {
            for (int column : keyColumns)
                if (MyUtilEquality::compare(cell(a, column), cell(b, column), ignoreCase) > 0)
                    return true;
            return false;
        };
        return sortList(rows.list, trackedIndex, cmp, earlierIsGreater);
    }

    /// The first row whose key columns equal keyValues (one value per
    /// column), -1 when there is none, or with insertionPoint the row before
    /// which the key would go. from and to limit the rows (-1: first, last);
    /// a range outside the table gives -1. Without caseSensitive, text keys
    /// and their cells are compared upper-cased; such a cell must be a text
    /// or null, else MyException.
    static int binaryFindDS(MyDataStoreBase& table, const MyVector<int>& keyColumns,
                            const MyVector<QVariant>& keyValues, bool caseSensitive = true,
                            bool insertionPoint = false, const MyComparator<QVariant>* comparator = nullptr,
                            int from = -1, int to = -1);
    static int binaryFindDS(MyDataStoreBase& table, int keyColumn, const QVariant& keyValue,
                            bool caseSensitive = true, bool insertionPoint = false,
                            const MyComparator<QVariant>* comparator = nullptr, int from = -1, int to = -1);
    /// The same, comparing the first key value with whole rows.
    static int binaryFindDS(MyDataStoreBase& table, const MyVector<int>& keyColumns,
                            const MyVector<QVariant>& keyValues, bool caseSensitive, bool insertionPoint,
                            const MyBinaryFindDataStoreComparator& comparator, int from = -1, int to = -1);
    static int binaryFindDS(MyDataStoreBase& table, int keyColumn, const QVariant& keyValue, bool caseSensitive,
                            bool insertionPoint, const MyBinaryFindDataStoreComparator& comparator,
                            int from = -1, int to = -1);

    /// The first row from from to to whose text in column equals text, or with
    /// prefixMatch begins with it, ignoring case; -1 when none. Null cells
    /// never match; a cell of another kind throws MyException.
    static int find(MyDataStoreBase& table, int column, const QString& text, bool prefixMatch = false,
                    int from = -1, int to = -1);
    /// Index of the first element equal to value (texts ignoring case; numbers
    /// by value, so 2 finds 2.0), -1 when none.
    static int find2(const MyVector<QVariant>& list, const QVariant& value);

    /// The comparison of the sorts for elements of any type.
    template <class T>
    static int compareValues(const T& a, const T& b, bool ignoreCase)
    {
        if constexpr (std::is_same_v<T, QVariant>)
            return MyUtilEquality::compare(a, b, ignoreCase);
        else if constexpr (std::is_constructible_v<QVariant, const T&>)
            return MyUtilEquality::compare(QVariant(a), QVariant(b), ignoreCase);
        else
            return MyUtilEquality::compare(QVariant::fromValue(a), QVariant::fromValue(b), ignoreCase);
    }

private:
    template <class Row>
    static const QVariant& cell(const Row& row, int column)
    {
        if constexpr (requires { row->get(column); })
            return row->get(column);
        else
            return row.get(column);
    }

    template <class T, class Cmp, class Greater>
    static int sortList(QList<T>& list, int trackedIndex, const Cmp& cmp, const Greater& earlierIsGreater)
    {
        const qsizetype n = list.size();
        bool inOrder = true;
        for (qsizetype i = 0; i + 1 < n && inOrder; ++i)
            inOrder = !earlierIsGreater(list.at(i), list.at(i + 1));
        if (inOrder)
            return trackedIndex;
        quickSort(list, 0, static_cast<int>(n) - 1, trackedIndex, cmp);
        return trackedIndex;
    }

    template <class T, class Cmp>
    static void quickSort(QList<T>& list, int first, int last, int& tracked, const Cmp& cmp)
    {
        if (first >= last)
            return;
        const T pivot = list.at(first + (last - first) / 2);
        int i = first, j = last;
        while (i <= j) {
            while (cmp(list.at(i), pivot) < 0)
                ++i;
            while (cmp(list.at(j), pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    list.swapItemsAt(i, j);
                if (tracked == i)
                    tracked = j;
                else if (tracked == j)
                    tracked = i;
                ++i;
                --j;
            }
        }
        if (first < j)
            quickSort(list, first, j, tracked, cmp);
        if (i < last)
            quickSort(list, i, last, tracked, cmp);
    }
};
