/*
 * Compares two Strong codes by prefix first and then by number and suffix letter. A null value
 * compares like an empty text, and upper and lower case count as equal in both prefix and suffix.
 */
#include "db/MyStrongComparator.h"

#include "util/MyUtil.h"

namespace {

bool isHebrewCode(const QString& s)
{
    return !s.isEmpty() && (s.at(0) == QLatin1Char('h') || s.at(0) == QLatin1Char('H'));
}

bool isGreekCode(const QString& s)
{
    return !s.isEmpty() && (s.at(0) == QLatin1Char('g') || s.at(0) == QLatin1Char('G'));
}

/// The number part and the suffix (a blank when there is none).
std::pair<int, QChar> split(QString s)
{
    if (isHebrewCode(s) || isGreekCode(s))
        s = s.mid(1);
    QChar suffix(QLatin1Char(' '));
    // G25a loses its prefix, then yields suffix a and number 25. A single character is never cut,
    // so that some text is left for the number.
    if (s.size() >= 2 && !s.back().isDigit()) {
        suffix = s.back().toLower();
        s.chop(1);
    }
    return {MyUtil::stringToInt(s, 0), suffix};
}

} // namespace

int MyStrongComparator::compare(const QVariant& a, const QVariant& b) const
{
    return compareTexts(a.isNull() ? QString() : a.toString(), b.isNull() ? QString() : b.toString());
}

int MyStrongComparator::compareTexts(const QString& a, const QString& b) const
{
    if (isGreekCode(a) && isHebrewCode(b))
        return 1;
    if (isHebrewCode(a) && isGreekCode(b))
        return -1;
    const auto [na, sa] = split(a);
    const auto [nb, sb] = split(b);
    if (na != nb)
        return na < nb ? -1 : 1;
    // A blank sorts before the letters, so 25 comes before 25a.
    if (sa != sb)
        return sa < sb ? -1 : 1;
    return 0;
}
