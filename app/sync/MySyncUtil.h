#pragma once
// Small helpers of the sync run, its runner and its dialogs.

#include <QList>
#include <QString>

#include <utility>

namespace syncutil {

inline const QString& title()
{
    static const QString text = QStringLiteral("Synchronization");
    return text;
}

/// The decimal integer of a text; def when it is not one.
inline qint64 toLong(const QString& text, qint64 def = 0)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : def;
}

inline QString num(qint64 v) { return QString::number(v); }

/// The keys of one request, in the order they are sent.
using RequestKeys = QList<std::pair<QString, QString>>;

/// The address of an operation of the account ("prgreg") or sync ("prgsync")
/// service: the base address, the service's fixed part, the operation, then
/// "&" + key + "=" + the URI-encoded value for each key.
QString requestUrl(const QString& baseUrl, const QString& code, const QString& operation, const RequestKeys& keys);

} // namespace syncutil
