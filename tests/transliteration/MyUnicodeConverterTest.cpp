/*
 * Checks the ordered pair tables of MyUnicodeConverter and the operations that read them: single
 * and repeated conversion, the way back to Latin, and the filter that drops unlisted characters.
 * The tables array names the initialisers with their expected sizes, and loaded() turns an entry
 * into a fresh converter, so several tests can loop over the same list. Expected results come from
 * literals, from Qt's character database, or from the converter's own Ordered methods. A converter
 * needs its initialiser or added pairs before it changes text. The Greek one is filled on first
 * use and shared between tests.
 */
#include "transliteration/MyUnicodeConverter.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Builds a string from UTF-16 code units, so that combining marks can be written as numbers and
// their order stays visible. A character above U+FFFF would have to be passed as its two
// surrogates.
QString u(std::initializer_list<char16_t> cs)
{
    QString s;
    for (char16_t c : cs)
        s += QChar(c);
    return s;
}

struct Table {
    const char* name;
    std::function<void(MyUnicodeConverter&)> init;
    // Counts the ordered pairs after init, so a key of several characters still counts as one.
    int pairs;
};

// The folded Hebrew table expects 52 pairs because the 44 presentation forms are followed by 8
// folds. A change to the first 44 has to be carried into both counts and into the index 44 at
// which a later test splits the list.
const Table tables[] = {
    {"hebrewTransliteration", [](MyUnicodeConverter& c) { c.hebrewTransliteration_init(); }, 54},
    {"hebrewPresentation", [](MyUnicodeConverter& c) { c.doubleCharHebrewToSimpleCharHebrew_init(false); }, 44},
    {"hebrewPresentationFolded", [](MyUnicodeConverter& c) { c.doubleCharHebrewToSimpleCharHebrew_init(true); }, 52},
    {"latinToGreek", [](MyUnicodeConverter& c) { c.baseLatinToBaseGreek_init(); }, 49},
    {"precomposedGreek", [](MyUnicodeConverter& c) { c.doubleCharGreekToSimpleCharGreek_init(); }, 252},
    {"hebrewKeep", [](MyUnicodeConverter& c) { c.removeHebrewSearch_init(); }, 34},
    {"hebrewKeepWithoutAccents", [](MyUnicodeConverter& c) { c.removeWithoutAccentHebrewSearch_init(); }, 27},
};

// Gives the caller a new converter on each call. Reusing one would mix results, since the to-text
// of an earlier initialiser is kept when the next one runs.
std::unique_ptr<MyUnicodeConverter> loaded(const Table& t)
{
    auto c = std::make_unique<MyUnicodeConverter>();
    t.init(*c);
    return c;
}

// Hands out one converter that lives until the program ends. The reference is not const, so a test
// that added pairs through it would change what later tests see.
MyUnicodeConverter& greek()
{
    static MyUnicodeConverter c = [] {
        MyUnicodeConverter x;
        x.doubleCharGreekToSimpleCharGreek_init();
        return x;
    }();
    return c;
}

// Keys of a Unicode range with a mapping of the given kind, one level deep,
// straight from Qt's copy of the character database.
QList<MyUnicodeConverter::Pair> fromQtDatabase(char16_t first, char16_t last, bool canonicalOnly,
                                               const QSet<char16_t>& skip)
{
    QList<MyUnicodeConverter::Pair> pairs;
    // The counter is wider than the bounds, so it can step past a last of 0xFFFF and the loop
    // still ends.
    for (char32_t c = first; c <= last; ++c) {
        const QChar ch{char16_t(c)};
        if (skip.contains(char16_t(c)) || ch.decompositionTag() == QChar::NoDecomposition)
            continue;
        // Compatibility mappings, such as that of the wide alef U+FB21, drop out here when
        // canonicalOnly is set.
        if (canonicalOnly && ch.decompositionTag() != QChar::Canonical)
            continue;
        // Takes one step and no more: U+1F02 gives U+1F00 and U+0300, with U+1F00 still composed.
        pairs.append({QString(ch), ch.decomposition()});
    }
    return pairs;
}

} // namespace

TEST(MyUnicodeConverter, EveryTableHasItsPairCountAndToText)
{
    for (const Table& t : tables) {
        auto c = loaded(t);
        // An ASSERT, because the pointer is dereferenced in the next statement.
        ASSERT_NE(c->getPairs(), nullptr) << t.name;
        EXPECT_EQ(c->getPairs()->size(), t.pairs) << t.name;
        // Rebuilds the to-text from the second side of the pairs in list order, with a tab after
        // each, the last one included.
        QString expected;
        for (const auto& p : *c->getPairs())
            expected += p[1] + QLatin1Char('\t');
        EXPECT_EQ(c->getToText(), expected) << t.name;
    }
}

TEST(MyUnicodeConverter, AConverterWithoutTableChangesNothing)
{
    // With no initialiser run, the pair list is a null pointer and not an empty list, and the
    // conversions have to cope with that.
    MyUnicodeConverter c;
    EXPECT_EQ(c.getPairs(), nullptr);
    const QString text = QStringLiteral("λόγος abc");
    EXPECT_EQ(c.convertWord(text), text);
    EXPECT_EQ(c.convertWordMore(text), text);
    EXPECT_EQ(c.toLatin(text), text);
    // Only the separators are kept.
    EXPECT_EQ(c.removeCharsNotIn2(text), QStringLiteral(" "));
}

TEST(MyUnicodeConverter, AddedPairsApplyInOrderOverEarlierResults)
{
    MyUnicodeConverter c;
    c.convertV_add(QStringLiteral("ab"), QStringLiteral("x"));
    c.convertV_add(QStringLiteral("x"), QStringLiteral("y"));
    // The first pair turns abab into xx, and the second works on that result and gives yy. A
    // lookup on the input letters alone would stop at xx.
    EXPECT_EQ(c.convertWord(QStringLiteral("abab")), QStringLiteral("yy"));
    // The way back follows the list in the same order: x to ab finds nothing in y, then y becomes
    // x. A reversed walk would have gone on to ab.
    EXPECT_EQ(c.toLatin(QStringLiteral("y")), QStringLiteral("x"));
    EXPECT_EQ(c.getToText(), QStringLiteral("x\ty\t"));
    // An initialiser starts a new list but keeps the to-text.
    c.removeWithoutAccentHebrewSearch_init();
    EXPECT_EQ(c.getPairs()->size(), 27);
    EXPECT_TRUE(c.getToText().startsWith(QStringLiteral("x\ty\t\u05D0\t")));
}

TEST(MyUnicodeConverter, LatinToGreekLettersInTheirOrder)
{
    MyUnicodeConverter c;
    c.baseLatinToBaseGreek_init();
    QString from, to;
    for (const auto& p : *c.getPairs()) {
        from += p[0];
        to += p[1];
    }
    // Lower case has 25 letters, without v, and upper case 24, without J and V. The j stands for
    // final sigma, which has no capital. Together they make the 49 pairs of the table.
    EXPECT_EQ(from, QStringLiteral("abcdefghijklmnopqrstuwxyzABCDEFGHIKLMNOPQRSTUWXYZ"));
    EXPECT_EQ(to, QStringLiteral("αβχδεφγηιςκλμνοπθρστυωξψζΑΒΧΔΕΦΓΗΙΚΛΜΝΟΠΘΡΣΤΥΩΞΨΖ"));
    // The Greek sides are exactly the base letters U+03B1..U+03C9 and U+0391..U+03A9.
    QSet<QChar> letters(to.cbegin(), to.cend());
    // The lower range has 25 letters with final sigma among them, the upper one 24 because of the
    // gap at U+03A2. With 49 pairs for 49 letters, a Greek letter used twice would leave another
    // one missing from the set.
    QSet<QChar> expected;
    for (char16_t x = 0x03B1; x <= 0x03C9; ++x)
        expected.insert(QChar(x));
    for (char16_t x = 0x0391; x <= 0x03A9; ++x)
        if (x != 0x03A2) // unassigned
            expected.insert(QChar(x));
    EXPECT_EQ(letters, expected);
}

TEST(MyUnicodeConverter, UnicodeTablesMatchTheCharacterDatabase)
{
    // Comparing lists makes the order part of the check: ascending code points, the basic block
    // before the extended one. The skipped characters do have canonical mappings in Unicode but
    // are not expected in the table.
    QList<MyUnicodeConverter::Pair> greekExpected = fromQtDatabase(0x0370, 0x03FF, true, {0x0374, 0x037E});
    greekExpected += fromQtDatabase(0x1F00, 0x1FFF, true, {0x1FBE});
    EXPECT_EQ(*greek().getPairs(), greekExpected);

    MyUnicodeConverter hebrew;
    hebrew.doubleCharHebrewToSimpleCharHebrew_init(false);
    // Read with false, since wide letters and the ligature U+FB4F have compatibility mappings and
    // would otherwise be missing from the expected list.
    EXPECT_EQ(*hebrew.getPairs(), fromQtDatabase(0xFB1D, 0xFB4F, false, {0xFB29}));

    MyUnicodeConverter folded;
    folded.doubleCharHebrewToSimpleCharHebrew_init(true);
    const auto& f = *folded.getPairs();
    // The folds have to follow the decompositions. U+FB3A first opens into final kaf and dagesh,
    // and a later pair can then fold the final kaf U+05DA into U+05DB within the same walk.
    EXPECT_EQ(f.mid(0, 44), *hebrew.getPairs());
    const QList<MyUnicodeConverter::Pair> folds = {
        {u({0x05B1}), u({0x05B6})}, {u({0x05B2}), u({0x05B7})}, {u({0x05B3}), u({0x05B8})},
        {u({0x05DA}), u({0x05DB})}, {u({0x05DD}), u({0x05DE})}, {u({0x05DF}), u({0x05E0})},
        {u({0x05E3}), u({0x05E4})}, {u({0x05E5}), u({0x05E6})},
    };
    EXPECT_EQ(f.mid(44), folds);
}

TEST(MyUnicodeConverter, GreekDecompositionIsTheFullCanonicalOneWithinFourPasses)
{
    for (const auto& p : *greek().getPairs()) {
        const QString key = p[0];
        EXPECT_EQ(greek().convertWordMore(key), key.normalized(QString::NormalizationForm_D))
            << std::hex << int(key[0].unicode());
        QString s = key;
        // Three passes must reach the end, so that a fourth finds nothing to change. U+1F82 needs
        // all three: it becomes U+1F02 U+0345, then U+1F00 U+0300 U+0345, then U+03B1 U+0313
        // U+0300 U+0345.
        for (int i = 0; i < 3; ++i)
            s = greek().convertWordOrdered(s);
        EXPECT_EQ(greek().convertWordOrdered(s), s) << std::hex << int(key[0].unicode());
    }
}

// The per-character maps must give exactly what the literal walk over the
// ordered pairs gives, for every character any table names and for the
// whole Greek and Hebrew blocks.
TEST(MyUnicodeConverter, CharacterMapsEqualTheOrderedTables)
{
    QSet<char16_t> named;
    // Filled in the order of tables, so that index i means the same table in both.
    std::vector<std::unique_ptr<MyUnicodeConverter>> converters;
    for (const Table& t : tables) {
        converters.push_back(loaded(t));
        for (const auto& p : *converters.back()->getPairs())
            for (const QString& side : p)
                for (QChar c : side)
                    named.insert(c.unicode());
    }
    for (auto [first, last] : {std::pair{0x0370, 0x03FF}, {0x1F00, 0x1FFF}, {0x0590, 0x05FF}, {0xFB1D, 0xFB4F}})
        for (int c = first; c <= last; ++c)
            named.insert(char16_t(c));
    // The four ranges alone give 144 + 256 + 112 + 51 = 563 characters, so passing 600 needs
    // further ones taken from the tables.
    ASSERT_GT(named.size(), 600);

    // Joins the characters so that pairs with keys of several characters can meet neighbours. Qt
    // seeds its hashes per process, so the order can differ between runs; setting QT_HASH_SEED to
    // 0 makes a failure repeatable.
    QString all;
    for (char16_t c : named)
        all += QChar(c);
    for (size_t i = 0; i < converters.size(); ++i) {
        const MyUnicodeConverter& c = *converters[i];
        for (char16_t ch : named) {
            const QString s(QChar{ch});
            ASSERT_EQ(c.convertWord(s), c.convertWordOrdered(s)) << tables[i].name << " " << std::hex << int(ch);
            ASSERT_EQ(c.toLatin(s), c.toLatinOrdered(s)) << tables[i].name << " " << std::hex << int(ch);
            ASSERT_EQ(c.convertWordMore(s), c.convertWordMoreOrdered(s)) << tables[i].name << " " << std::hex << int(ch);
        }
        EXPECT_EQ(c.convertWord(all), c.convertWordOrdered(all)) << tables[i].name;
        EXPECT_EQ(c.toLatin(all), c.toLatinOrdered(all)) << tables[i].name;
    }
}

TEST(MyUnicodeConverter, RemoveCharsNotIn2KeepsTableLettersAndSeparators)
{
    const QString separators = MyUnicodeConverter::separators1() + MyUnicodeConverter::separators2();
    EXPECT_EQ(MyUnicodeConverter::separators1().size(), 19);
    EXPECT_EQ(MyUnicodeConverter::separators2().size(), 23);

    MyUnicodeConverter latin;
    latin.baseLatinToBaseGreek_init();
    MyUnicodeConverter hebrew;
    hebrew.removeHebrewSearch_init();
    MyUnicodeConverter letters;
    letters.removeWithoutAccentHebrewSearch_init();
    for (const MyUnicodeConverter* c : {&latin, &hebrew, &letters}) {
        EXPECT_EQ(c->removeCharsNotIn2(separators), separators);
        // Two blanks are left. The Latin letters go even with the Latin-to-Greek table, where they
        // are the first sides, so the filter keeps what stands on the second sides.
        EXPECT_EQ(c->removeCharsNotIn2(QStringLiteral("abc XYZ 0123")), QStringLiteral("  "));
        EXPECT_EQ(c->removeCharsNotIn2(QString()), QString());
        // A null string compares equal to an empty one, so the line above cannot tell them apart.
        EXPECT_TRUE(c->removeCharsNotIn2(QString()).isNull());
    }
    // Greek: base letters stay, accents, breathings and iota subscript go.
    const QString decomposed = greek().convertWordMore(QStringLiteral("ᾅδης, Ἰησοῦς"));
    // The text is decomposed first because ᾅ as one character is not in the list and would vanish
    // whole. Split up, it loses its marks and keeps the alpha.
    EXPECT_EQ(latin.removeCharsNotIn2(decomposed), QStringLiteral("αδης, Ιησους"));
    // Hebrew: the points of the keep-list stay only in the list with vowels.
    const QString word = u({0x05E9, 0x05C1, 0x05B8, 0x05DC, 0x05D5, 0x05B9, 0x05DD, 0x0591, 0x05B0});
    // Of nine characters six stay: the shin dot U+05C1, the accent U+0591 and the sheva U+05B0 go,
    // while the vowels U+05B8 and U+05B9 are listed. The list below drops those two as well.
    EXPECT_EQ(hebrew.removeCharsNotIn2(word), u({0x05E9, 0x05B8, 0x05DC, 0x05D5, 0x05B9, 0x05DD}));
    EXPECT_EQ(letters.removeCharsNotIn2(word), u({0x05E9, 0x05DC, 0x05D5, 0x05DD}));
}

TEST(MyUnicodeConverter, DecompositionSamples)
{
    MyUnicodeConverter presentation;
    presentation.doubleCharHebrewToSimpleCharHebrew_init(false);
    MyUnicodeConverter folded;
    folded.doubleCharHebrewToSimpleCharHebrew_init(true);
    MyUnicodeConverter translit;
    translit.hebrewTransliteration_init();

    struct Case {
        const char* what;
        // Borrowed from the converters above or from the shared Greek one, which outlive the loop.
        const MyUnicodeConverter* c;
        // Lets a row choose its operation, which must be const and take and return a QString in
        // this form.
        QString (MyUnicodeConverter::*op)(const QString&) const;
        QString in;
        QString out;
    };
    // An intermediate character is opened in the same pass if its own pair stands later in the
    // list. U+FB2C gives U+FB49 and the shin dot, and the pair of U+FB49 is still to come, so one
    // pass is enough. U+1F02 gives U+1F00, whose pair has already been passed, so a single pass
    // leaves it standing.
    const Case cases[] = {
        {"shin dagesh shin dot in one pass", &presentation, &MyUnicodeConverter::convertWord, u({0xFB2C}),
         u({0x05E9, 0x05BC, 0x05C1})},
        {"sin dot", &presentation, &MyUnicodeConverter::convertWord, u({0xFB2D}), u({0x05E9, 0x05BC, 0x05C2})},
        {"final kaf with dagesh, folded", &folded, &MyUnicodeConverter::convertWordMore, u({0xFB3A}),
         u({0x05DB, 0x05BC})},
        {"final kaf with dagesh, unfolded", &presentation, &MyUnicodeConverter::convertWordMore, u({0xFB3A}),
         u({0x05DA, 0x05BC})},
        {"wide letter", &presentation, &MyUnicodeConverter::convertWord, u({0xFB21}), u({0x05D0})},
        {"alef lamed ligature", &presentation, &MyUnicodeConverter::convertWord, u({0xFB4F}), u({0x05D0, 0x05DC})},
        {"hataf folds", &folded, &MyUnicodeConverter::convertWordMore, u({0x05B2, 0x05DD}), u({0x05B7, 0x05DE})},
        {"iota dasia oxia", &greek(), &MyUnicodeConverter::convertWordMore, u({0x1F35}), u({0x03B9, 0x0314, 0x0301})},
        {"upsilon psili oxia", &greek(), &MyUnicodeConverter::convertWordMore, u({0x1F54}),
         u({0x03C5, 0x0313, 0x0301})},
        {"alpha, three marks", &greek(), &MyUnicodeConverter::convertWordMore, u({0x1F82}),
         u({0x03B1, 0x0313, 0x0300, 0x0345})},
        {"one level per pass", &greek(), &MyUnicodeConverter::convertWord, u({0x1F02}), u({0x1F00, 0x0300})},
        {"singleton", &greek(), &MyUnicodeConverter::convertWordMore, u({0x1FEF}), QStringLiteral("`")},
        {"hiriq yod", &translit, &MyUnicodeConverter::toLatin, u({0x05B4, 0x05D9}), QStringLiteral("î")},
        {"vav holam", &translit, &MyUnicodeConverter::toLatin, u({0x05D5, 0x05B9}), QStringLiteral("ô")},
        {"holam vav", &translit, &MyUnicodeConverter::toLatin, u({0x05B9, 0x05D5}), QStringLiteral("ô")},
        {"pe without dagesh", &translit, &MyUnicodeConverter::toLatin, u({0x05E4}), QStringLiteral("p\u0304")},
        {"stray dagesh and meteg pass", &translit, &MyUnicodeConverter::toLatin, u({0x05BC, 0x05BD, 0x05D0}),
         u({0x05BC, 0x05BD, '\''})},
    };
    for (const Case& c : cases)
        EXPECT_EQ((c.c->*c.op)(c.in), c.out) << c.what;
}

TEST(MyUnicodeConverter, EmptyStaysEmptyAndNullStaysNull)
{
    for (const Table& t : tables) {
        auto c = loaded(t);
        for (auto op : {&MyUnicodeConverter::convertWord, &MyUnicodeConverter::convertWordMore,
                        &MyUnicodeConverter::toLatin, &MyUnicodeConverter::removeCharsNotIn2}) {
            // The literal is empty without being null, so an operation that returned a default
            // QString for it would fail here.
            const QString empty = ((*c).*op)(QStringLiteral(""));
            EXPECT_TRUE(empty.isEmpty() && !empty.isNull()) << t.name;
            EXPECT_TRUE(((*c).*op)(QString()).isNull()) << t.name;
        }
    }
}
