#include "QtUrlOpener.h"

#include <QDesktopServices>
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

bool QtUrlOpener::openUrl(const QString& url)
{
    // A link in a module or a server answer must not start a local program.
    if (!isAllowed(url))
        return false;
    return QDesktopServices::openUrl(QUrl(url));
}
