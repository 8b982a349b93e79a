#pragma once

#include "util/MyDataStore.h"

#include <QString>

#include <optional>

/// The table in which lists of verses and entries are handed around: search
/// hits, the rows of a chapter, verse lists. Columns DBTYPE, ROWID, TEXT,
/// BOOK, CHAPTER, VERSE, TAG; TEXT caches the formatted row.
class MySearchDataStore : public MyDataStore {
public:
    static constexpr int COL_DBTYPE = 0;
    static constexpr int COL_ROWID = 1;
    static constexpr int COL_TEXT = 2;
    static constexpr int COL_BOOK = 3;
    static constexpr int COL_CHAPTER = 4;
    static constexpr int COL_VERSE = 5;
    static constexpr int COL_TAG = 6;

    MySearchDataStore();

    /// Appends a row; values not given (nullopt, a null text) stay absent.
    /// Returns the new row's index.
    int addRow2(const QString& dbType, std::optional<int> rowId, const QString& text = QString(),
                std::optional<int> book = std::nullopt, std::optional<int> chapter = std::nullopt,
                std::optional<int> verse = std::nullopt, const QString& tag = QString());
    /// A row whose text is given now: no verse, tag "WITH_TEXT_INIT".
    int addRow3(const QString& dbType, std::optional<int> rowId, const QString& text);
    /// Drops the cached TEXT of every row not tagged "WITH_TEXT_INIT".
    void clearTextCache();
};
