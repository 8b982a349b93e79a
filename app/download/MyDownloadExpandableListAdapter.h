#pragma once

#include "uiutil/MyExpandableListAdapter.h"

#include <QHash>
#include <QIcon>
#include <QMetaType>

#include <memory>

class MyDownloadActivity;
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

    /// The download or delete icon the screen gave a record's row. Rows are
    /// made anew at each drawing, so the icon lives here, as long as the list.
    void setStateIcon(const MyModule* record, const QIcon& icon) { m_stateIcons.insert(record, icon); }

private:
    QHash<const MyModule*, QIcon> m_stateIcons;
};
