#pragma once
// Small helpers of the sync run, its runner and its dialogs.

#include <QString>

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

} // namespace syncutil
