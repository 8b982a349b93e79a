/*
 * Grows a text in place and cuts, copies or replaces ranges of it. The append overloads turn their
 * argument into text and return the builder so that calls chain. Integers go through appendCode,
 * which adds a character and not digits. Range checks come before any change, so a call that
 * throws out_of_range leaves the text as it was.
 */
#include "util/StringBuilder.h"

#include <stdexcept>

namespace {

[[noreturn]] void throwRange(const char* what, int start, int end, int length)
{
    throw std::out_of_range(QStringLiteral("%1 %2 to %3 out of range for a text of %4 characters")
                                .arg(QLatin1String(what))
                                .arg(start)
                                .arg(end)
                                .arg(length)
                                .toStdString());
}

} // namespace

StringBuilder& StringBuilder::append(const QString& value)
{
    // Only a null string becomes "null"; an empty one adds nothing. append(nullptr) relies on
    // this.
    m_text += value.isNull() ? QStringLiteral("null") : value;
    return *this;
}

StringBuilder& StringBuilder::append(QChar value)
{
    m_text += value;
    return *this;
}

StringBuilder& StringBuilder::append(const QVariant& value)
{
    // Must come before myToString: a variant holding 65 appends "A", not "65".
    if (myKind(value) == MyValueKind::Integer)
        return appendCode(value.toLongLong());
    m_text += myToString(value);
    return *this;
}

StringBuilder& StringBuilder::appendCode(qint64 code)
{
    if (code < 0 || code > 0x10FFFF)
        throw std::out_of_range(QStringLiteral("Invalid character code %1").arg(code).toStdString());
    const char32_t c = static_cast<char32_t>(code);
    // A code above 0xFFFF is stored as two QChars, so length() grows by 2.
    m_text += QString::fromUcs4(&c, 1);
    return *this;
}

void StringBuilder::setLength(int length)
{
    if (length < 0)
        throwRange("Length", 0, length, this->length());
    // A length beyond the text changes nothing; the text is not padded.
    if (length < m_text.size())
        m_text.truncate(length);
}

QString StringBuilder::substring(int start, int end) const
{
    const int n = length();
    const int e = end < 0 ? n : end;
    if (start < 0 || start > e || e > n)
        throwRange("Substring", start, e, n);
    return m_text.mid(start, e - start);
}

void StringBuilder::replace(int start, int end, const QString& text)
{
    const int n = length();
    if (start < 0 || start > n || end < start)
        throwRange("Replace", start, end, n);
    // The end is clamped, the start is not: with 6 characters, 4 to 99 replaces the last 2.
    m_text.replace(start, std::min(end, n) - start, text);
}
