#pragma once

#include <QString>
#include <QVariant>

#include <ostream>

// Readable failure messages for Qt values in this folder's tests.
inline std::ostream& operator<<(std::ostream& os, const QString& s)
{
    return os << s.toStdString();
}

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << "QVariant(" << v.metaType().name() << ", " << v.toString().toStdString() << ')';
}
