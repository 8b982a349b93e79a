/*
 * Compares romanised Hebrew and Greek with literal expectations. A case holds one input and two
 * outputs, Latin and Hungarian, so a row shows where the two spellings part. One object per
 * language is initialised on first use and then shared as a const reference, because the
 * conversions depend on the matching init method. The last test looks at an object without any
 * init call: its letter lists are filled, its converters have no pairs.
 */
#include "transliteration/MyUnicodeTransliteration.h"

#include <gtest/gtest.h>

namespace {

// Code units written as numbers show the order of the points, which matters here because shin is
// tested with its dot both before and after the dagesh.
QString u(std::initializer_list<char16_t> cs)
{
    QString s;
    for (char16_t c : cs)
        s += QChar(c);
    return s;
}

// The init call sits inside the initialiser because the object is const from then on. It prepares
// both the Latin and the Hungarian conversion.
const MyUnicodeTransliteration& hebrew()
{
    static const MyUnicodeTransliteration t = [] {
        MyUnicodeTransliteration x;
        x.hebrewToHungarianTransliteration_init();
        return x;
    }();
    return t;
}

// Prepared by the Greek init method alone, which serves both target spellings.
const MyUnicodeTransliteration& greek()
{
    static const MyUnicodeTransliteration t = [] {
        MyUnicodeTransliteration x;
        x.greekToLatinTransliteration_init();
        return x;
    }();
    return t;
}

// Both outputs are checked against the same input; what is the label printed on a failure.
struct Case {
    const char* what;
    QString in;
    QString latin;
    QString hungarian;
};

} // namespace

TEST(MyUnicodeTransliteration, Hebrew)
{
    // Shin, shin dot, qamats, lamed, vav, holam, final mem. The dot joins the shin, and vav with
    // holam becomes one ô, so seven characters give the five of šālôm.
    const QString shalom = u({0x05E9, 0x05C1, 0x05B8, 0x05DC, 0x05D5, 0x05B9, 0x05DD});
    // A dagesh in a bgdkft letter doubles it after a short vowel: patah, bet, dagesh give abb,
    // while after the long qamats a single b is left, as at the start of bereshit. He lies outside
    // that group and doubles even after qamats, giving lāhh. A sheva is written ə inside a word
    // but dropped at its end.
    const Case cases[] = {
        {"shalom", shalom, QStringLiteral("šālôm"), QStringLiteral("šálôm")},
        {"bereshit", u({0x05D1, 0x05BC, 0x05B0, 0x05E8, 0x05B5, 0x05D0, 0x05E9, 0x05C1, 0x05B4, 0x05D9, 0x05EA}),
         QStringLiteral("bərē'šîṯ"), QStringLiteral("bəré'šíṯ")},
        {"final sheva dropped", u({0x05DE, 0x05B6, 0x05DC, 0x05B6, 0x05DA, 0x05B0}), QStringLiteral("meleḵ"),
         QStringLiteral("meleḵ")},
        {"shureq, furtive patah", u({0x05E8, 0x05D5, 0x05BC, 0x05D7, 0x05B7}), QStringLiteral("rûaḥ"),
         QStringLiteral("rúaḥ")},
        {"doubled shin, dot after dagesh",
         u({0x05D4, 0x05B7, 0x05E9, 0x05BC, 0x05C1, 0x05B8, 0x05DE, 0x05B7, 0x05D9, 0x05B4, 0x05DD}),
         QStringLiteral("haššāmayim"), QStringLiteral("haššámajim")},
        {"doubled shin, dot before dagesh",
         u({0x05D4, 0x05B7, 0x05E9, 0x05C1, 0x05BC, 0x05B8, 0x05DE, 0x05B7, 0x05D9, 0x05B4, 0x05DD}),
         QStringLiteral("haššāmayim"), QStringLiteral("haššámajim")},
        {"bgdkft after a short vowel", u({0x05D0, 0x05B7, 0x05D1, 0x05BC, 0x05B8, 0x05D0}), QStringLiteral("'abbā'"),
         QStringLiteral("'abbá'")},
        {"bgdkft after a long vowel stays single", u({0x05D0, 0x05B8, 0x05D1, 0x05BC, 0x05B8}),
         QStringLiteral("'ābā"), QStringLiteral("'ábá")},
        {"doubled vav", u({0x05E6, 0x05B4, 0x05D5, 0x05BC, 0x05B8, 0x05D4}), QStringLiteral("ṣiwwāh"),
         QStringLiteral("civváh")},
        {"maqaf", u({0x05DB, 0x05BC, 0x05B8, 0x05DC, 0x05BE, 0x05D4, 0x05B8, 0x05E2, 0x05B8, 0x05DD}),
         QStringLiteral("kāl-hāʿām"), QStringLiteral("kál-háʿám")},
        {"vowel after meteg", u({0x05D0, 0x05BD, 0x05B8, 0x05D3, 0x05B8, 0x05DD}), QStringLiteral("'āḏām"),
         QStringLiteral("'áḏám")},
        {"mappiq doubles", u({0x05DC, 0x05B8, 0x05D4, 0x05BC}), QStringLiteral("lāhh"), QStringLiteral("láhh")},
        {"presentation form",
         u({0xFB31, 0x05B0, 0x05E8, 0x05B5, 0x05D0, 0x05E9, 0x05C1, 0x05B4, 0x05D9, 0x05EA}),
         QStringLiteral("bərē'šîṯ"), QStringLiteral("bəré'šíṯ")},
        {"cantillation, rafe and Latin vanish", u({0x05E9, 0x05C1, 0x0591, 0x05B8, 0x05DC, 'x', 0x05BF, 0x05D5, 0x05B9, '7', 0x05DD}),
         QStringLiteral("šālôm"), QStringLiteral("šálôm")},
        {"punctuation only", QStringLiteral(".,;"), QStringLiteral(""), QStringLiteral("")},
        {"two blanks and a tab", shalom + QStringLiteral("  ") + shalom + QStringLiteral("\t") + shalom,
         QStringLiteral("šālôm  šālôm šālôm"), QStringLiteral("šálôm  šálôm šálôm")},
        {"trimmed", QStringLiteral(" \t") + shalom + QStringLiteral(" "), QStringLiteral("šālôm"),
         QStringLiteral("šálôm")},
        {"empty", QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
    };
    // Blanks between words keep their number, a tab there turns into a blank, and both are trimmed
    // at the ends. Latin letters, digits and punctuation leave nothing behind, but a maqaf becomes
    // a hyphen.
    for (const Case& c : cases) {
        EXPECT_EQ(hebrew().hebrewToLatinTransliteration(c.in), c.latin) << c.what;
        // In these rows Hungarian changes ā, ē, î and û to á, é, í and ú, y to j, ṣ to c and w to
        // v, so ṣiwwāh becomes civváh. The ô and š stay.
        EXPECT_EQ(hebrew().hebrewToHungarianTransliteration(c.in), c.hungarian) << c.what;
    }
}

TEST(MyUnicodeTransliteration, Greek)
{
    // A rough breathing puts h before the word even when it stands on the second vowel: υἱός gives
    // huios. On rho it adds nothing, so ῥῆμα gives rēma. Hungarian writes upsilon as ü, but ου as
    // u, and ευ keeps its u.
    const Case cases[] = {
        {"logos", QStringLiteral("λόγος"), QStringLiteral("logos"), QStringLiteral("logosz")},
        {"logos with oxia", u({0x03BB, 0x1F79, 0x03B3, 0x03BF, 0x03C2}), QStringLiteral("logos"),
         QStringLiteral("logosz")},
        {"capital", QStringLiteral("Ἰησοῦς"), QStringLiteral("Iēsous"), QStringLiteral("Iészusz")},
        {"chi", QStringLiteral("Χριστός"), QStringLiteral("Khristos"), QStringLiteral("Khrisztosz")},
        {"rough breathing", QStringLiteral("ἁμαρτία"), QStringLiteral("hamartia"), QStringLiteral("hamartia")},
        {"rough breathing on the second letter", QStringLiteral("υἱός"), QStringLiteral("huios"),
         QStringLiteral("hüiosz")},
        {"rho with rough breathing", QStringLiteral("ῥῆμα"), QStringLiteral("rēma"), QStringLiteral("réma")},
        {"capital rho", QStringLiteral("Ῥώμη"), QStringLiteral("Rōmē"), QStringLiteral("Rómé")},
        {"psi", QStringLiteral("ψυχή"), QStringLiteral("psukhē"), QStringLiteral("pszükhé")},
        {"zeta", QStringLiteral("ζωή"), QStringLiteral("zōē"), QStringLiteral("dzóé")},
        {"ou", QStringLiteral("οὐρανοῦ"), QStringLiteral("ouranou"), QStringLiteral("uranu")},
        {"eu", QStringLiteral("εὐαγγέλιον"), QStringLiteral("euaggelion"), QStringLiteral("euaggelion")},
        {"phi and theta", QStringLiteral("φῶς θεός"), QStringLiteral("phōs theos"), QStringLiteral("phósz theosz")},
        {"double sigma", QStringLiteral("θάλασσα"), QStringLiteral("thalassa"), QStringLiteral("thalassza")},
        {"VAR1 untouched", QStringLiteral("λόγοςVAR1"), QStringLiteral("λόγοςVAR1"), QStringLiteral("λόγοςVAR1")},
        {"VAR2 untouched, others not", QStringLiteral("VAR2ῥῆμα λόγος"), QStringLiteral("VAR2ῥῆμα logos"),
         QStringLiteral("VAR2ῥῆμα logosz")},
        {"brackets", QStringLiteral("(λόγος)"), QStringLiteral("(logos)"), QStringLiteral("(logosz)")},
        {"tab inside a word", QStringLiteral("λόγος\tλόγος"), QStringLiteral("logos\tlogos"),
         QStringLiteral("logosz\tlogosz")},
        {"sign of rough breathing", QStringLiteral("\u2018ο"), QStringLiteral("Ho"), QStringLiteral("Ho")},
        {"article", QStringLiteral("ὁ λόγος"), QStringLiteral("ho logos"), QStringLiteral("ho logosz")},
        {"two blanks", QStringLiteral("λόγος  λόγος "), QStringLiteral("logos  logos"), QStringLiteral("logosz  logosz")},
        {"no Greek letters", QStringLiteral("abc, 12"), QStringLiteral(", "), QStringLiteral(", ")},
        {"empty", QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
    };
    // A word containing VAR1 or VAR2 passes through with its Greek intact while its neighbour is
    // converted. Unlike in Hebrew, a tab stays a tab. The result for "abc, 12" ends in a blank, so
    // trimming does not apply to blanks that reach the end because later letters were dropped.
    for (const Case& c : cases) {
        EXPECT_EQ(greek().greekToLatinTransliteration(c.in), c.latin) << c.what;
        // Sigma becomes sz and a double sigma ssz, so θάλασσα gives thalassza; zeta becomes dz.
        EXPECT_EQ(greek().greekToHungarianTransliteration(c.in), c.hungarian) << c.what;
    }
    // Calls the word-level methods directly; they have to agree with the first row above.
    EXPECT_EQ(greek().greekToLatinWordTransliteration(QStringLiteral("λόγος")), QStringLiteral("logos"));
    EXPECT_EQ(greek().greekToHungarianWordTransliteration(QStringLiteral("λόγος")), QStringLiteral("logosz"));
}

TEST(MyUnicodeTransliteration, LetterClasses)
{
    // No init method is run, so the lists have to be complete after construction.
    const MyUnicodeTransliteration t;
    EXPECT_EQ(t.heberMassalhangzok.size(), 27);
    // The comparison fixes the order as well as the content. This list and the next share no
    // character, which decides the dagesh cases above: qamats U+05B8 is here, patah U+05B7 in the
    // other. Sheva U+05B0 is in neither.
    EXPECT_EQ(t.hosszuHeberMaganhangzok, u({0x05B3, 0x05B5, 0x05B8, 0x05B9}));
    EXPECT_EQ(t.rovidHeberMaganhangzok, u({0x05B1, 0x05B2, 0x05B4, 0x05B6, 0x05B7, 0x05BB}));
    // Holds kaf and pe in their ordinary forms, without the final ones U+05DA and U+05E3.
    EXPECT_EQ(t.bgdkft, u({0x05D1, 0x05D2, 0x05D3, 0x05DB, 0x05E4, 0x05EA}));
    EXPECT_EQ(t.heberAtirasEgyeb, u({0x05B0, 0x05BC, 0x05BD, 0x05BE, 0x05C1, 0x05C2, 0x05AB}));
    EXPECT_EQ(t.charConverter.getPairs(), nullptr);
    EXPECT_EQ(t.preConverter.getPairs(), nullptr);
}
