#pragma once

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class MyDownloadingItemLayout;
class MyModule;
class QNetworkReply;

/// Downloads one module package and installs it. The package is streamed to
/// a temporary file and installed only when it arrived whole with a success
/// status. The task holds its row weakly: a row whose screen closed is left
/// alone.
class MyDownloadTask : public std::enable_shared_from_this<MyDownloadTask> {
public:
    MyDownloadTask(std::weak_ptr<MyDownloadingItemLayout> row, std::shared_ptr<MyModule> module,
                   const QString& databasePath);
    ~MyDownloadTask() noexcept;

    /// Download, count, install; the row ends OK or ERROR.
    QCoro::Task<> run();
    /// Streams the package to tempZipFileName; false when stopped. Throws on
    /// a network failure, a time-out or a status other than 2xx.
    QCoro::Task<bool> download(QString url);
    void publishProgress(qint64 received, qint64 total);
    /// Installs the package; false after a reported failure.
    bool unzipAndMove(const QString& zipFile, const QString& temp, const QString& database);
    /// Removes what an interrupted download or installation left: the
    /// package file in the data folder and the unpacking folder in the
    /// module folder. Modules are never touched; failures are only logged.
    static void removeLeftovers();
    /// The package file and the unpacking folder of a module folder.
    static QString getTempZipFileName();
    static QString getTempPath(const QString& databasePath);
    /// Stops the task; a transfer in progress is aborted at once.
    void cancel();

    /// The package address: an absolute http(s) address as it is, else on the download host.
    static QString getPackageUrl(const QString& downloadUrl);
    /// The download counter's address for a package.
    static QString getCounterUrl(const QString& downloadUrl);

private:
    QString m_tempZipFileName;
    std::weak_ptr<MyDownloadingItemLayout> m_downloadingLayout;
    bool m_cancelled = false;
    QString m_databasePath;
    QString m_tempPath;
    std::shared_ptr<MyModule> m_module;

    QPointer<QNetworkReply> m_reply;
};
