#pragma once

#include "uiutil/MyExpandableListAdapter.h"
#include "uiutil/MyProgressDialog.h"
#include "util/MyVector.h"

#include <QString>

#include <memory>

class MyBibleTextFormat;
class MyDb;
class MyDictTextFormat;
class MySearchAnalyzerIconData;
class MySearchAnalyzerTreeUtil;
class MySearchDataStore;
class MySearching;
class MySearchResultListView;

Q_DECLARE_METATYPE(std::shared_ptr<MySearchDataStore>)

/// The rows of the grouped result list: a result table grouped by one column
/// ("DS"), one child per module under language and kind groups
/// ("TYPEGROUP"), or every entry of one dictionary in pages ("FULLDB"). Row
/// texts are formatted when a row is drawn and cached in the table.
class MySearchResultAdapter : public MyExpandableListAdapter {
public:
    explicit MySearchResultAdapter(MySearchResultListView* listView);
    ~MySearchResultAdapter() noexcept override;

    QString mode;
    std::shared_ptr<MySearchDataStore> sourceDS;
    std::shared_ptr<MyDb> db;
    std::shared_ptr<MySearching> searching;
    int lastClickedGroup = -1;
    int lastClickedChild = -1;
    std::unique_ptr<MyBibleTextFormat> myBibleTextFormat;
    std::unique_ptr<MyDictTextFormat> myDictTextFormat;
    int pageSize = 9999;
    std::shared_ptr<MySearchAnalyzerTreeUtil> analyzerTreeUtil;

    void setAndGroupDataStore(std::shared_ptr<MyDb> module, std::shared_ptr<MySearchDataStore> table,
                              std::shared_ptr<MySearching> search, int groupColumn, int groupSize);
    void setSearchResultDSIntoGroups(std::shared_ptr<MyDb> module, std::shared_ptr<MySearchDataStore> table,
                                     std::shared_ptr<MySearching> search);
    void setDataStoreAsIs(std::shared_ptr<MyDb> module, std::shared_ptr<MySearchDataStore> table);
    /// The analyzer's two-level tree of a Bible's hits; returns the number of
    /// first-level values. A stop asked by the group panel ends it between values.
    int setSearchAnalyzerResultDSIntoGroups(const MyProgressDialog::SearchPanel* groupPanel, std::shared_ptr<MyDb> module,
                                            std::shared_ptr<MySearchDataStore> table,
                                            std::shared_ptr<MySearching> search);
    /// Rows of equal key (columnA, then columnB; -1 for none) in order of first appearance.
    static void splittedDS(MySearchDataStore& table, int columnA, int columnB, MyVector<MyVector<int>>& out);

    int getChildrenCount(int group) override;
    QVariant getGroupTitle(int group) override;
    QVariant getChildTitle(int group, int child) override;
    QVariant getChildImageId(int group, int child) override;

    /// The styled text of a result row, formatted on first use and cached.
    QVariant getSourceDSText(int row);
    std::shared_ptr<MyDb> getSourceDSDb(int row, bool fallback = false);
    int getSourceDSRowID(int row);
    bool isSourceDSDbBible(int row);
    bool isSourceDSDbCMT();
    bool isSourceDSDbEBook(int row);
    void myBibleTextFormatInit();
    void myDictTextFormatInit();
    /// Forgets the table and every group; the last-clicked position stays.
    void clear();
    void clearTextCache();
    void changeNightMode();
    void clearLastClickedPositions();
    /// The result-table row of a child: in FULLDB mode the entry index, else its CHILD_OBJ.
    int rowOf(int group, int child);

private:
    /// A node's row title: a Strong code as its dictionary entry, else the plain title.
    QVariant analyzerTitle(const MySearchAnalyzerIconData& node, const QString& key, int limit, bool hebrew,
                           const QString& hebrewFamily, bool child);
};
