/*
 * Joins the address by plain concatenation; only the values are URI-encoded, so code, operation
 * and key names go out as given, and a null value is sent empty.
 */
#include "sync/MySyncUtil.h"

#include "sync/MySyncProtocol.h"

#include "util/MyUtilHttp.h"

QString syncutil::requestUrl(const QString& baseUrl, const QString& code, const QString& operation,
                             const RequestKeys& keys)
{
    QString url = baseUrl + MySyncProtocol::requestPath + code + QStringLiteral("&operation=") + operation;
    for (const auto& [key, value] : keys)
        url += QLatin1Char('&') + key + QLatin1Char('=') +
               MyUtilHttp::getURLEncoded(value.isNull() ? QString(QLatin1String("")) : value);
    return url;
}
