#pragma once

#include <QString>

#include <functional>
#include <memory>

class LinearLayout;
class MyDownloadTask;
class MyModule;
class ViewState;
class ViewWidget;

/// One row of the download queue: the module, its state and the progress
/// of its transfer. The download screen draws it and is told of every change.
class MyDownloadingItemLayout : public std::enable_shared_from_this<MyDownloadingItemLayout> {
public:
    explicit MyDownloadingItemLayout(std::shared_ptr<MyModule> module);
    ~MyDownloadingItemLayout() noexcept;

    std::shared_ptr<MyModule> module;
    /// "", "WAITING", "RUNNING", "OK" or "ERROR".
    QString status;
    /// The row's state text (translated).
    QString statusText;
    /// The screen's status line for this row.
    QString screenStatusText;
    int percent = 0;
    std::shared_ptr<MyDownloadTask> downloadTask;
    /// Set by the screen; called after every change. The row never reaches
    /// the screen any other way, so a row whose screen is gone is harmless.
    std::function<void()> changed;
    /// Set by the screen; called when the task failed for the network, so
    /// the rows still waiting are given up.
    std::function<void()> networkFailed;

    /// Starts the row's task on the module folder.
    void startDownload(const QString& databasePath);
    void setStatusWaiting();
    void setStatusRunning();
    void setStatusOk();
    void setStatusError();
    /// Stopped by the user.
    void setStatusStopped();
    void setStatusProgress(const QString& text, int percentage);
    /// The stop question's Yes: the running transfer ends at once.
    void stop();
    /// A click on the row: only a running row asks whether to stop.
    void popupCancelDialog();
    /// The row as the queue list draws it: busy indicator or result icon,
    /// the module's code and title over the state text.
    ViewWidget* buildCustomWidget(ViewState* state);
    /// The HTML of the module text: code in bold, a line break and the title.
    QString moduleHtml() const;

    std::shared_ptr<LinearLayout> rowLayout;

private:
    void notify();
};
