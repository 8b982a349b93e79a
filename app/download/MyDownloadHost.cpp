#include "download/MyDownloadHost.h"

#include "module/MyModule.h"

#include <QUrl>

namespace {

const char* const kDefaultRoot = "https://download.lumenverse.org";

QString configuredRoot()
{
    QString root = qEnvironmentVariable("LUMENVERSE_DOWNLOAD_SITE");
    if (root.isEmpty() || !MyDownloadHost::isAbsoluteUrl(root))
        root = QString::fromLatin1(kDefaultRoot);
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

} // namespace

QString MyDownloadHost::getRoot()
{
    if (s_root.isEmpty())
        s_root = configuredRoot();
    return s_root;
}

void MyDownloadHost::setRoot(const QString& root)
{
    s_root = root;
    while (s_root.endsWith(QLatin1Char('/')))
        s_root.chop(1);
    install();
}

QString MyDownloadHost::getName()
{
    const QUrl url(getRoot());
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
    QString path = url;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return getRoot() + QLatin1Char('/') + path;
}

void MyDownloadHost::install() { MyModule::imageSiteAddress = getRoot(); }
