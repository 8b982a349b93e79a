#pragma once

#include <QVariant>

class MyDataStoreBase;

/// Compares a search key with a row of a sorted table, for keys that are not
/// plain column values (a verse reference against BOOK, CHAPTER and VERSE).
class MyBinaryFindDataStoreComparator {
public:
    virtual ~MyBinaryFindDataStoreComparator() noexcept = default;
    /// Negative when key sorts before the row, 0 when it matches, positive after.
    virtual int compareDS(const QVariant& key, MyDataStoreBase& table, int row) const = 0;
};
