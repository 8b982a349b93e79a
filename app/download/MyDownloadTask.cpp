/*
 * Downloads one module package, installs it as a database and reports each stage to its row in the
 * list of downloads. run leads the way: it clears leftovers, lets download stream the package into
 * the temporary file, calls the counter, has unzipAndMove install the package and then reopens the
 * databases. Cancelling works through m_cancelled, which run checks between the stages and the
 * installer can poll, and through aborting m_reply. Failures of download travel to run as
 * exceptions, while unzipAndMove reports its own and returns false. The row is held weakly and may
 * vanish without stopping the download.
 */
#include "download/MyDownloadTask.h"

#include "download/MyDownloadHost.h"
#include "download/MyDownloadingItemLayout.h"
#include "download/MyModulePackage.h"

#include "module/MyModule.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/MyHomePageUtil.h"
#include "util/MyException.h"
#include "util/MyTestSupport.h"
#include "util/MyUtil.h"
#include "util/MyUtilHttp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>

namespace downloadtask_detail {

/// A failure of the network or of the transfer, as opposed to a bad package.
class NetworkFailure : public MyException {
public:
    using MyException::MyException;
};

// One manager serves all downloads and belongs to the application object. The QPointer turns null
// when that object deletes it, so a later call makes a new one instead of using a dead pointer.
QNetworkAccessManager& manager()
{
    static QPointer<QNetworkAccessManager> nam;
    if (!nam)
        nam = new QNetworkAccessManager(QCoreApplication::instance());
    return *nam;
}

/// What the row's failure tells the user: the connection only when the
/// network failed; what the site answered when it was reached; the failure's
/// own text in parentheses for anything else.
QString downloadFailureText(const std::exception* failure = nullptr)
{
    const QString head = MyUtil::fordit2(QStringLiteral("An_error_has_occurred_while_downloading_this_file_"));
    // The cast of a null failure is null as well, so the default argument falls through to the
    // connection text.
    if (const auto* answer = dynamic_cast<const MyDownloadSiteAnswer*>(failure))
        return head + QLatin1Char('\n') + answer->message();
    const QString text = head + QLatin1Char('\n') +
                         MyUtil::fordit2(QStringLiteral("Please_check_your_internet_connection_and_try_it_again_"));
    if (!failure)
        return text;
    return text + QStringLiteral("\n\n(") + MyUtil::getExceptionMessage(*failure) + QStringLiteral(")");
}

/// Which of the queued modules failed.
QString failureTitle(const MyModule& module)
{
    // The code "ABC" with the name "My Book" gives "ABC - My Book". The code stands alone when the
    // name is empty or the same as the code.
    const QString name = module.getModuleNameWithAlt();
    return name.isEmpty() || name == module.moduleCode ? module.moduleCode
                                                       : module.moduleCode + QStringLiteral(" - ") + name;
}

} // namespace downloadtask_detail

using namespace downloadtask_detail;

MyDownloadTask::MyDownloadTask(std::weak_ptr<MyDownloadingItemLayout> row, std::shared_ptr<MyModule> record,
                               const QString& database)
    : m_downloadingLayout(std::move(row)), m_databasePath(database), m_tempPath(getTempPath(database)),
      m_module(std::move(record))
{
}

// run and download hold a shared pointer to the task while they are under way, so this is reached
// only after their frames are gone.
MyDownloadTask::~MyDownloadTask() noexcept
{
    if (m_reply)
        m_reply->abort();
}

QString MyDownloadTask::getPackageUrl(const QString& downloadUrl) { return MyDownloadHost::resolve(downloadUrl); }

// The name is fixed, so only one task may download at a time; a second one would remove and
// overwrite the first one's file.
QString MyDownloadTask::getTempZipFileName()
{
    return MyDbUtil::getDataDirModePath(QStringLiteral("RUNDIR")) + QStringLiteral("/downloadtemp.temp");
}

QString MyDownloadTask::getTempPath(const QString& databasePath) { return databasePath + QStringLiteral("/temp"); }

// A failure is only logged, so a leftover that cannot be removed does not by itself stop the
// download that follows.
void MyDownloadTask::removeLeftovers()
{
    try {
        MyModulePackage::removeTemporary(getTempZipFileName());
        MyModulePackage::removeTemporary(getTempPath(MyDbUtil::getDatabasePath()));
    } catch (const std::exception& e) {
        MyUtil::errorLog(e);
    }
}

QString MyDownloadTask::getCounterUrl(const QString& downloadUrl)
{
    // A relative address is counted by its last part, "files/abc.zip" as "abc.zip"; an absolute
    // one is counted whole.
    const QString fileName =
        MyDownloadHost::isAbsoluteUrl(downloadUrl) ? downloadUrl : downloadUrl.section(QLatin1Char('/'), -1);
    const QString root = MyLanguageUtil::getCurLanguageCode() == QLatin1String("hu")
                             ? MyHomePageUtil::getSiteRoot(QStringLiteral("hu"))
                             : MyDownloadHost::getRoot();
    // The file name is encoded: a catalogue value must not add query fields.
    return root + QStringLiteral("/downloads.php?mobile=") + SpecUtil::getHtmlDeviceId() +
           QStringLiteral("&tmpl=component&filename=") + MyUtilHttp::getURLEncoded(fileName);
}

void MyDownloadTask::cancel()
{
    // The flag goes first: abort finishes the reply and may resume download at once, which must
    // already see the cancellation and not report a network error.
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

void MyDownloadTask::publishProgress(qint64 received, qint64 total)
{
    const auto row = m_downloadingLayout.lock();
    if (!row)
        return;
    // An unknown size arrives as zero or less and shows as 0 percent. For 1536 of 6144 bytes the
    // row reads 1.5 KB and 25%.
    const int percent = total > 0 ? static_cast<int>(qBound(qint64(0), received * 100 / total, qint64(100))) : 0;
    row->setStatusProgress(MyUtil::fordit2(QStringLiteral("Download")) + QStringLiteral(": ") +
                               QString::number(received / 1024.0, 'f', 1) + QStringLiteral(" KB ") +
                               QString::number(percent) + QStringLiteral("% "),
                           percent);
}

// Returns true when the whole package is in the temporary file and false when the user cancelled;
// everything else is thrown.
QCoro::Task<bool> MyDownloadTask::download(QString url)
{
    const auto self = shared_from_this();
    publishProgress(0, 0);
    const QString dataDir = MyDbUtil::getDataDirModePath(QStringLiteral("RUNDIR"));
    if (!QDir().mkpath(dataDir))
        throw NetworkFailure(QStringLiteral("The data folder cannot be made: ") + dataDir);
    m_tempZipFileName = getTempZipFileName();
    MyModulePackage::removeTemporary(m_tempZipFileName);
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw MyException(MyUtil::fordit2(QStringLiteral("Only http and https addresses can be opened")));

    auto file = std::make_shared<QFile>(m_tempZipFileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw NetworkFailure(QStringLiteral("The file cannot be written: ") + m_tempZipFileName);
    QNetworkRequest request(address);
    request.setTransferTimeout(MyUtilHttp::getTransferTimeout());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager().get(request);
    m_reply = reply;
    auto writeFailed = std::make_shared<bool>(false);
    // The package goes to the file as it comes, never past the cap of a package.
    MyHttpReplyGuard guard(*reply, MyHttpAnswer::Package);
    // Runs inside a signal, where an exception must not escape, so a failed write is only noted
    // and thrown after the transfer. Bytes the guard refuses are read but not written.
    const auto writeTaken = [reply, file, writeFailed, &guard] {
        const QByteArray bytes = reply->readAll();
        if (guard.take(bytes.size()) && file->write(bytes) != bytes.size())
            *writeFailed = true;
    };
    // Cuts the connection on every way out, exceptions included. It is declared after guard and so
    // destroyed before it, which matters because writeTaken holds guard by reference.
    struct ScopedConnection {
        QMetaObject::Connection connection;
        ~ScopedConnection() { QObject::disconnect(connection); }
    } writer;
    writer.connection = QObject::connect(reply, &QNetworkReply::readyRead, reply, writeTaken);
    // A shared pointer in the connection would keep the task alive for as long as the reply
    // exists.
    std::weak_ptr<MyDownloadTask> weak = self;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [weak](qint64 received, qint64 total) {
        if (const auto task = weak.lock())
            task->publishProgress(received, total);
    });
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished();
    // Takes the bytes that came after the last readyRead; it has to run before the file is flushed
    // and closed.
    writeTaken();
    // QFile buffers its writes, so a full disk may show only here and not in write.
    const bool flushed = file->flush();
    file->close();
    // The reply is deleted only when control returns to the event loop, so it can still be read
    // below as long as no co_await is added there.
    reply->deleteLater();
    m_reply = nullptr;
    // Has to come before the checks below, since an aborted reply carries an error that would be
    // shown as a failure.
    if (m_cancelled)
        co_return false;
    // Without any HTTP answer the attribute is empty and the status is 0, which the checks below
    // tell from a real answer.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // This text reaches the user's message, so a login, the query and the fragment are left out.
    const QString where = address.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (status > 299)
        throw MyDownloadSiteAnswer(status, reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                                   where);
    // Looked at before the reply's error, so that a package over the cap is reported as such and
    // not as a broken connection.
    if (guard.isCut()) {
        // What came of a package cut off is of no use and may be large.
        QFile::remove(m_tempZipFileName);
        guard.throwIfCut(where);
    }
    if (reply->error() != QNetworkReply::NoError && (status < 200 || status > 299))
        throw NetworkFailure(MyUtilHttp::connectionFailureText(*reply));
    if (status < 200 || status > 299)
        throw MyException(QStringLiteral("The server answered with status ") + QString::number(status) +
                          QStringLiteral(" instead of the package."));
    // The site answered with success but the transfer broke off, so the file holds only part of
    // the package.
    if (reply->error() != QNetworkReply::NoError)
        throw NetworkFailure(MyUtilHttp::connectionFailureText(*reply));
    if (*writeFailed || !flushed)
        throw NetworkFailure(QStringLiteral("The file cannot be written: ") + m_tempZipFileName);
    co_return true;
}

// Tells the user about a failure itself, so run only has to mark the row when this returns false.
bool MyDownloadTask::unzipAndMove(const QString& zipFile, const QString& temp, const QString& database)
{
    try {
        const std::weak_ptr<MyDownloadTask> weak = weak_from_this();
        // The name handed to the installer is the last part of the resolved address. An address
        // that ends in a slash has none, and the catalogue's own text is used instead.
        QString package = QUrl(getPackageUrl(m_module->downloadUrl)).fileName();
        if (package.isEmpty())
            package = m_module->downloadUrl;
        MyModulePackage::install(
            zipFile, temp, database,
            [weak] {
                // A task that no longer exists counts as cancelled.
                const auto task = weak.lock();
                return !task || task->m_cancelled;
            },
            package);
        return true;
    } catch (const MyModulePackage::Refused& refused) {
        // Its message says all the user needs; the details are in the error log.
        MyUtil::msgError2(QString(), refused.message());
        return false;
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        return false;
    }
}

// Holds the task itself, so the caller may let go of it once the coroutine has started. A
// cancellation made before the start skips all stages and ends as stopped.
QCoro::Task<> MyDownloadTask::run()
{
    const auto self = shared_from_this();
    const auto setRow = [this](void (MyDownloadingItemLayout::*set)()) {
        if (const auto row = m_downloadingLayout.lock())
            (row.get()->*set)();
    };
    setRow(&MyDownloadingItemLayout::setStatusRunning);
    try {
        removeLeftovers();
        const QString url = getPackageUrl(m_module->downloadUrl);
        bool arrived = false;
        if (!m_cancelled)
            arrived = co_await download(url);
        if (!m_cancelled && arrived) {
            try {
                co_await MyUtil::getHttpUrlData(getCounterUrl(m_module->downloadUrl));
            } catch (...) {
                // The counter is only statistics.
            }
        }
        // Asked again because the user may have cancelled while the counter was awaited.
        if (!m_cancelled && arrived) {
            if (!unzipAndMove(m_tempZipFileName, m_tempPath, m_databasePath)) {
                setRow(&MyDownloadingItemLayout::setStatusError);
                // Cleared here as well as at the end, so that a cancellation does not carry over
                // into another run.
                m_cancelled = false;
                co_return;
            }
        }
        if (!m_cancelled && arrived) {
            QFile::remove(m_tempZipFileName);
            // A test can put its own step in place of reopening the databases, which otherwise
            // lets the program find the new module.
            if (const auto& afterInstall = MyTestSupport::get().afterInstall)
                afterInstall();
            else
                MyDbUtil::openDatabases();
            setRow(&MyDownloadingItemLayout::setStatusOk);
        }
        if (m_cancelled)
            setRow(&MyDownloadingItemLayout::setStatusStopped);
    } catch (const NetworkFailure& e) {
        setRow(&MyDownloadingItemLayout::setStatusError);
        // Only this kind of failure is passed on to the row as a network failure. The handler has
        // to stand before the one for std::exception, which would catch it too.
        if (const auto row = m_downloadingLayout.lock())
            row->networkFailed();
        MyUtil::printStackTrace(e.message());
        MyUtil::msgError2(failureTitle(*m_module), downloadFailureText(&e));
    } catch (const std::exception& e) {
        setRow(&MyDownloadingItemLayout::setStatusError);
        MyUtil::msgError2(failureTitle(*m_module), downloadFailureText(&e));
    }
    m_cancelled = false;
}
