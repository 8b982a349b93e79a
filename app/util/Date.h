#pragma once

#include <QDateTime>

/// A date-time built from epoch milliseconds, in local time or in UTC.
class Date : public QDateTime {
public:
    /// Local time at that instant; 0 (the default) means now, from MyClock.
    /// Throws MyException outside the supported date range.
    explicit Date(qint64 milliseconds = 0);

    /// Local date-time with those fields; fields beyond their range carry over
    /// into the next larger one (month 13 is January of the next year).
    static Date fromDateAndTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                int millisecond = 0);
    /// Local date-time with the wall-clock fields that value reads.
    static Date fromDateTime(const QDateTime& value);
    /// UTC date-time with the wall-clock fields that value reads.
    static Date fromUtcDateTime(const QDateTime& value);

    /// This value when it is UTC; otherwise a UTC value with the same fields.
    Date toUtcDateWithEqualFormat() const;
    /// This value when it is local; otherwise a local value with the same fields.
    Date toLocalDateTimeWithEqualFormat() const;

    bool isUtc() const { return timeSpec() == Qt::UTC; }
    int year() const { return date().year(); }
    int month() const { return date().month(); }
    int day() const { return date().day(); }
    int hour() const { return time().hour(); }
    int minute() const { return time().minute(); }
    int second() const { return time().second(); }
    int millisecond() const { return time().msec(); }
    qint64 millisecondsSinceEpoch() const { return toMSecsSinceEpoch(); }

private:
    explicit Date(const QDateTime& value) : QDateTime(value) {}
    static Date withFields(const QDateTime& value, Qt::TimeSpec zone);
};
