#pragma once

#include "uiutil/MyExpandableListAdapter.h"

#include <QSet>
#include <QString>

#include <memory>

class MyModule;

/// The rows of the recommended downloads: kind groups, each record with its
/// picture, code and title, author, a "Refresh" line for newer versions and
/// its tick.
class MyDownloadRecommendedExpandableListAdapter : public MyExpandableListAdapter {
public:
    using MyExpandableListAdapter::MyExpandableListAdapter;

    ViewWidget* getGroupView(int group, ViewState* state) override;
    ViewWidget* getChildView(int group, int child, ViewState* state) override;
    std::shared_ptr<MyModule> getChildModule(int group, int child);
    /// The first line's HTML of a record.
    static QString firstLineHtml(const MyModule& record);
    /// Whether a row is ticked (no choice yet counts as ticked).
    static bool isTicked(const MyModule& record);

    /// The codes the site does not list: shown as such, never ticked.
    QSet<QString> notOnSite;
    bool isOffered(const MyModule& record) const;
};
