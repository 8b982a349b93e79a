/*
 * Rewrites Greek, Hebrew and Latin text through a list of from/to pairs applied in list order, and
 * filters text down to the characters a table names. An init method starts a table and fills it
 * through convertV_add; convertWord then makes one pass forward, convertWordMore repeats passes
 * until nothing changes, and toLatin goes from the to-side back. Where the patterns of a direction
 * are one character each, maps() condenses the pairs into hash tables on first use; otherwise the
 * Ordered methods do the replacing. Changing the pairs drops those tables. Without a table the
 * conversions return their text as it is.
 */
#include "transliteration/MyUnicodeConverter.h"

namespace {

struct CodePair {
    char16_t from;
    const char16_t* to;
};

// Every code point of U+0370..U+03FF and U+1F00..U+1FFF with a canonical
// decomposition, except U+0374, U+037E and U+1FBE, mapped one level deep.
const CodePair precomposedGreek[] = {
    {0x0385, u"\u00A8\u0301"},
    {0x0386, u"\u0391\u0301"},
    {0x0387, u"\u00B7"},
    {0x0388, u"\u0395\u0301"},
    {0x0389, u"\u0397\u0301"},
    {0x038A, u"\u0399\u0301"},
    {0x038C, u"\u039F\u0301"},
    {0x038E, u"\u03A5\u0301"},
    {0x038F, u"\u03A9\u0301"},
    {0x0390, u"\u03CA\u0301"},
    {0x03AA, u"\u0399\u0308"},
    {0x03AB, u"\u03A5\u0308"},
    {0x03AC, u"\u03B1\u0301"},
    {0x03AD, u"\u03B5\u0301"},
    {0x03AE, u"\u03B7\u0301"},
    {0x03AF, u"\u03B9\u0301"},
    {0x03B0, u"\u03CB\u0301"},
    {0x03CA, u"\u03B9\u0308"},
    {0x03CB, u"\u03C5\u0308"},
    {0x03CC, u"\u03BF\u0301"},
    {0x03CD, u"\u03C5\u0301"},
    {0x03CE, u"\u03C9\u0301"},
    {0x03D3, u"\u03D2\u0301"},
    {0x03D4, u"\u03D2\u0308"},
    {0x1F00, u"\u03B1\u0313"},
    {0x1F01, u"\u03B1\u0314"},
    {0x1F02, u"\u1F00\u0300"},
    {0x1F03, u"\u1F01\u0300"},
    {0x1F04, u"\u1F00\u0301"},
    {0x1F05, u"\u1F01\u0301"},
    {0x1F06, u"\u1F00\u0342"},
    {0x1F07, u"\u1F01\u0342"},
    {0x1F08, u"\u0391\u0313"},
    {0x1F09, u"\u0391\u0314"},
    {0x1F0A, u"\u1F08\u0300"},
    {0x1F0B, u"\u1F09\u0300"},
    {0x1F0C, u"\u1F08\u0301"},
    {0x1F0D, u"\u1F09\u0301"},
    {0x1F0E, u"\u1F08\u0342"},
    {0x1F0F, u"\u1F09\u0342"},
    {0x1F10, u"\u03B5\u0313"},
    {0x1F11, u"\u03B5\u0314"},
    {0x1F12, u"\u1F10\u0300"},
    {0x1F13, u"\u1F11\u0300"},
    {0x1F14, u"\u1F10\u0301"},
    {0x1F15, u"\u1F11\u0301"},
    {0x1F18, u"\u0395\u0313"},
    {0x1F19, u"\u0395\u0314"},
    {0x1F1A, u"\u1F18\u0300"},
    {0x1F1B, u"\u1F19\u0300"},
    {0x1F1C, u"\u1F18\u0301"},
    {0x1F1D, u"\u1F19\u0301"},
    {0x1F20, u"\u03B7\u0313"},
    {0x1F21, u"\u03B7\u0314"},
    {0x1F22, u"\u1F20\u0300"},
    {0x1F23, u"\u1F21\u0300"},
    {0x1F24, u"\u1F20\u0301"},
    {0x1F25, u"\u1F21\u0301"},
    {0x1F26, u"\u1F20\u0342"},
    {0x1F27, u"\u1F21\u0342"},
    {0x1F28, u"\u0397\u0313"},
    {0x1F29, u"\u0397\u0314"},
    {0x1F2A, u"\u1F28\u0300"},
    {0x1F2B, u"\u1F29\u0300"},
    {0x1F2C, u"\u1F28\u0301"},
    {0x1F2D, u"\u1F29\u0301"},
    {0x1F2E, u"\u1F28\u0342"},
    {0x1F2F, u"\u1F29\u0342"},
    {0x1F30, u"\u03B9\u0313"},
    {0x1F31, u"\u03B9\u0314"},
    {0x1F32, u"\u1F30\u0300"},
    {0x1F33, u"\u1F31\u0300"},
    {0x1F34, u"\u1F30\u0301"},
    {0x1F35, u"\u1F31\u0301"},
    {0x1F36, u"\u1F30\u0342"},
    {0x1F37, u"\u1F31\u0342"},
    {0x1F38, u"\u0399\u0313"},
    {0x1F39, u"\u0399\u0314"},
    {0x1F3A, u"\u1F38\u0300"},
    {0x1F3B, u"\u1F39\u0300"},
    {0x1F3C, u"\u1F38\u0301"},
    {0x1F3D, u"\u1F39\u0301"},
    {0x1F3E, u"\u1F38\u0342"},
    {0x1F3F, u"\u1F39\u0342"},
    {0x1F40, u"\u03BF\u0313"},
    {0x1F41, u"\u03BF\u0314"},
    {0x1F42, u"\u1F40\u0300"},
    {0x1F43, u"\u1F41\u0300"},
    {0x1F44, u"\u1F40\u0301"},
    {0x1F45, u"\u1F41\u0301"},
    {0x1F48, u"\u039F\u0313"},
    {0x1F49, u"\u039F\u0314"},
    {0x1F4A, u"\u1F48\u0300"},
    {0x1F4B, u"\u1F49\u0300"},
    {0x1F4C, u"\u1F48\u0301"},
    {0x1F4D, u"\u1F49\u0301"},
    {0x1F50, u"\u03C5\u0313"},
    {0x1F51, u"\u03C5\u0314"},
    {0x1F52, u"\u1F50\u0300"},
    {0x1F53, u"\u1F51\u0300"},
    {0x1F54, u"\u1F50\u0301"},
    {0x1F55, u"\u1F51\u0301"},
    {0x1F56, u"\u1F50\u0342"},
    {0x1F57, u"\u1F51\u0342"},
    {0x1F59, u"\u03A5\u0314"},
    {0x1F5B, u"\u1F59\u0300"},
    {0x1F5D, u"\u1F59\u0301"},
    {0x1F5F, u"\u1F59\u0342"},
    {0x1F60, u"\u03C9\u0313"},
    {0x1F61, u"\u03C9\u0314"},
    {0x1F62, u"\u1F60\u0300"},
    {0x1F63, u"\u1F61\u0300"},
    {0x1F64, u"\u1F60\u0301"},
    {0x1F65, u"\u1F61\u0301"},
    {0x1F66, u"\u1F60\u0342"},
    {0x1F67, u"\u1F61\u0342"},
    {0x1F68, u"\u03A9\u0313"},
    {0x1F69, u"\u03A9\u0314"},
    {0x1F6A, u"\u1F68\u0300"},
    {0x1F6B, u"\u1F69\u0300"},
    {0x1F6C, u"\u1F68\u0301"},
    {0x1F6D, u"\u1F69\u0301"},
    {0x1F6E, u"\u1F68\u0342"},
    {0x1F6F, u"\u1F69\u0342"},
    {0x1F70, u"\u03B1\u0300"},
    {0x1F71, u"\u03AC"},
    {0x1F72, u"\u03B5\u0300"},
    {0x1F73, u"\u03AD"},
    {0x1F74, u"\u03B7\u0300"},
    {0x1F75, u"\u03AE"},
    {0x1F76, u"\u03B9\u0300"},
    {0x1F77, u"\u03AF"},
    {0x1F78, u"\u03BF\u0300"},
    {0x1F79, u"\u03CC"},
    {0x1F7A, u"\u03C5\u0300"},
    {0x1F7B, u"\u03CD"},
    {0x1F7C, u"\u03C9\u0300"},
    {0x1F7D, u"\u03CE"},
    {0x1F80, u"\u1F00\u0345"},
    {0x1F81, u"\u1F01\u0345"},
    {0x1F82, u"\u1F02\u0345"},
    {0x1F83, u"\u1F03\u0345"},
    {0x1F84, u"\u1F04\u0345"},
    {0x1F85, u"\u1F05\u0345"},
    {0x1F86, u"\u1F06\u0345"},
    {0x1F87, u"\u1F07\u0345"},
    {0x1F88, u"\u1F08\u0345"},
    {0x1F89, u"\u1F09\u0345"},
    {0x1F8A, u"\u1F0A\u0345"},
    {0x1F8B, u"\u1F0B\u0345"},
    {0x1F8C, u"\u1F0C\u0345"},
    {0x1F8D, u"\u1F0D\u0345"},
    {0x1F8E, u"\u1F0E\u0345"},
    {0x1F8F, u"\u1F0F\u0345"},
    {0x1F90, u"\u1F20\u0345"},
    {0x1F91, u"\u1F21\u0345"},
    {0x1F92, u"\u1F22\u0345"},
    {0x1F93, u"\u1F23\u0345"},
    {0x1F94, u"\u1F24\u0345"},
    {0x1F95, u"\u1F25\u0345"},
    {0x1F96, u"\u1F26\u0345"},
    {0x1F97, u"\u1F27\u0345"},
    {0x1F98, u"\u1F28\u0345"},
    {0x1F99, u"\u1F29\u0345"},
    {0x1F9A, u"\u1F2A\u0345"},
    {0x1F9B, u"\u1F2B\u0345"},
    {0x1F9C, u"\u1F2C\u0345"},
    {0x1F9D, u"\u1F2D\u0345"},
    {0x1F9E, u"\u1F2E\u0345"},
    {0x1F9F, u"\u1F2F\u0345"},
    {0x1FA0, u"\u1F60\u0345"},
    {0x1FA1, u"\u1F61\u0345"},
    {0x1FA2, u"\u1F62\u0345"},
    {0x1FA3, u"\u1F63\u0345"},
    {0x1FA4, u"\u1F64\u0345"},
    {0x1FA5, u"\u1F65\u0345"},
    {0x1FA6, u"\u1F66\u0345"},
    {0x1FA7, u"\u1F67\u0345"},
    {0x1FA8, u"\u1F68\u0345"},
    {0x1FA9, u"\u1F69\u0345"},
    {0x1FAA, u"\u1F6A\u0345"},
    {0x1FAB, u"\u1F6B\u0345"},
    {0x1FAC, u"\u1F6C\u0345"},
    {0x1FAD, u"\u1F6D\u0345"},
    {0x1FAE, u"\u1F6E\u0345"},
    {0x1FAF, u"\u1F6F\u0345"},
    {0x1FB0, u"\u03B1\u0306"},
    {0x1FB1, u"\u03B1\u0304"},
    {0x1FB2, u"\u1F70\u0345"},
    {0x1FB3, u"\u03B1\u0345"},
    {0x1FB4, u"\u03AC\u0345"},
    {0x1FB6, u"\u03B1\u0342"},
    {0x1FB7, u"\u1FB6\u0345"},
    {0x1FB8, u"\u0391\u0306"},
    {0x1FB9, u"\u0391\u0304"},
    {0x1FBA, u"\u0391\u0300"},
    {0x1FBB, u"\u0386"},
    {0x1FBC, u"\u0391\u0345"},
    {0x1FC1, u"\u00A8\u0342"},
    {0x1FC2, u"\u1F74\u0345"},
    {0x1FC3, u"\u03B7\u0345"},
    {0x1FC4, u"\u03AE\u0345"},
    {0x1FC6, u"\u03B7\u0342"},
    {0x1FC7, u"\u1FC6\u0345"},
    {0x1FC8, u"\u0395\u0300"},
    {0x1FC9, u"\u0388"},
    {0x1FCA, u"\u0397\u0300"},
    {0x1FCB, u"\u0389"},
    {0x1FCC, u"\u0397\u0345"},
    {0x1FCD, u"\u1FBF\u0300"},
    {0x1FCE, u"\u1FBF\u0301"},
    {0x1FCF, u"\u1FBF\u0342"},
    {0x1FD0, u"\u03B9\u0306"},
    {0x1FD1, u"\u03B9\u0304"},
    {0x1FD2, u"\u03CA\u0300"},
    {0x1FD3, u"\u0390"},
    {0x1FD6, u"\u03B9\u0342"},
    {0x1FD7, u"\u03CA\u0342"},
    {0x1FD8, u"\u0399\u0306"},
    {0x1FD9, u"\u0399\u0304"},
    {0x1FDA, u"\u0399\u0300"},
    {0x1FDB, u"\u038A"},
    {0x1FDD, u"\u1FFE\u0300"},
    {0x1FDE, u"\u1FFE\u0301"},
    {0x1FDF, u"\u1FFE\u0342"},
    {0x1FE0, u"\u03C5\u0306"},
    {0x1FE1, u"\u03C5\u0304"},
    {0x1FE2, u"\u03CB\u0300"},
    {0x1FE3, u"\u03B0"},
    {0x1FE4, u"\u03C1\u0313"},
    {0x1FE5, u"\u03C1\u0314"},
    {0x1FE6, u"\u03C5\u0342"},
    {0x1FE7, u"\u03CB\u0342"},
    {0x1FE8, u"\u03A5\u0306"},
    {0x1FE9, u"\u03A5\u0304"},
    {0x1FEA, u"\u03A5\u0300"},
    {0x1FEB, u"\u038E"},
    {0x1FEC, u"\u03A1\u0314"},
    {0x1FED, u"\u00A8\u0300"},
    {0x1FEE, u"\u0385"},
    {0x1FEF, u"`"},
    {0x1FF2, u"\u1F7C\u0345"},
    {0x1FF3, u"\u03C9\u0345"},
    {0x1FF4, u"\u03CE\u0345"},
    {0x1FF6, u"\u03C9\u0342"},
    {0x1FF7, u"\u1FF6\u0345"},
    {0x1FF8, u"\u039F\u0300"},
    {0x1FF9, u"\u038C"},
    {0x1FFA, u"\u03A9\u0300"},
    {0x1FFB, u"\u038F"},
    {0x1FFC, u"\u03A9\u0345"},
    {0x1FFD, u"\u00B4"},
};

// Every code point of U+FB1D..U+FB4F with a decomposition, except U+FB29:
// the canonical mapping, or the compatibility one without its tag.
const CodePair presentationHebrew[] = {
    {0xFB1D, u"\u05D9\u05B4"},
    {0xFB1F, u"\u05F2\u05B7"},
    {0xFB20, u"\u05E2"},
    {0xFB21, u"\u05D0"},
    {0xFB22, u"\u05D3"},
    {0xFB23, u"\u05D4"},
    {0xFB24, u"\u05DB"},
    {0xFB25, u"\u05DC"},
    {0xFB26, u"\u05DD"},
    {0xFB27, u"\u05E8"},
    {0xFB28, u"\u05EA"},
    {0xFB2A, u"\u05E9\u05C1"},
    {0xFB2B, u"\u05E9\u05C2"},
    {0xFB2C, u"\uFB49\u05C1"},
    {0xFB2D, u"\uFB49\u05C2"},
    {0xFB2E, u"\u05D0\u05B7"},
    {0xFB2F, u"\u05D0\u05B8"},
    {0xFB30, u"\u05D0\u05BC"},
    {0xFB31, u"\u05D1\u05BC"},
    {0xFB32, u"\u05D2\u05BC"},
    {0xFB33, u"\u05D3\u05BC"},
    {0xFB34, u"\u05D4\u05BC"},
    {0xFB35, u"\u05D5\u05BC"},
    {0xFB36, u"\u05D6\u05BC"},
    {0xFB38, u"\u05D8\u05BC"},
    {0xFB39, u"\u05D9\u05BC"},
    {0xFB3A, u"\u05DA\u05BC"},
    {0xFB3B, u"\u05DB\u05BC"},
    {0xFB3C, u"\u05DC\u05BC"},
    {0xFB3E, u"\u05DE\u05BC"},
    {0xFB40, u"\u05E0\u05BC"},
    {0xFB41, u"\u05E1\u05BC"},
    {0xFB43, u"\u05E3\u05BC"},
    {0xFB44, u"\u05E4\u05BC"},
    {0xFB46, u"\u05E6\u05BC"},
    {0xFB47, u"\u05E7\u05BC"},
    {0xFB48, u"\u05E8\u05BC"},
    {0xFB49, u"\u05E9\u05BC"},
    {0xFB4A, u"\u05EA\u05BC"},
    {0xFB4B, u"\u05D5\u05B9"},
    {0xFB4C, u"\u05D1\u05BF"},
    {0xFB4D, u"\u05DB\u05BF"},
    {0xFB4E, u"\u05E4\u05BF"},
    {0xFB4F, u"\u05D0\u05DC"},
};

QString text16(const char16_t* s)
{
    return QString::fromUtf16(s);
}

QString one(char16_t c)
{
    return QString(QChar(c));
}

} // namespace

// Everything maps() derives from the pairs. The single flags say whether each pattern on the
// from-side or the to-side is one character long; only then are the maps of that direction filled.
struct MyUnicodeConverter::Maps {
    bool forwardSingle = false;
    bool backwardSingle = false;
    // One whole pass over the pairs, worked out per starting character; characters without an
    // entry stay as they are.
    QHash<char16_t, QString> once;
    // The same after repeated passes, when another one would change nothing more.
    QHash<char16_t, QString> more;
    QHash<char16_t, QString> back;
    // Indexed by UTF-16 code unit, so 65536 bits cover each possible QChar.
    std::bitset<65536> keep;
};

// Maps is complete from here on, which the destructor and the moves need because they may delete
// one.
MyUnicodeConverter::MyUnicodeConverter() = default;
MyUnicodeConverter::~MyUnicodeConverter() noexcept = default;
MyUnicodeConverter::MyUnicodeConverter(MyUnicodeConverter&&) noexcept = default;
MyUnicodeConverter& MyUnicodeConverter::operator=(MyUnicodeConverter&&) noexcept = default;

const QString& MyUnicodeConverter::separators1()
{
    static const QString s = QStringLiteral(" ,.;/\\+%=|$#&@*\r\n\t\u00A0");
    return s;
}

const QString& MyUnicodeConverter::separators2()
{
    static const QString s = QStringLiteral("-\u2014\u2013\u00AD:?!'\"\u201E\u201D\u201C\u2026()[]<>{}\u00BB\u00AB");
    return s;
}

// Order matters: a pair acts on what the pairs before it have left, so a longer pattern must be
// added before a shorter one it begins with. The first call starts a table if there is none.
void MyUnicodeConverter::convertV_add(const QString& from, const QString& to)
{
    if (!m_pairs)
        m_pairs.emplace();
    m_pairs->append(Pair{from, to});
    m_toText += to;
    m_toText += QLatin1Char('\t');
    // The derived maps no longer fit the pairs; maps() rebuilds them at the next use.
    m_maps.reset();
}

// Empties the pair list, so an init method replaces the pairs of an earlier one instead of adding
// to them.
void MyUnicodeConverter::startTable()
{
    m_pairs.emplace();
    m_maps.reset();
}

// Applies pair after pair to the whole text. from and to choose the side to look for and the side
// to put in, so the same list serves both directions: 0, 1 forward and 1, 0 back. With the Hebrew
// presentation table U+FB2C first becomes U+FB49 U+05C1, and the later pair for U+FB49 then gives
// U+05E9 U+05BC U+05C1 in the same run.
QString MyUnicodeConverter::replaceAll(const QString& text, const QList<Pair>& pairs, int from, int to)
{
    QString s = text;
    for (const Pair& p : pairs) {
        // An empty pattern matches nowhere (the keep-lists have empty from-sides).
        if (!p[from].isEmpty())
            s.replace(p[from], p[to]);
    }
    return s;
}

QString MyUnicodeConverter::convertWordOrdered(const QString& text) const
{
    if (text.isNull() || !m_pairs)
        return text;
    return replaceAll(text, *m_pairs, 0, 1);
}

// Repeats whole passes until one changes nothing. The table has to settle: a pair such as a to aa
// would grow the text without end. Null text passes through, as the first pass returns it
// unchanged.
QString MyUnicodeConverter::convertWordMoreOrdered(const QString& text) const
{
    QString s = text;
    for (;;) {
        QString next = convertWordOrdered(s);
        if (next == s)
            return next;
        s = next;
    }
}

QString MyUnicodeConverter::toLatinOrdered(const QString& text) const
{
    if (text.isNull() || !m_pairs)
        return text;
    return replaceAll(text, *m_pairs, 1, 0);
}

namespace {

// With one-character patterns a table acts on each character alone, so its
// effect on any text is the concatenation of its effect on each character.
// This walks the pairs from index `start` on for one character.
QString expandChar(char16_t c, int start, const QList<MyUnicodeConverter::Pair>& pairs,
                   const QHash<char16_t, QList<int>>& byPattern, int pat, int rep)
{
    // The index lists are ascending, so the first index not below start is the next pair that
    // would meet this character in an ordered run.
    const auto it = byPattern.constFind(c);
    if (it != byPattern.cend()) {
        for (int j : *it) {
            if (j < start)
                continue;
            QString out;
            // The replacement goes on from the following pair, which also bounds the recursion by
            // the number of pairs. U+0390 becomes U+03CA U+0301; the pair for U+03CA stands
            // further down, so the result is U+03B9 U+0308 U+0301. An empty replacement gives an
            // empty result and so deletes the character.
            for (QChar d : pairs[j][rep])
                out += expandChar(d.unicode(), j + 1, pairs, byPattern, pat, rep);
            return out;
        }
    }
    return one(c);
}

QString applyMap(const QString& text, const QHash<char16_t, QString>& map)
{
    if (text.isNull())
        return text;
    // Looks for the first mapped character; text without one is returned as it is, sharing its
    // data instead of being built anew.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && !map.contains(text[i].unicode()))
        ++i;
    if (i == n)
        return text;
    QString out;
    out.reserve(n + n / 2 + 4);
    out.append(text.constData(), i);
    for (; i < n; ++i) {
        const auto it = map.constFind(text[i].unicode());
        if (it == map.cend())
            out.append(text[i]);
        else
            out.append(*it);
    }
    return out;
}

QHash<char16_t, QString> singleCharMap(const QList<MyUnicodeConverter::Pair>& pairs, int pat, int rep)
{
    QHash<char16_t, QList<int>> byPattern;
    // Rising j keeps each list ascending, which expandChar relies on. Reading the first character
    // needs a non-empty pattern, which allSingle has established before this is called.
    for (int j = 0; j < pairs.size(); ++j)
        byPattern[pairs[j][pat][0].unicode()].append(j);
    QHash<char16_t, QString> map;
    for (auto it = byPattern.cbegin(); it != byPattern.cend(); ++it)
        map.insert(it.key(), expandChar(it.key(), 0, pairs, byPattern, pat, rep));
    return map;
}

// An empty side has size 0 and fails too, so the keep-list tables with empty from-sides go through
// the ordered replacement when converting forward.
bool allSingle(const QList<MyUnicodeConverter::Pair>& pairs, int side)
{
    for (const auto& p : pairs)
        if (p[side].size() != 1)
            return false;
    return true;
}

} // namespace

// Builds the derived tables on first use and keeps them. The reference is good until convertV_add
// or startTable drops them, so callers use it at once and do not store it.
const MyUnicodeConverter::Maps& MyUnicodeConverter::maps() const
{
    if (m_maps)
        return *m_maps;
    auto m = std::make_unique<Maps>();
    // Filled even without a table, so removeCharsNotIn2 then still keeps the separators.
    for (const QString* s : {&m_toText, &separators1(), &separators2()})
        for (QChar c : *s)
            m->keep.set(c.unicode());
    if (m_pairs) {
        m->forwardSingle = allSingle(*m_pairs, 0);
        m->backwardSingle = allSingle(*m_pairs, 1);
        if (m->forwardSingle) {
            m->once = singleCharMap(*m_pairs, 0, 1);
            // Works out the settled form of each character ahead of time. In the Greek table
            // U+1F82 gives U+1F02 U+0345, then U+1F00 U+0300 U+0345, then U+03B1 U+0313 U+0300
            // U+0345, and one more pass changes nothing.
            for (auto it = m->once.cbegin(); it != m->once.cend(); ++it) {
                QString s = it.value();
                for (;;) {
                    QString next = applyMap(s, m->once);
                    if (next == s)
                        break;
                    s = next;
                }
                m->more.insert(it.key(), s);
            }
        }
        if (m->backwardSingle)
            m->back = singleCharMap(*m_pairs, 1, 0);
    }
    m_maps = std::move(m);
    return *m_maps;
}

QString MyUnicodeConverter::convertWord(const QString& text) const
{
    if (text.isNull() || !m_pairs)
        return text;
    const Maps& m = maps();
    // The map costs one lookup per character instead of one search of the text per pair, and gives
    // the same text.
    return m.forwardSingle ? applyMap(text, m.once) : convertWordOrdered(text);
}

QString MyUnicodeConverter::convertWordMore(const QString& text) const
{
    if (text.isNull() || !m_pairs)
        return text;
    const Maps& m = maps();
    return m.forwardSingle ? applyMap(text, m.more) : convertWordMoreOrdered(text);
}

// Takes the ordered way where a to-side has more than one character, as in the Hebrew
// transliteration table. With a keep-list table it deletes the listed characters, because their
// from-side is empty.
QString MyUnicodeConverter::toLatin(const QString& text) const
{
    if (text.isNull() || !m_pairs)
        return text;
    const Maps& m = maps();
    return m.backwardSingle ? applyMap(text, m.back) : toLatinOrdered(text);
}

// Keeps the characters of the to-sides and the separators and drops the rest. The from-sides do
// not count, so a character that is only looked for is dropped as well.
QString MyUnicodeConverter::removeCharsNotIn2(const QString& text) const
{
    if (text.isNull())
        return text;
    const Maps& m = maps();
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (m.keep.test(c.unicode()))
            out.append(c);
    return out;
}

// Fills Latin as the from-side and Hebrew as the to-side, so transliterating Hebrew is toLatin.
// Several Hebrew texts share a Latin one: both U+05DE and U+05DD give m, while forward m gives
// U+05DE, the first of the two.
void MyUnicodeConverter::hebrewTransliteration_init()
{
    startTable();
    struct Row {
        const char16_t* latin;
        const char16_t* hebrew;
    };
    // Sequences before the single point or letter they start with.
    static const Row rows[] = {
        {u"\u0259", u"\u05B0"},       {u"\u0115", u"\u05B1"},       {u"\u0103", u"\u05B2"},
        {u"\u014F", u"\u05B3"},       {u"\u00EE", u"\u05B4\u05D9"}, {u"i", u"\u05B4"},
        {u"\u00EA", u"\u05B5\u05D9"}, {u"\u0113", u"\u05B5"},       {u"\u1EC7", u"\u05B6\u05D9"},
        {u"e", u"\u05B6"},            {u"a", u"\u05B7"},            {u"\u0101", u"\u05B8"},
        {u"\u00F4", u"\u05B9\u05D5"}, {u"\u00F4", u"\u05D5\u05B9"}, {u"\u014D", u"\u05B9"},
        {u"u", u"\u05BB"},            {u"\u00FB", u"\u05D5\u05BC"}, {u"'", u"\u05D0"},
        {u"b", u"\u05D1\u05BC"},      {u"\u1E07", u"\u05D1"},       {u"g", u"\u05D2\u05BC"},
        {u"\u1E21", u"\u05D2"},       {u"d", u"\u05D3\u05BC"},      {u"\u1E0F", u"\u05D3"},
        {u"h", u"\u05D4"},            {u"w", u"\u05D5"},            {u"z", u"\u05D6"},
        {u"\u1E25", u"\u05D7"},       {u"\u1E6D", u"\u05D8"},       {u"y", u"\u05D9"},
        {u"k", u"\u05DB\u05BC"},      {u"\u1E35", u"\u05DB"},       {u"k", u"\u05DA\u05BC"},
        {u"\u1E35", u"\u05DA"},       {u"l", u"\u05DC"},            {u"m", u"\u05DE"},
        {u"m", u"\u05DD"},            {u"n", u"\u05E0"},            {u"n", u"\u05DF"},
        {u"s", u"\u05E1"},            {u"\u02BF", u"\u05E2"},       {u"p", u"\u05E4\u05BC"},
        {u"p\u0304", u"\u05E4"},      {u"p", u"\u05E3\u05BC"},      {u"p\u0304", u"\u05E3"},
        {u"\u1E63", u"\u05E6"},       {u"\u1E63", u"\u05E5"},       {u"q", u"\u05E7"},
        {u"r", u"\u05E8"},            {u"\u015B", u"\u05E9\u05C2"}, {u"\u0161", u"\u05E9\u05C1"},
        {u"\u0161", u"\u05E9"},       {u"t", u"\u05EA\u05BC"},      {u"\u1E6F", u"\u05EA"},
    };
    // The row order becomes the pair order. U+05D1 U+05BC gives b because its row stands before
    // the one for U+05D1 alone, which would otherwise leave the U+05BC behind it unmatched.
    for (const Row& r : rows)
        convertV_add(text16(r.latin), text16(r.hebrew));
}

void MyUnicodeConverter::doubleCharHebrewToSimpleCharHebrew_init(bool fold)
{
    startTable();
    for (const CodePair& p : presentationHebrew)
        convertV_add(one(p.from), text16(p.to));
    // Added last, so that letters and points freed by the split are folded in the same pass:
    // U+FB3A gives U+05DA U+05BC and then U+05DB U+05BC. The pairs turn three compound points into
    // plain ones and five final letters into their normal forms.
    if (fold) {
        static const char16_t folds[][2] = {
            {0x05B1, 0x05B6}, {0x05B2, 0x05B7}, {0x05B3, 0x05B8}, {0x05DA, 0x05DB},
            {0x05DD, 0x05DE}, {0x05DF, 0x05E0}, {0x05E3, 0x05E4}, {0x05E5, 0x05E6},
        };
        for (const auto& f : folds)
            convertV_add(one(f[0]), one(f[1]));
    }
}

// Both sides are single characters, so either direction runs on the maps. j stands for the final
// sigma, which has no capital, so there is no J; v and V have no pair and stay unchanged.
void MyUnicodeConverter::baseLatinToBaseGreek_init()
{
    startTable();
    static const char small[] = "abcdefghijklmnopqrstuwxyz";
    static const char16_t smallGreek[] = u"αβχδεφγηιςκλμνοπθρστυωξψζ";
    static const char capital[] = "ABCDEFGHIKLMNOPQRSTUWXYZ";
    static const char16_t capitalGreek[] = u"ΑΒΧΔΕΦΓΗΙΚΛΜΝΟΠΘΡΣΤΥΩΞΨΖ";
    // The strings are matched by position and must stay equally long; the loop stops at the end of
    // the Latin one.
    for (int i = 0; small[i]; ++i)
        convertV_add(QString(QLatin1Char(small[i])), one(smallGreek[i]));
    for (int i = 0; capital[i]; ++i)
        convertV_add(QString(QLatin1Char(capital[i])), one(capitalGreek[i]));
}

// Splits one level per pair, and many base forms stand before the forms built on them. convertWord
// therefore turns U+1F02 into U+1F00 U+0300 only; convertWordMore goes on to U+03B1 U+0313 U+0300.
void MyUnicodeConverter::doubleCharGreekToSimpleCharGreek_init()
{
    startTable();
    for (const CodePair& p : precomposedGreek)
        convertV_add(one(p.from), text16(p.to));
}

// A keep-list: the empty from-sides make forward conversion leave text as it is, while the
// to-sides tell removeCharsNotIn2 what to keep. Here these are the letters with their final forms
// and seven vowel points.
void MyUnicodeConverter::removeHebrewSearch_init()
{
    startTable();
    for (char16_t c = 0x05D0; c <= 0x05EA; ++c)
        convertV_add(QString(), one(c));
    // The compound points U+05B1 to U+05B3 are not listed; the fold of
    // doubleCharHebrewToSimpleCharHebrew_init maps them to U+05B6 to U+05B8, which are.
    for (char16_t c : {0x05B4, 0x05B5, 0x05B6, 0x05B7, 0x05B8, 0x05B9, 0x05BB})
        convertV_add(QString(), one(c));
}

// The narrower keep-list adds letters only, so it brings in no vowel points to keep.
void MyUnicodeConverter::removeWithoutAccentHebrewSearch_init()
{
    startTable();
    for (char16_t c = 0x05D0; c <= 0x05EA; ++c)
        convertV_add(QString(), one(c));
}
