#pragma once

#include "uiutil/MyExpandableListAdapter.h"

#include <functional>
#include <memory>

class MyBibleDb;
class MySearchDataStore;

/// The grouped list of the verse-list and highlight windows: child rows
/// point at rows of a result table, and each verse is formatted in its Bible
/// only when its row comes into view (the text is then kept in the table).
class MyVerseListAdapter : public MyExpandableListAdapter {
public:
    using MyExpandableListAdapter::MyExpandableListAdapter;

    /// The list's Bible: the one of rows without a module code.
    std::shared_ptr<MyBibleDb> bibleDb;
    std::shared_ptr<MySearchDataStore> table;
    int lastClickedGroup = -1;
    int lastClickedChild = -1;

    /// Groups the rows by a column's value, one group per value in the order
    /// of first occurrence; titleOf(value, count) names each group.
    void setAndGroupDataStore(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> rows,
                              const QString& groupColumn,
                              const std::function<QString(const QVariant& value, int count)>& titleOf);
    /// Takes a table whose groups the caller adds (children hold row indexes).
    void setDataStoreAsIs(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> rows);
    /// Forgets the table and every group.
    void clear();
    void clearLastClickedPositions() { lastClickedGroup = lastClickedChild = -1; }
    /// The table row of a child, or -1.
    int rowOf(int group, int child);
    /// The Bible named in the row, else (with fallback) the list's Bible.
    std::shared_ptr<MyBibleDb> getSourceDSDb(int row, bool fallback) const;
    /// Moves the last clicked position to the next child, over group ends;
    /// from none to the first child. False at the end.
    bool nextLastClicked();

    QVariant getChildTitle(int group, int child) override;

    /// The verse of a row formatted with the translation's name (HTML), in
    /// the row's Bible or, when that lacks the verse, another installed Bible.
    static QString formatVerse(const std::shared_ptr<MyBibleDb>& bible, int book, int chapter, int verse);
};
