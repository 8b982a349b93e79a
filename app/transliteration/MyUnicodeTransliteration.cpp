/*
 * Turns pointed Hebrew and Greek into Latin letters, with a second result in Hungarian spelling.
 * An initialiser must load both converters first; a text is then trimmed, split into words,
 * converted word by word and joined again. In each word preConverter first breaks up compound
 * characters, and charConverter, run backwards, later yields the Latin letters. Hebrew does its
 * work before that last step, on units of a letter with its points that are split for doubling and
 * merged again. Greek does it afterwards, with a replacement table for the manner wanted.
 */
#include "transliteration/MyUnicodeTransliteration.h"

#include <QList>

#include <algorithm>

namespace {

constexpr char16_t sheva = 0x05B0;
constexpr char16_t patah = 0x05B7;
constexpr char16_t dagesh = 0x05BC;
constexpr char16_t meteg = 0x05BD;
constexpr char16_t maqaf = 0x05BE;
constexpr char16_t shinDot = 0x05C1;
constexpr char16_t sinDot = 0x05C2;
constexpr char16_t ole = 0x05AB;
constexpr char16_t vav = 0x05D5;
constexpr char16_t he = 0x05D4;
constexpr char16_t het = 0x05D7;
constexpr char16_t tsadi = 0x05E6;

bool isHebrewLetter(QChar c)
{
    return c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA;
}

QString chars(std::initializer_list<char16_t> cs)
{
    QString s;
    for (char16_t c : cs)
        s += QChar(c);
    return s;
}

// Leading and trailing blanks and control characters go.
QString trimmed(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b].unicode() <= 0x20)
        ++b;
    while (e > b && text[e - 1].unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

// Every separator splits, so two in a row leave an empty word between them.
QStringList splitWords(const QString& text, const QString& separators)
{
    QStringList words;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (separators.contains(text[i])) {
            words << text.mid(start, i - start);
            start = i + 1;
        }
    }
    // The rest after the last separator is added even when empty, so an empty text gives one empty
    // word and the list always has an entry.
    words << text.mid(start);
    return words;
}

// A piece of a Hebrew word that is converted in one go. maqaf asks for a hyphen after it; doubling
// marks a unit put in for a dagesh, whose sheva is taken out again before conversion.
struct Unit {
    QString text;
    bool maqaf = false;
    bool doubling = false;
};

} // namespace

MyUnicodeTransliteration::MyUnicodeTransliteration()
{
    for (char16_t c = 0x05D0; c <= 0x05EA; ++c)
        heberMassalhangzok += QChar(c);
    hosszuHeberMaganhangzok = chars({0x05B3, 0x05B5, 0x05B8, 0x05B9});
    // Sheva stands in neither vowel string, so a bgdkft letter with a dagesh is not doubled after
    // a sheva. The class strings also serve as the filter for words: a point found in none of them
    // is dropped.
    rovidHeberMaganhangzok = chars({0x05B1, 0x05B2, 0x05B4, 0x05B6, 0x05B7, 0x05BB});
    bgdkft = chars({0x05D1, 0x05D2, 0x05D3, 0x05DB, 0x05E4, 0x05EA});
    heberAtirasEgyeb = chars({sheva, dagesh, meteg, maqaf, shinDot, sinDot, ole});
}

void MyUnicodeTransliteration::hebrewToHungarianTransliteration_init()
{
    preConverter.doubleCharHebrewToSimpleCharHebrew_init(false);
    charConverter.hebrewTransliteration_init();
}

QString MyUnicodeTransliteration::hebrewToLatinTransliteration(const QString& text) const
{
    QStringList out;
    // Blanks in a row survive as empty words, while a tab between words comes out as a blank.
    for (const QString& word : splitWords(trimmed(text), QStringLiteral(" \t")))
        out << hebrewToLatinWordTransliteration(word);
    return out.join(QLatin1Char(' '));
}

QString MyUnicodeTransliteration::hebrewToHungarianTransliteration(const QString& text) const
{
    QString s = hebrewToLatinTransliteration(text);
    // No letter on the right also occurs on the left, so the order of these pairs is free; a new
    // pair that breaks this would make it count.
    static const char16_t replacements[][2] = {
        {0x00EE, 0x00ED}, {0x0113, 0x00E9}, {0x0101, 0x00E1}, {0x014D, 0x00F3},
        {0x00FB, 0x00FA}, {u'w', u'v'},     {u'y', u'j'},     {0x1E63, u'c'},
    };
    for (const auto& r : replacements)
        s.replace(QChar(r[0]), QChar(r[1]));
    return s;
}

QString MyUnicodeTransliteration::hebrewToLatinWordTransliteration(const QString& word) const
{
    // Presentation forms become letters with points; then only the letters
    // and points the transliteration knows remain.
    const QString decomposed = preConverter.convertWordMore(word);
    QString filtered;
    for (QChar c : decomposed) {
        if (heberMassalhangzok.contains(c) || rovidHeberMaganhangzok.contains(c)
            || hosszuHeberMaganhangzok.contains(c) || heberAtirasEgyeb.contains(c))
            filtered += c;
    }

    // Units: as a rule a letter with the points that follow it.
    QList<Unit> units;
    QString cur;
    bool afterMeteg = false;
    for (QChar ch : filtered) {
        const char16_t c = ch.unicode();
        if (isHebrewLetter(ch)) {
            if (!cur.isEmpty())
                units.append(Unit{cur});
            cur = ch;
        } else if (c == maqaf || c == meteg) {
            // Both marks close the unit, but only a maqaf leaves a flag for the hyphen. A point
            // that follows then finds cur empty, without a letter.
            if (!cur.isEmpty())
                units.append(Unit{cur, c == maqaf});
            cur.clear();
        } else if (c != ole) {
            cur += ch;
            // A vowel written after a meteg belongs to the letter before it.
            if (afterMeteg && c >= 0x05B0 && c <= 0x05BC && !units.isEmpty()) {
                // With bet, meteg, qamats the meteg has already stored bet as a unit, so the
                // qamats goes back to it and gives bet, qamats.
                units.last().text += cur;
                cur.clear();
            }
        }
        afterMeteg = c == meteg;
    }
    if (!cur.isEmpty())
        units.append(Unit{cur});

    // A dagesh doubles its consonant: a unit of the consonant and a sheva is
    // put before it.
    const QString vavDagesh = chars({vav, dagesh});
    // Starts at 1, so a dagesh in the first unit of a word never doubles.
    for (qsizetype i = 1; i < units.size();) {
        // A copy, because the unit's own text may change below; a is a reference into the list and
        // must not be read after the insert.
        const QString b = units[i].text;
        const QString& a = units[i - 1].text;
        const qsizetype n = b.indexOf(QChar(dagesh));
        if (n <= 0) {
            ++i;
            continue;
        }
        // The consonant stands right before the dagesh or, with a shin or sin dot between them,
        // one place further back. The dot is kept in d so that the inserted unit carries it too.
        qsizetype cpos = n - 1;
        QString d;
        if (n >= 2 && (b[cpos].unicode() == shinDot || b[cpos].unicode() == sinDot)) {
            d = b[cpos];
            --cpos;
        }
        const QChar c = b[cpos];
        const QChar x = cpos > 0 ? b[cpos - 1] : (a.isEmpty() ? QChar() : a.back());
        bool doubled = false;
        bool stays = false;
        // Vav with a dagesh and nothing else is a vowel, not a doubled consonant.
        if (b == vavDagesh) {
            doubled = false;
        } else if (c.unicode() == vav) {
            // A vav with further points doubles unless a bare letter comes right before it.
            doubled = !isHebrewLetter(x);
        } else if (std::any_of(b.cbegin(), b.cend(), [&](QChar ch) { return bgdkft.contains(ch); })) {
            // In these six letters a dagesh can also mark just the hard sound, so doubling needs a
            // short vowel before it, and the dagesh stays in both units.
            doubled = rovidHeberMaganhangzok.contains(x);
            stays = true;
        } else {
            doubled = true;
        }
        if (!doubled) {
            ++i;
            continue;
        }
        if (!stays)
            units[i].text.remove(QChar(dagesh));
        Unit inserted;
        // Example: shin, shin dot, patah; bet, dagesh, qamats; tav. For the second unit x is
        // patah, so bet, dagesh, sheva goes in before it.
        inserted.text = QString(c) + d + (stays ? QString(QChar(dagesh)) : QString()) + QChar(sheva);
        inserted.doubling = true;
        units.insert(i, inserted);
        // Steps over the new unit and its source. Meeting the new bet again would find the same
        // patah before it and insert without end.
        i += 2;
    }

    // A bare consonant joins the unit before it, unless a maqaf parts them.
    for (qsizetype i = 0; i < units.size();) {
        // Dagesh and dots do not count, so a vav with dagesh is bare too. In the example tav joins
        // bet, dagesh, qamats. After a merge i stays, as the next unit has moved into its place.
        if (i > 0 && !units[i - 1].maqaf) {
            QString bare = units[i].text;
            bare.remove(QChar(dagesh));
            bare.remove(QChar(shinDot));
            bare.remove(QChar(sinDot));
            if (bare.size() == 1) {
                Unit& before = units[i - 1];
                before.text += units[i].text;
                before.maqaf = before.maqaf || units[i].maqaf;
                // A doubled consonant without a vowel merges into the unit inserted before it; the
                // flag must survive so that the sheva between the two is still removed.
                before.doubling = before.doubling || units[i].doubling;
                units.removeAt(i);
                continue;
            }
        }
        ++i;
    }

    QString result;
    for (qsizetype i = 0; i < units.size(); ++i) {
        QString t = units[i].text;
        if (units[i].doubling)
            t.remove(QChar(sheva));
        if (i == units.size() - 1) {
            // A furtive patah is read before its letter.
            for (char16_t letter : {tsadi, he, het}) {
                // At the end of the word het, patah becomes patah, het, so the vowel is also
                // written first in Latin.
                const QString lp = chars({letter, patah});
                if (t.endsWith(lp))
                    t.replace(lp, chars({patah, letter}));
            }
            // A sheva that closes the word is silent and is not converted.
            if (t.endsWith(QChar(sheva)))
                t.remove(QChar(sheva));
        }
        const QString latin = charConverter.toLatin(t);
        result += latin;
        if (units[i].maqaf && !latin.isEmpty())
            result += QLatin1Char('-');
    }
    return result;
}

void MyUnicodeTransliteration::greekToLatinTransliteration_init()
{
    preConverter.doubleCharGreekToSimpleCharGreek_init();
    charConverter.baseLatinToBaseGreek_init();
}

QString MyUnicodeTransliteration::greekToLatinTransliteration(const QString& text) const
{
    QStringList out;
    for (const QString& word : splitWords(trimmed(text), QStringLiteral(" ")))
        out << greekToLatinWordTransliteration(word);
    return out.join(QLatin1Char(' '));
}

QString MyUnicodeTransliteration::greekToHungarianTransliteration(const QString& text) const
{
    // Unlike the Hebrew pair, this does not rework the Latin result: each manner has its own table
    // in greekWord.
    QStringList out;
    for (const QString& word : splitWords(trimmed(text), QStringLiteral(" ")))
        out << greekToHungarianWordTransliteration(word);
    return out.join(QLatin1Char(' '));
}

QString MyUnicodeTransliteration::greekToLatinWordTransliteration(const QString& word) const
{
    return greekWord(word, false);
}

QString MyUnicodeTransliteration::greekToHungarianWordTransliteration(const QString& word) const
{
    return greekWord(word, true);
}

QString MyUnicodeTransliteration::greekWord(const QString& word, bool hungarian) const
{
    // Words holding either marker pass through unchanged, case included.
    if (word.contains(QLatin1String("VAR1")) || word.contains(QLatin1String("VAR2")))
        return word;
    const QString decomposed = preConverter.convertWordMore(word);
    // The filter must run while the text is still Greek, since it keeps what the to-text holds.
    // Lower case lets the tables list small letters only; the capital returns at the end.
    QString s = charConverter.toLatin(charConverter.removeCharsNotIn2(decomposed)).toLower();

    // The order matters: eta before chi, final sigma before every s becomes
    // sz, the diphthongs after upsilon became ü.
    static const char16_t* const latin[][2] = {
        {u"h", u"ē"}, {u"c", u"kh"}, {u"f", u"ph"}, {u"j", u"s"}, {u"q", u"th"}, {u"w", u"ō"}, {u"y", u"ps"},
    };
    // z must also come before s, or the z of a new sz would turn into dz, and s before y, or psz
    // would become pszz. Example: qalassa, thalassa, thalaszsza, thalassza.
    static const char16_t* const hungarianSteps[][2] = {
        {u"h", u"é"},   {u"c", u"kh"},   {u"j", u"s"},    {u"q", u"th"}, {u"u", u"ü"},
        {u"w", u"ó"},   {u"z", u"dz"},   {u"s", u"sz"},   {u"y", u"psz"}, {u"aü", u"au"},
        {u"eü", u"eu"}, {u"éü", u"éu"}, {u"oü", u"u"},  {u"f", u"ph"}, {u"szsz", u"ssz"},
    };
    if (hungarian) {
        for (const auto& r : hungarianSteps)
            s.replace(QString::fromUtf16(r[0]), QString::fromUtf16(r[1]));
    } else {
        for (const auto& r : latin)
            s.replace(QString::fromUtf16(r[0]), QString::fromUtf16(r[1]));
    }

    const QChar rough1(0x2018);
    const QChar rough2(0x0314);
    if (decomposed.contains(rough1) || decomposed.contains(rough2)) {
        auto isRho = [](QChar c) { return c.unicode() == 0x03C1 || c.unicode() == 0x03A1; };
        const bool rhoFirst = !decomposed.isEmpty()
            && (isRho(decomposed[0])
                || (decomposed.size() > 1 && (decomposed[0] == rough1 || decomposed[0] == rough2)
                    && isRho(decomposed[1])));
        // Added before the capital is restored, so that a capitalised word begins with H.
        if (!rhoFirst)
            s.prepend(QLatin1Char('h'));
    }
    if (!decomposed.isEmpty() && decomposed[0].toUpper() == decomposed[0] && !s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}
