#pragma once

#include "util/MyBinaryFindDataStoreComparator.h"

/// Compares a verse reference (a VerseParam, or a text in internal form) with
/// the BOOK, CHAPTER and VERSE of a table row, for the binary search. A table
/// without a VERSE column counts every row as verse 1. One comparator serves
/// one table: the column numbers are looked up at its first comparison.
class MyVerseDbComparator : public MyBinaryFindDataStoreComparator {
public:
    /// The sign of key minus row; a key with a range end never matches (it
    /// sorts just before the row of its start verse).
    int compareDS(const QVariant& key, MyDataStoreBase& table, int row) const override;

private:
    mutable int m_bookColumn = -1;
    mutable int m_chapterColumn = -1;
    mutable int m_verseColumn = -1;
    mutable bool m_resolved = false;
};
