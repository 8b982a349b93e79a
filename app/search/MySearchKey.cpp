/*
 * Turns one query word into the regular expressions and the LIKE pattern that text words are
 * tested with. The constructor stores the word and its unaccented form but builds no pattern;
 * setPatterns must run once word and wordUnaccented are final, and matches, matchesUnaccented and
 * getSQLPattern depend on it. getConvertedString brings text into the upper-case comparison form,
 * so query word and text words have to pass through it with the same settings to meet. The
 * conversion tables are shared by all keys.
 */
#include "search/MySearchKey.h"

#include "search/MySearchParam.h"
#include "search/MySearching.h"

#include "transliteration/MyTransliterationUtil.h"
#include "transliteration/MyUnicodeConverter.h"
#include "transliteration/MyUnicodeTransliteration.h"
#include "util/MyCalcException.h"
#include "util/MyUtil.h"

namespace {

// Tests the Greek, Greek Extended and Hebrew blocks and the Hebrew presentation forms. All lie
// below U+10000, so looking at single UTF-16 units is enough.
bool holdsHebrewOrGreek(const QString& text)
{
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if ((c >= 0x0370 && c <= 0x03FF) || (c >= 0x0590 && c <= 0x05FF) || (c >= 0x1F00 && c <= 0x1FFF)
            || (c >= 0xFB1D && c <= 0xFB4F))
            return true;
    }
    return false;
}

/// The optional possessive ending of a whole-word pattern.
const QString& possessiveEnd()
{
    // The S is a capital because pattern is compared with upper-case forms. getSQLPattern removes
    // this exact text again, so both must go on using the one string.
    static const QString end = QStringLiteral("(?:['\u2019]S?)?");
    return end;
}

/// The converters and transliterators every key shares; prepared once.
struct Converters {
    MyUnicodeConverter preGreekConverter;
    MyUnicodeConverter removeGreekConverter;
    MyUnicodeConverter preHebrewConverter;
    MyUnicodeConverter removeHebrewConverter;
    MyUnicodeConverter removeHebrewWithoutAccentConverter;
    MyUnicodeTransliteration myHeberHungarianUnicodeKiejtes;
    MyUnicodeTransliteration myHeberLatinUnicodeKiejtes;
    MyUnicodeTransliteration myGorogHungarianUnicodeKiejtes;
    MyUnicodeTransliteration myGorogLatinUnicodeKiejtes;

    Converters()
    {
        preGreekConverter.doubleCharGreekToSimpleCharGreek_init();
        removeGreekConverter.baseLatinToBaseGreek_init();
        preHebrewConverter.doubleCharHebrewToSimpleCharHebrew_init(true);
        removeHebrewConverter.removeHebrewSearch_init();
        removeHebrewWithoutAccentConverter.removeWithoutAccentHebrewSearch_init();
        myHeberHungarianUnicodeKiejtes.hebrewToHungarianTransliteration_init();
        myHeberLatinUnicodeKiejtes.hebrewToHungarianTransliteration_init();
        myGorogHungarianUnicodeKiejtes.greekToLatinTransliteration_init();
        myGorogLatinUnicodeKiejtes.greekToLatinTransliteration_init();
    }
};

const Converters& converters()
{
    static const Converters shared;
    return shared;
}

bool isWildcardCharacter(QChar c)
{
    static const QString wildcards = QStringLiteral("*?+[].\\$^{,}");
    return wildcards.contains(c);
}

} // namespace

MySearchKey::MySearchKey(const QString& w) : word(w)
{
    converters(); // the first key prepares the shared tables
    wordUnaccented = MySearching::withoutAllAccents(w.toLower());
    hasWildcard = containsWildcard(w);
}

bool MySearchKey::containsWildcard(const QString& text)
{
    for (const QChar c : text)
        if (isWildcardCharacter(c))
            return true;
    return false;
}

bool MySearchKey::matches(const QString& text) const { return pattern.match(text).hasMatch(); }

bool MySearchKey::matchesUnaccented(const QString& text) const { return patternUnaccented.match(text).hasMatch(); }

// Copies the word character by character while inClass tells whether a bracket is open. K?NG
// becomes K.?NG, K*G becomes K.*G, and A.B becomes A\.B. An unclosed "[" is passed on as it is,
// and setPatterns then throws on the invalid expression.
QString MySearchKey::toRegularExpressionText(const QString& w)
{
    QString out;
    out.reserve(w.size() + 8);
    bool inClass = false;
    for (qsizetype i = 0; i < w.size(); ++i) {
        const QChar c = w.at(i);
        if (inClass) {
            // Inside a class the characters are literal up to its "]".
            if (c == u']' && !(i > 0 && w.at(i - 1) == u'['))
                inClass = false;
            else if (c == u'\\' || c == u'[')
                out += u'\\';
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case u'*':
        case u'?':
        case u'+':
            out += u'.';
            out += c;
            break;
        case u'[':
            inClass = true;
            out += c;
            if (i + 1 < w.size() && w.at(i + 1) == u'^') {
                out += u'^';
                ++i;
            }
            break;
        case u']':
        case u'^':
        case u'$':
            out += c;
            break;
        case u'.':
        case u'\\':
        case u'(':
        case u')':
        case u'{':
        case u'}':
        case u'|':
            out += u'\\';
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

// For KING, WORDEXACT gives pattern the form ^KING, the optional possessive ending and $, so
// KING'S matches and KINGS does not. WORDPORTION gives .*KING.* and any other type KING.*. A
// number key is built as exact whatever the type.
void MySearchKey::setPatterns(const QString& searchType)
{
    const bool exact = isStrongNumber || searchType == QLatin1String("WORDEXACT");
    const bool portion = !exact && searchType == QLatin1String("WORDPORTION");
    const auto build = [&](const QString& text, bool unaccented) {
        QString re = toRegularExpressionText(text);
        // A "$" typed at the end is kept by toRegularExpressionText and already closes the
        // pattern, so nothing is appended after it.
        const bool anchoredEnd = text.endsWith(u'$');
        if (exact) {
            // A whole word also stands with its possessive ending (king’s,
            // kings’), which the texts write on the word itself; a query that
            // holds an apostrophe already means that form alone.
            const bool possessive = !anchoredEnd && !unaccented && !isStrongNumber && !text.contains(u'\'')
                && !text.contains(u'\u2019');
            re = QLatin1Char('^') + re
                + (anchoredEnd ? QString()
                               : (unaccented ? QStringLiteral(".*")
                                             : (possessive ? possessiveEnd() + u'$' : QStringLiteral("$"))));
        }
        else
            re = (portion ? QStringLiteral(".*") : QString()) + re + (anchoredEnd ? QString() : QStringLiteral(".*"));
        if (unaccented)
            re = re.toLower();
        // Checked here because a malformed class from the query shows up only when the expression
        // is compiled; matching with it would just yield no hits.
        QRegularExpression compiled(re);
        if (!compiled.isValid())
            throw MyCalcException(MyUtil::fordit2(QStringLiteral("Invalid search pattern")) + QStringLiteral(": ") + word
                              + QStringLiteral(" (") + compiled.errorString() + QLatin1Char(')'));
        return compiled;
    };
    pattern = build(word, false);
    patternUnaccented = build(wordUnaccented, true);
}

// The order matters: the script is transliterated or folded first, then accents go if the
// parameters say so, and upper case comes last. Transliteration takes precedence over folding.
// isHebrew and isGreek come from the caller; the characters themselves are examined only in the
// last branch.
QString MySearchKey::getConvertedString(const MySearchParam& param, const QString& text, bool isHebrew,
                                        bool isGreek)
{
    const Converters& c = converters();
    QString s = text;
    if (param.isWhereTransliteration()) {
        if (isHebrew) {
            s = MyTransliterationUtil::getHebrewTransliterationType() == QLatin1String("HUNGARIAN")
                    ? c.myHeberHungarianUnicodeKiejtes.hebrewToHungarianTransliteration(s)
                    : c.myHeberLatinUnicodeKiejtes.hebrewToLatinTransliteration(s);
            // Runs after either transliteration, so a word with ə or without it, with q or with k,
            // gives the same form.
            s.remove(u'ə');
            s.replace(u'q', u'k');
            s.replace(u'Q', u'K');
        }
        if (isGreek)
            s = MyTransliterationUtil::getGreekTransliterationType() == QLatin1String("HUNGARIAN")
                    ? c.myGorogHungarianUnicodeKiejtes.greekToHungarianTransliteration(s)
                    : c.myGorogLatinUnicodeKiejtes.greekToLatinTransliteration(s);
    } else if (isGreek) {
        s = c.removeGreekConverter.removeCharsNotIn2(c.preGreekConverter.convertWordMore(s));
    } else if (isHebrew) {
        s = c.preHebrewConverter.convertWordMore(s);
        s = param.isWithoutAccents() ? c.removeHebrewWithoutAccentConverter.removeCharsNotIn2(s)
                                     : c.removeHebrewConverter.removeCharsNotIn2(s);
    } else if (param.isWithoutAccents() && holdsHebrewOrGreek(s)) {
        // A module of another language holds such words too (the headwords of
        // a Strong's dictionary): without accents their points and marks must
        // not count either, or only a query typed with every point finds them.
        s = MySearching::withoutAllAccents(s);
    }
    if (param.isWithoutAccents())
        s = MySearching::withoutAccents(s);
    return s.toUpper();
}

// Folds the text, drops the characters the table does not keep and asks whether anything but
// whitespace is left, so one kept character in a mixed word is enough.
bool MySearchKey::isHebrewWord(const QString& text)
{
    const Converters& c = converters();
    return !c.removeHebrewConverter.removeCharsNotIn2(c.preHebrewConverter.convertWordMore(text)).trimmed().isEmpty();
}

bool MySearchKey::isGreekWord(const QString& text)
{
    const Converters& c = converters();
    return !c.removeGreekConverter.removeCharsNotIn2(c.preGreekConverter.convertWordMore(text)).trimmed().isEmpty();
}

// Translates the expression into LIKE terms. For ^KING with the possessive ending and $ it drops
// the ending and the anchors and adds % on both sides, giving %KING%.
QString MySearchKey::getSQLPattern() const
{
    QString source = pattern.pattern();
    // LIKE has no optional group; the user databases match the word anywhere anyway.
    source.replace(possessiveEnd(), QString());
    QString out;
    out.reserve(source.size() + 4);
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        // An escaped character is taken as a pair before "." and the quantifiers are looked at, so
        // \. yields a plain dot and not %. The backslash itself stays only before %, _ and \.
        if (c == u'\\' && i + 1 < source.size()) {
            const QChar literal = source.at(++i);
            if (literal == u'%' || literal == u'_' || literal == u'\\')
                out += u'\\';
            out += literal;
        } else if (c == u'.') {
            out += u'%';
            if (i + 1 < source.size() && source.at(i + 1) == u'*')
                ++i;
        } else if (c == u'?') {
            out += u'%';
        } else if (c == u'+') {
            // The "." before it has already given %, so .+ becomes %_, at least one character.
            out += u'_';
        } else if (c == u'^' || c == u'$') {
            // anchors mean nothing to LIKE: the word may stand anywhere
        } else if (c == u'%' || c == u'_') {
            out += u'\\';
            out += c;
        } else {
            out += c;
        }
    }
    if (!out.startsWith(u'%'))
        out.prepend(u'%');
    // A closing \% is a literal percent sign, so it still needs the wildcard: 50% as an exact word
    // ends as %50\%%.
    if (!out.endsWith(u'%') || out.endsWith(QLatin1String("\\%")))
        out += u'%';
    return out;
}
