#include "QtUrlOpener.h"

#include "ReportedProcess.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>

bool QtUrlOpener::isAllowed(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !parsed.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty();
}

bool QtUrlOpener::openWith(const QString& program, const QString& url, std::function<void()> failed)
{
    startReportedProcess(program, {url}, std::move(failed));
    return true;
}

bool QtUrlOpener::openUrl(const QString& url, std::function<void()> failed)
{
    // A link in a module or a server answer must not start a local program.
    if (!isAllowed(url))
        return false;
    // Qt only starts xdg-open and cannot see it fail (no browser): run it ourselves to know.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty())
        return openWith(xdgOpen, url, std::move(failed));
    return QDesktopServices::openUrl(QUrl(url));
}
