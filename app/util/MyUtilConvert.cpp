/*
 * Reads numbers and yes/no values from texts and variants, mostly falling back to a default
 * instead of failing. Integer text must pass a digit check before Qt parses it, and toInt sends
 * its text case through stringToLong, so both agree on what counts as an integer.
 */
#include "util/MyUtilConvert.h"

#include "util/MyDataStoreBase.h"
#include "util/MyException.h"
#include "util/MyValue.h"

#include <cmath>

namespace {

/// Decimal digits with an optional sign; QString's own parser also takes
/// blanks around the number.
bool isDecimal(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
    // A sign alone, or nothing but blanks, is no number.
    if (i >= t.size())
        return false;
    for (; i < t.size(); ++i)
        if (t.at(i) < u'0' || t.at(i) > u'9')
            return false;
    return true;
}

} // namespace

int MyUtilConvert::stringToInt(const QString& text, int def)
{
    if (!isDecimal(text))
        return def;
    // isDecimal checks only the form; ok catches a value that does not fit, so "3000000000" gives
    // def as well.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : def;
}

qint64 MyUtilConvert::stringToLong(const QString& text)
{
    if (!isDecimal(text))
        return 0;
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    return ok ? v : 0;
}

double MyUtilConvert::stringToDouble(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

std::optional<qint64> MyUtilConvert::toInt(const QVariant& value)
{
    switch (myKind(value)) {
    case MyValueKind::Null:
        return std::nullopt;
    case MyValueKind::Bool:
        return value.toBool() ? 1 : 0;
    case MyValueKind::Integer:
        return value.toLongLong();
    case MyValueKind::Real: {
        const double d = value.toDouble();
        // The limit lies just below 2^63, about 9.223e18, from where the cast would be undefined;
        // NaN and infinity have no integer either.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            throw MyException(QStringLiteral("Cannot convert %1 to an integer").arg(d));
        return static_cast<qint64>(std::trunc(d));
    }
    case MyValueKind::Text:
        return stringToLong(value.toString());
    case MyValueKind::Other:
        break;
    }
    throw MyException(QStringLiteral("Cannot convert a value of type %1 to an integer")
                          .arg(QString::fromLatin1(value.metaType().name())));
}

bool MyUtilConvert::stringToBoolean(const QString& text)
{
    if (text.isNull())
        return false;
    return MyDataStoreBase::convertToBoolean(text).value_or(false);
}
