#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <utility>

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

    const std::shared_ptr<MyModule>& getModule() const { return m_module; }
    /// "", "WAITING", "RUNNING", "OK" or "ERROR".
    const QString& getStatus() const { return m_status; }
    /// The screen's status line for this row.
    const QString& getScreenStatusText() const { return m_screenStatusText; }
    int getPercent() const { return m_percent; }
    /// The task of the last start; null before the first.
    std::weak_ptr<MyDownloadTask> getDownloadTask() const { return m_downloadTask; }
    /// Called after every change. The row never reaches the screen any
    /// other way, so a row whose screen is gone is harmless.
    void setOnChanged(std::function<void()> listener) { m_changed = std::move(listener); }
    /// Called when the task failed for the network, so the rows still
    /// waiting are given up.
    void setOnNetworkFailed(std::function<void()> listener) { m_networkFailed = std::move(listener); }
    /// The task's report of a network failure.
    void networkFailed();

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
    /// The screen is going: the task ends whatever state the row shows.
    void cancelTask();
    /// A click on the row: only a running row asks whether to stop.
    void popupCancelDialog();
    /// The row as the queue list draws it: busy indicator or result icon,
    /// the module's code and title over the state text.
    ViewWidget* buildCustomWidget(ViewState* state);
    /// The HTML of the module text: code in bold, a line break and the title.
    QString moduleHtml() const;

private:
    std::shared_ptr<MyModule> m_module;
    QString m_status;
    /// The row's state text (translated).
    QString m_statusText;
    QString m_screenStatusText;
    int m_percent = 0;
    std::shared_ptr<MyDownloadTask> m_downloadTask;
    std::function<void()> m_changed;
    std::function<void()> m_networkFailed;
    std::shared_ptr<LinearLayout> m_rowLayout;

    void notify();
};
