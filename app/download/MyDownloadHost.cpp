/*
 * Turns site paths into full addresses, fetches them and sorts the failures into types that
 * callers can tell apart. The root is read from the configuration on first use and then kept in a
 * static field shared by all callers. Both fetch methods pass their address through resolve and
 * their exceptions through one translating function. The error classes compose their user message
 * while they are constructed.
 */
#include "download/MyDownloadHost.h"

#include "module/MyModule.h"
#include "util/MyUtil.h"
#include "util/MyUtilHttp.h"

#include <QUrl>

namespace {

const char* const kDefaultRoot = "https://download.lumenverse.org";

QString configuredRoot()
{
    // An unset variable, or one without an http or https prefix, gives way to the default root.
    QString root = qEnvironmentVariable("LUMENVERSE_DOWNLOAD_SITE");
    if (root.isEmpty() || !MyDownloadHost::isAbsoluteUrl(root))
        root = QString::fromLatin1(kDefaultRoot);
    // Callers append paths that begin with a slash, so a closing one here would double it.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

} // namespace

QString MyDownloadHost::getRoot()
{
    // An empty field means "not read yet". A later change of the environment variable goes
    // unnoticed until setRoot clears the field.
    if (s_root.isEmpty())
        s_root = configuredRoot();
    return s_root;
}

void MyDownloadHost::setRoot(const QString& root)
{
    s_root = root;
    while (s_root.endsWith(QLatin1Char('/')))
        s_root.chop(1);
    // The picture addresses hold their own copy of the root and must be renewed with it. After an
    // empty root, this call also reads the configuration again, through getRoot.
    install();
}

QString MyDownloadHost::getName()
{
    const QUrl url(getRoot());
    // QUrl gives port -1 when the address names none, so the number appears only when it was
    // written out, as in "localhost:8090".
    return url.port() > 0 ? url.host() + QLatin1Char(':') + QString::number(url.port()) : url.host();
}

QString MyDownloadHost::getStartDocumentUrl() { return getRoot() + QStringLiteral("/download/module/lv_modules.xml"); }

QString MyDownloadHost::getBlogStartDocumentUrl() { return getRoot() + QStringLiteral("/download/module/blogs.xml"); }

bool MyDownloadHost::isAbsoluteUrl(const QString& url)
{
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString MyDownloadHost::resolve(const QString& url)
{
    if (isAbsoluteUrl(url))
        return url;
    // Leading slashes are dropped before one is added, so "/download/a.zip" and "download/a.zip"
    // give the same address.
    QString path = url;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return getRoot() + QLatin1Char('/') + path;
}

void MyDownloadHost::install() { MyModule::imageSiteAddress = getRoot(); }

MyDownloadSiteAnswer::MyDownloadSiteAnswer(int status, const QString& reason, const QString& address)
    : MyDownloadNetworkFailure(describe(status, reason, address)), m_status(status), m_address(address)
{
}

QString MyDownloadSiteAnswer::describe(int status, const QString& reason, const QString& address)
{
    QString text;
    if (status == 404 || status == 410) {
        // The file name is empty when the address ends in a slash; the whole address then takes
        // its place.
        const QString file = QUrl(address).fileName();
        text = MyUtil::fordit2(QStringLiteral("The_site_has_no_file")) + QLatin1Char(' ') +
               (file.isEmpty() ? address : file) + QLatin1Char('.');
    } else {
        text = MyUtil::fordit2(QStringLiteral("The_site_answered")) + QLatin1Char(' ') + QString::number(status) +
               (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason) + QLatin1Char('.');
    }
    return address.isEmpty() ? text : text + QLatin1Char('\n') + address;
}

MyDownloadCatalogueError::MyDownloadCatalogueError(const QString& detail, const QString& address)
    : MyException(describe(detail, address))
{
}

QString MyDownloadCatalogueError::describe(const QString& detail, const QString& address)
{
    QString text = MyUtil::fordit2(QStringLiteral("The_site_s_catalogue_could_not_be_read_"));
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    if (!address.isEmpty())
        text += QLatin1Char('\n') + address;
    return text;
}

namespace {

/// What the site did wrong keeps its kind; everything else is the network's.
[[noreturn]] void rethrowAsHostFailure(const std::exception& e)
{
    // The size error is rethrown as its own type, so handlers for network failures do not catch
    // it. A status error becomes MyDownloadSiteAnswer, which those handlers do catch, as it
    // derives from MyDownloadNetworkFailure.
    if (const auto* tooLarge = dynamic_cast<const MyHttpTooLargeError*>(&e))
        throw *tooLarge;
    if (const auto* answer = dynamic_cast<const MyHttpStatusError*>(&e))
        throw MyDownloadSiteAnswer(answer->status(), answer->reason(), answer->address());
    throw MyDownloadNetworkFailure(MyUtil::getExceptionMessage(e));
}

} // namespace

// The parameters are taken by value because the coroutine may outlive the caller's arguments once
// it suspends.
QCoro::Task<QString> MyDownloadHost::fetchText(QString url, MyHttpAnswer kind)
{
    try {
        // Awaiting inside the try block brings a failure of the request to the handler below.
        co_return co_await MyUtilHttp::getHttpUrlData(resolve(url), QStringLiteral("UTF-8"), false, kind);
    } catch (const std::exception& e) {
        rethrowAsHostFailure(e);
    }
}

QCoro::Task<QByteArray> MyDownloadHost::fetchBytes(QString url, MyHttpAnswer kind)
{
    try {
        co_return co_await MyUtilHttp::getHttpUrlFile(resolve(url), false, 2, kind);
    } catch (const std::exception& e) {
        rethrowAsHostFailure(e);
    }
}

QString MyDownloadHost::resolveBeside(const QString& base, const QString& url)
{
    if (base.isEmpty() || isAbsoluteUrl(url))
        return url;
    // "extra/b.xml" beside a base ending in "/module/list.xml" gives "/module/extra/b.xml" on the
    // base's host, while "/b.xml" replaces the whole path. A relative name must pass through here
    // before resolve, which would place it under the root instead.
    return QUrl(base).resolved(QUrl(url)).toString();
}

QStringList MyDownloadHost::audioBibleSites()
{
    return {QStringLiteral("https://www.faithcomesbyhearing.com"), QStringLiteral("https://www.audiotreasure.com")};
}

QString MyDownloadHost::audioBibleSiteHu() { return QStringLiteral("https://www.bibliatarsulat.hu"); }
