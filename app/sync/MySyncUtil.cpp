#include "sync/MySyncUtil.h"

#include "util/MyUtilHttp.h"

QString syncutil::requestUrl(const QString& baseUrl, const QString& code, const QString& operation,
                             const RequestKeys& keys)
{
    QString url = baseUrl + QStringLiteral("index.php?option=ror_izazerorod&tmpl=component&code=") + code +
                  QStringLiteral("&operation=") + operation;
    for (const auto& [key, value] : keys)
        url += QLatin1Char('&') + key + QLatin1Char('=') +
               MyUtilHttp::getURLEncoded(value.isNull() ? QString(QLatin1String("")) : value);
    return url;
}
