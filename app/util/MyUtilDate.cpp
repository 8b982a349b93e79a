#include "util/MyUtilDate.h"

#include "util/MyException.h"
#include "util/MyUtilString.h"

#include <QLocale>

#include <cmath>

namespace {

Date utcFields(const QDateTime& value)
{
    return Date::fromUtcDateTime(value);
}

// Both ends take the same conversion before the subtraction. The result is negative when to is the
// earlier one.
qint64 diffMs(const QDateTime& from, const QDateTime& to)
{
    return utcFields(to).toMSecsSinceEpoch() - utcFields(from).toMSecsSinceEpoch();
}

// A null text means no date and passes quietly; an empty text that is not null goes to the parser
// and throws.
std::optional<Date> parseOrThrow(const MyUtilDate::Formatter& formatter, const QString& text)
{
    if (text.isNull())
        return std::nullopt;
    if (auto date = formatter.parse(text))
        return date;
    throw MyException(QStringLiteral("The date \"%1\" does not fit the form %2").arg(text, formatter.pattern()));
}

} // namespace

QString MyUtilDate::Formatter::format(const QDateTime& date) const
{
    return QLocale::c().toString(date, m_pattern);
}

std::optional<Date> MyUtilDate::Formatter::parse(const QString& text) const
{
    const QDateTime read = QLocale::c().toDateTime(text, m_pattern);
    if (!read.isValid())
        return std::nullopt;
    return Date::fromDateTime(read);
}

Date MyUtilDate::getOnlyDate(const Date& date)
{
    int year = date.year(), month = date.month();
    // Year 124 with month 0 becomes 2024 with month 1; from 1900 on both numbers are taken as they
    // are.
    if (year <= 1899) {
        year += 1900;
        month += 1;
    }
    const Date day = Date::fromDateAndTime(year, month, date.day());
    return date.isUtc() ? Date::fromUtcDateTime(day) : day;
}

bool MyUtilDate::isToday(const QDateTime& date)
{
    if (!date.isValid())
        return false;
    // The current time is read once, so the three comparisons cannot fall on two sides of
    // midnight.
    const Date now;
    const Date d = Date::fromDateTime(date);
    return d.year() == now.year() && d.month() == now.month() && d.day() == now.day();
}

const MyUtilDate::Formatter& MyUtilDate::getInstallDateFormatter()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference.
    static const Formatter f(QStringLiteral("yyyy-MM-dd"));
    return f;
}

const MyUtilDate::Formatter& MyUtilDate::getInstallDateTimeFormatter()
{
    static const Formatter f(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return f;
}

const QString& MyUtilDate::getLocalSystemDatePattern()
{
    static const QString pattern = QStringLiteral("yyyy.MM.dd");
    return pattern;
}

const MyUtilDate::Formatter& MyUtilDate::getLocalSystemDateFormatter()
{
    static const Formatter f(getLocalSystemDatePattern());
    return f;
}

const MyUtilDate::Formatter& MyUtilDate::getLocalSystemDateTimeFormatter()
{
    static const Formatter f(QStringLiteral("yyyy.MM.dd. H:mm:ss"));
    return f;
}

QString MyUtilDate::getLocalSystemDateTimeString(const QDateTime& date)
{
    return getLocalSystemDateTimeFormatter().format(date);
}

QString MyUtilDate::getInstallDateString(const QDateTime& date)
{
    return date.isValid() ? getInstallDateFormatter().format(date) : QString();
}

QString MyUtilDate::covertInstallDateToString(const QDateTime& date)
{
    return date.isValid() ? getInstallDateFormatter().format(date) : QStringLiteral("");
}

QString MyUtilDate::getInstallDateTimeString(const QDateTime& date)
{
    return date.isValid() ? getInstallDateTimeFormatter().format(date) : QString();
}

std::optional<Date> MyUtilDate::getInstallDate(const QString& text)
{
    return parseOrThrow(getInstallDateFormatter(), text);
}

std::optional<Date> MyUtilDate::getInstallDateTime(const QString& text)
{
    if (text.isNull())
        return std::nullopt;
    // The length alone picks the form: "2024-03-05" has 10 characters. A misfit is therefore
    // reported with the one pattern chosen here.
    return parseOrThrow(text.size() == 10 ? getInstallDateFormatter() : getInstallDateTimeFormatter(), text);
}

std::optional<Date> MyUtilDate::covertStringToInstallDate(const QString& text)
{
    if (text.isNull())
        return std::nullopt;
    // The separators differ, so a text fits at most one of the two forms.
    if (auto d = getInstallDateFormatter().parse(text))
        return d;
    return getLocalSystemDateFormatter().parse(text);
}

std::optional<Date> MyUtilDate::getDate(int year, int month, int day)
{
    // Going through text lets the parser refuse impossible days: 2023, 2, 30 becomes "2023-02-30"
    // and gives nothing.
    return covertStringToInstallDate(QStringLiteral("%1-%2-%3").arg(year).arg(MyUtilString::strZero(month, 2),
                                                                               MyUtilString::strZero(day, 2)));
}

qint64 MyUtilDate::getDateDiffInDay(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // When an hour is set on either side, a day that is only begun does not count: 1 March 00:00
    // to 2 March 23:00 is 47 hours and gives 1.
    const qint64 d = diffMs(from, to);
    const QTime a = from.time(), b = to.time();
    if (a.hour() != 0 || a.second() != 0 || b.hour() != 0 || b.second() != 0)
        return d / 86'400'000;
    return static_cast<qint64>(std::round(static_cast<double>(d) / 86'400'000.0));
}

qint64 MyUtilDate::getDateDiffInMinute(const QDateTime& from, const QDateTime& to)
{
    // An invalid date on either side gives 0, which a caller cannot tell from less than a minute.
    // Otherwise 90 seconds give 1 and -90 seconds give -1.
    if (!from.isValid() || !to.isValid())
        return 0;
    return diffMs(from, to) / 60'000;
}
