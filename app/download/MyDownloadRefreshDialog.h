#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class MyDownloadSite;

/// One catalogue refresh of a site behind the download screen: refreshes,
/// reports a failure, loads the stored catalogue whatever happened and runs
/// the after-step. Opens no window and cannot be cancelled.
class MyDownloadRefreshDialog : public std::enable_shared_from_this<MyDownloadRefreshDialog> {
public:
    MyDownloadRefreshDialog(std::shared_ptr<MyDownloadSite> site, bool forced, std::function<void()> afterStep);

    std::shared_ptr<MyDownloadSite> site;
    bool forced = false;
    std::function<void()> afterStep;
    /// Title of the failure's message: the action the user took.
    QString failureTitle;

    /// Starts the refresh and returns at once.
    void show();
    QCoro::Task<> runRefreshThread();
    /// Loads the stored catalogue, then runs the after-step.
    void end();
};
