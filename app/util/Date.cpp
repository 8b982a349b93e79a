/*
 * Builds date-times from epoch milliseconds, from separate fields, or from the fields another
 * value shows. The millisecond path checks its range, the field path carries overflow into larger
 * units, and the equal-format conversions meet in one helper that copies the fields and changes
 * the zone.
 */
#include "util/Date.h"

#include "util/MyClock.h"
#include "util/MyException.h"

#include <QTimeZone>

namespace {

// QDateTime's own range is far wider than any date the program handles; this
// keeps the field arithmetic in range.
constexpr qint64 maxMs = 8'640'000'000'000'000LL; // 100 million days

} // namespace

Date::Date(qint64 milliseconds)
{
    // Because 0 stands for now, the epoch instant itself cannot be requested here.
    const qint64 ms = milliseconds == 0 ? MyClock::currentTimeMillis() : milliseconds;
    if (ms > maxMs || ms < -maxMs)
        throw MyException(QStringLiteral("Date out of range: %1 ms").arg(ms));
    QDateTime::operator=(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime));
}

Date Date::fromDateAndTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    const QDate first(year, 1, 1);
    if (!first.isValid())
        throw MyException(QStringLiteral("Date out of range: year %1").arg(year));
    const qint64 dayMs = 86'400'000;
    const qint64 timeMs = qint64(hour) * 3'600'000 + qint64(minute) * 60'000 + qint64(second) * 1000 + millisecond;
    // Division truncates toward zero, so -1 ms gives carry 0 and rest -1; the correction below
    // turns that into 23:59:59.999 of the day before.
    qint64 carryDays = timeMs / dayMs;
    qint64 rest = timeMs % dayMs;
    if (rest < 0) {
        rest += dayMs;
        --carryDays;
    }
    // Counting from 1 January means no day is clipped: month 2, day 31 of 2023 becomes 3 March.
    const QDate date = first.addMonths(month - 1).addDays(qint64(day) - 1 + carryDays);
    if (!date.isValid())
        throw MyException(QStringLiteral("Date out of range"));
    return Date(QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(rest)), Qt::LocalTime));
}

Date Date::withFields(const QDateTime& value, Qt::TimeSpec zone)
{
    return Date(QDateTime(value.date(), value.time(), zone));
}

Date Date::fromDateTime(const QDateTime& value)
{
    return withFields(value, Qt::LocalTime);
}

Date Date::fromUtcDateTime(const QDateTime& value)
{
    return withFields(value, Qt::UTC);
}

Date Date::toUtcDateWithEqualFormat() const
{
    return isUtc() ? *this : withFields(*this, Qt::UTC);
}

Date Date::toLocalDateTimeWithEqualFormat() const
{
    return isUtc() ? withFields(*this, Qt::LocalTime) : *this;
}
