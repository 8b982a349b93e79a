/*
 * Recognises Strong numbers and verse references and capitalises titles. Both Strong tests trim
 * and upper-case their text and share prefixedNumber, but getStrongNumber also takes bare digits,
 * which isStrongNumber turns down. The reference test leaves the parsing to VerseParam and looks
 * at the book it found. Nothing is kept between calls.
 */
#include "prgutil/AppUtilText.h"

#include "bible/VerseParam.h"
#include "util/MyUtil.h"

namespace {

/// The number after a leading H or G, one trailing letter allowed; 0 when
/// the text has no letter or the number is not above 0.
int prefixedNumber(const QString& upper)
{
    if (!upper.startsWith(QLatin1Char('H')) && !upper.startsWith(QLatin1Char('G')))
        return 0;
    const QString rest = upper.mid(1);
    int n = MyUtil::stringToInt(rest, 0);
    // A result of 0 leads to a second try without the last character, so "H25a" is read first as
    // "25a" and then as "25".
    if (n == 0 && rest.size() >= 2)
        n = MyUtil::stringToInt(rest.left(rest.size() - 1), 0);
    return n > 0 ? n : 0;
}

} // namespace

int AppUtilText::getStrongNumber(const QString& text)
{
    if (text.isNull())
        return 0;
    const QString upper = text.trimmed().toUpper();
    if (upper.startsWith(QLatin1Char('H')) || upper.startsWith(QLatin1Char('G')))
        return prefixedNumber(upper);
    const int n = MyUtil::stringToInt(upper, 0);
    return n > 0 ? n : 0;
}

bool AppUtilText::isStrongNumber(const QString& text)
{
    if (text.isNull())
        return false;
    return prefixedNumber(text.trimmed().toUpper()) > 0;
}

bool AppUtilText::isVerseNumber(const QString& text)
{
    if (text.isNull())
        return false;
    VerseParam verse;
    verse.setVerseParamText(text);
    return verse.book > 0;
}

QString AppUtilText::getInitalsToUppercase(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char(' ')) {
            out += text.at(i++);
            continue;
        }
        // In "john MARK" the words span 0 to 4 and 5 to 9; the last has no blank after it and ends
        // at the text's size.
        qsizetype end = text.indexOf(QLatin1Char(' '), i);
        if (end < 0)
            end = text.size();
        out += text.at(i).toUpper();
        if (end - i >= 2)
            out += text.mid(i + 1, end - i - 1).toLower();
        i = end;
    }
    return out;
}
