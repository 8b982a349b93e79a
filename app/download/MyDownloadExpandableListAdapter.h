#pragma once

#include "uiutil/MyExpandableListAdapter.h"

#include <QMetaType>
#include <QSet>

#include <memory>

class MyDownloadActivity;
class MyDownloadItemLayout;
class MyDownloadingItemLayout;
class MyModule;

Q_DECLARE_METATYPE(std::shared_ptr<MyModule>)
Q_DECLARE_METATYPE(std::shared_ptr<MyDownloadingItemLayout>)

/// The two-level list of the download screen: module lists (groups by
/// language, children catalogue records) and the download queue (one group,
/// children queue rows).
class MyDownloadExpandableListAdapter : public MyExpandableListAdapter {
public:
    explicit MyDownloadExpandableListAdapter(MyExpandableListView* listView);

    /// The screen that made the adapter (not owned).
    MyDownloadActivity* myDownloadActivity = nullptr;

    ViewWidget* getChildView(int group, int child, ViewState* state) override;
    ViewWidget* getGroupView(int group, ViewState* state) override;

    /// The HTML of a group row: bold title (or the newer-modules title), the
    /// language's name in parentheses, then the number of children.
    static QString groupHtml(const QString& title, int childCount);
    /// The record or queue row of a child; null when the child holds another object.
    std::shared_ptr<MyModule> getChildModule(int group, int child);
    std::shared_ptr<MyDownloadingItemLayout> getChildDownloading(int group, int child);

    /// A record whose module was deleted from this list: its row shows the
    /// delete icon until the list is built again, or the record is queued.
    /// Rows are made anew at each drawing, so the mark lives here.
    void setDeleted(const MyModule* record, bool deleted);
    /// The state icon of a record's row: deleted, else the state of its
    /// queue row (waiting or running: download; installed: the tick), else
    /// what the row shows by itself (the tick when installed, else blank).
    void showState(MyDownloadItemLayout& row, const MyModule& record) const;

private:
    QSet<const MyModule*> m_deleted;
};
