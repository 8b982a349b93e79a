#pragma once

#include "uiutil/MyExpandableListAdapter.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class MyBibleDb;
class MyBibleTextFormat;
class MySearchDataStore;

/// The grouped list of the verse-list and highlight windows: child rows
/// point at rows of a result table, and each verse is formatted in its Bible
/// only when its row comes into view (the text is then kept in the table).
class MyVerseListAdapter : public MyExpandableListAdapter {
public:
    explicit MyVerseListAdapter(MyExpandableListView* listView);
    ~MyVerseListAdapter() noexcept override;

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

    /// One verse of a list read a page at a time: a row of the table.
    struct VerseRow {
        QString code;
        std::optional<int> rowId;
        int book = 0;
        int chapter = 0;
        int verse = 0;
        QString tag;
    };
    /// Up to count verses of a group from its child first on, in list order.
    using PageReader = std::function<QList<VerseRow>(int group, int first, int count)>;
    /// Shows groups of the given titles and verse counts whose verses are
    /// read through the reader only as they are asked for (a row comes into
    /// view, is clicked or read aloud); the table holds the rows read so far.
    void setPagedGroups(std::shared_ptr<MyBibleDb> bible, const QList<std::pair<QString, int>>& groups,
                        PageReader reader);
    /// The verse count of a group; with atMost >= 0 it may stop counting there.
    using GroupCounter = std::function<int(int group, int atMost)>;
    /// The title of a group of that many verses.
    using GroupTitler = std::function<QString(int group, int count)>;
    /// As setPagedGroups, with each group's verses counted (and so its title
    /// made) only when the group is first shown, opened or read.
    void setPagedGroupsCountedLater(std::shared_ptr<MyBibleDb> bible, int groupCount, GroupCounter counter,
                                    GroupTitler titleOf, PageReader reader);
    /// As setPagedGroups, with titles that do not tell the count: a group's
    /// verses are counted only when it is opened or read.
    void setPagedGroupsCountedLater(std::shared_ptr<MyBibleDb> bible, const QStringList& titles, GroupCounter counter,
                                    PageReader reader);
    /// Every verse of the list, all read: for the commands on the whole list.
    std::shared_ptr<MySearchDataStore> wholeTable();
    /// The number of verses listed.
    int rowCount();
    /// Whether fewer than limit verses are listed; counts no more groups than that takes.
    bool hasFewerRowsThan(int limit);
    /// Takes a child out of its group.
    void removeChild(int group, int child);
    /// Forgets the table and every group.
    void clear();
    /// Forgets the shown verse texts and the formatter, so that the rows are
    /// formatted again with the present marks and colours.
    void clearTextCache();
    void clearLastClickedPositions() { lastClickedGroup = lastClickedChild = -1; }
    /// The table row of a child, or -1.
    int rowOf(int group, int child);
    /// The Bible named in the row, else (with fallback) the list's Bible.
    std::shared_ptr<MyBibleDb> getSourceDSDb(int row, bool fallback) const;
    /// Moves the last clicked position to the next child, over group ends;
    /// from none to the first child. False at the end.
    bool nextLastClicked();

    int getChildrenCount(int group) override;
    QVariant getGroupTitle(int group) override;
    ViewWidget* getGroupView(int group, ViewState* state) override;
    QVariant getChildTitle(int group, int child) override;
    QVariant getChildImageId(int group, int child) override;

    /// Where the user is in the list: the open groups and the first child
    /// row in view.
    struct Place {
        QList<bool> expanded;
        std::optional<std::pair<int, int>> firstInView;
    };
    /// The place of the shown list; an empty place when it is not on screen.
    Place keptPlace() const;
    /// Brings a refilled list back to a place: the groups open as they were
    /// when there are as many, and the row that was first in view (or the
    /// one that took its place) first again.
    void restorePlace(const Place& place);
    /// Scrolls a child into view when it is not wholly in view.
    void showChild(int group, int child);

    /// The verse of a row as styled text with the translation's name and the
    /// user's marks, in the row's Bible or, when that lacks the verse, another
    /// installed Bible; the plain reference when none has it.
    QVariant formatVerse(const std::shared_ptr<MyBibleDb>& bible, int book, int chapter, int verse);

private:
    MyBibleTextFormat& format();
    void readPage(int group, int child);
    /// Counts a group counted later, and makes its title, once; a count
    /// up to atMost (>= 0) is kept only when it stopped short of it.
    int count(int group, int atMost);

    PageReader m_reader;
    bool m_paged = false;
    /// Per group, the table row of each child; -1 until it is read.
    std::vector<std::vector<int>> m_pagedRows;
    /// Groups counted later: the counter, the titler and, per group, the
    /// title made with its count (none until counted).
    GroupCounter m_counter;
    GroupTitler m_titleOf;
    std::vector<std::optional<QString>> m_countedTitles;
    /// One formatter for all rows, made on first use: its styles and the
    /// marks of the last chapter are kept from row to row.
    std::unique_ptr<MyBibleTextFormat> m_format;
};
