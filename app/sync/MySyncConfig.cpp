/*
 * Builds the service base addresses from three sources in fixed order: the override, then the
 * environment variable, then a built-in address that differs for each service.
 */
#include "sync/MySyncConfig.h"

namespace {

QString g_override;

QString withSlash(QString url)
{
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString fromEnvironment()
{
    // The override and the variable serve both getters, so either one points sync and account at
    // the same place. A variable of blanks alone counts as unset.
    if (!g_override.isEmpty())
        return withSlash(g_override);
    const QString env = qEnvironmentVariable("LUMENVERSE_SYNC_URL").trimmed();
    return env.isEmpty() ? QString() : withSlash(env);
}

} // namespace

QString MySyncConfig::getSyncBaseUrl()
{
    const QString url = fromEnvironment();
    return url.isEmpty() ? QStringLiteral("https://sync.lumenverse.org/") : url;
}

QString MySyncConfig::getAccountBaseUrl()
{
    const QString url = fromEnvironment();
    return url.isEmpty() ? QStringLiteral("https://www.lumenverse.org/") : url;
}

void MySyncConfig::setBaseUrlOverride(const QString& url) { g_override = url; }

QString MySyncConfig::getAccountEncodingKey() { return QStringLiteral("Lv7s9Kq2&Rx4m"); }
