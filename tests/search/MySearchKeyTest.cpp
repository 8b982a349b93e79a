/*
 * Checks how a search word is turned into a key: its folded forms, its two regular expressions,
 * its SQL LIKE pattern and its accent or transliteration conversion. Most cases go through keyFor,
 * which builds the key and then calls setPatterns, because the patterns depend on the word mode.
 * Some tests compare the generated pattern text, others run it against sample words. The
 * conversion tests call static functions that take their choices from a search record, and the
 * fixture swaps the shared transliteration sources for its own while a test runs.
 */
#include "TestPrinters.h"

#include "search/MySearchKey.h"
#include "search/MySearchParam.h"

#include "transliteration/MyTransliterationUtil.h"
#include "util/MyCalcException.h"

#include <gtest/gtest.h>

namespace {

// Builds the key in the two steps the class needs: the constructor takes the word, and setPatterns
// then makes the patterns for the given mode. A malformed word such as [AB makes this throw
// MyCalcException instead of returning a key.
MySearchKey keyFor(const QString& word, const char* searchType)
{
    MySearchKey key(word);
    key.setPatterns(QString::fromLatin1(searchType));
    return key;
}

// Gives the conversion a fixed transliteration type and the language en. The sources are static
// state shared by the whole process, so they are set before each test and cleared after it.
class MySearchKeyTransliteration : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first lambda captures this and reads the member when it is called, so it reports
        // whatever type the test body has set by then.
        MyTransliterationUtil::setSources([this](const QString&, const QString&) { return type; },
                                          [] { return QStringLiteral("en"); });
    }
    // The installed lambda points into this fixture object, so it must not stay installed once the
    // fixture is destroyed.
    void TearDown() override { MyTransliterationUtil::setSources(nullptr, nullptr); }
    QString type = QStringLiteral("LATIN");
};

} // namespace

TEST(MySearchKey, ConstructionFoldsTheUnaccentedFormAndFindsWildcards)
{
    const MySearchKey key(QString::fromUtf16(u"DÁVID"));
    // The word keeps its accent and case, while the unaccented form is also lowered: DÁVID gives
    // david.
    EXPECT_EQ(key.word, QString::fromUtf16(u"DÁVID"));
    EXPECT_EQ(key.wordUnaccented, "david");
    EXPECT_FALSE(key.hasWildcard);
    EXPECT_FALSE(key.isStrongNumber);
    EXPECT_EQ(key.strongPrefix, "");
    // A key built on its own has no hit set. The keys that a MySearching parse makes do have one.
    EXPECT_FALSE(key.hitHashMap);
    // The flag covers more than * ? and +. Backslash, brace and comma set it too, although the
    // patterns treat a backslash and braces as literal characters.
    for (const char* w : {"A*", "A?", "A+", "[A]", "A$", "^A", "A\\", "A{", "A,B"})
        EXPECT_TRUE(MySearchKey(QString::fromLatin1(w)).hasWildcard) << w;
}

TEST(MySearchKey, PatternsPerWordMode)
{
    struct Case {
        const char* word;
        const char* type;
        const char* pattern;
        const char* unaccented;
    };
    // The wildcards become regular expressions: * gives .*, ? gives .? and + gives .+, so LO?E
    // also fits LOE. WORDEXACT anchors both ends of the main pattern and allows a possessive
    // ending, unless the word already has one, as LOVE’S does. The unaccented pattern is looser:
    // in the same mode LOVE gives ^love.*, open at its end.
    const Case cases[] = {
        {"LOVE", "WORDEXACT", "^LOVE(?:['’]S?)?$", "^love.*"}, // with its possessive ending
        {"LOVE’S", "WORDEXACT", "^LOVE’S$", "^loves.*"},
        {"LOVE", "WORDSTART", "LOVE.*", "love.*"},
        {"LOVE", "WORDPORTION", ".*LOVE.*", ".*love.*"},
        {"LOV*", "WORDSTART", "LOV.*.*", "lov.*.*"},
        {"LO?E", "WORDEXACT", "^LO.?E(?:['’]S?)?$", "^lo.?e.*"},
        {"LO+E", "WORDSTART", "LO.+E.*", "lo.+e.*"},
        {"LOVE$", "WORDSTART", "LOVE$", "love$"},   // a closing anchor gets nothing after it
        {"LOVE$", "WORDEXACT", "^LOVE$", "^love$"},
        {"[?]", "WORDEXACT", "^[?](?:['’]S?)?$", "^[?].*"},   // the ? of a class stays literal
        {"A(B", "WORDSTART", "A\\(B.*", "a\\(b.*"}, // other regular-expression characters are literal
        {"A\\B", "WORDSTART", "A\\\\B.*", "a\\\\b.*"},
        {"A{2}", "WORDSTART", "A\\{2\\}.*", "a\\{2\\}.*"},
    };
    for (const auto& c : cases) {
        const MySearchKey key = keyFor(QString::fromUtf8(c.word), c.type);
        EXPECT_EQ(key.pattern.pattern(), QString::fromUtf8(c.pattern)) << c.word << ' ' << c.type;
        EXPECT_EQ(key.patternUnaccented.pattern(), QString::fromUtf8(c.unaccented)) << c.word << ' ' << c.type;
    }
}

TEST(MySearchKey, NumberKeysMatchTheWholeWord)
{
    // The flag is set before setPatterns, which takes it into account. WORDPORTION would otherwise
    // give .*H430.*, which would also find H4301.
    MySearchKey key(QStringLiteral("H430"));
    key.isStrongNumber = true;
    key.setPatterns(QStringLiteral("WORDPORTION"));
    EXPECT_EQ(key.pattern.pattern(), "^H430$");
}

TEST(MySearchKey, MatchesFollowsThePatternsAnchors)
{
    // The pattern is LOV.* without a leading ^, so WORDSTART does not require the match to begin
    // the tested word.
    const MySearchKey start = keyFor("LOV", "WORDSTART");
    EXPECT_TRUE(start.matches("LOVE"));
    EXPECT_TRUE(start.matches("BELOVED")); // unanchored: found anywhere
    // ^LOVE(?:['’]S?)?$ leaves room for a possessive ending only, so the D of LOVED makes it fail.
    const MySearchKey exact = keyFor("LOVE", "WORDEXACT");
    EXPECT_TRUE(exact.matches("LOVE"));
    EXPECT_FALSE(exact.matches("LOVED"));
    const MySearchKey literal = keyFor("A(B", "WORDEXACT");
    EXPECT_TRUE(literal.matches("A(B"));
    EXPECT_FALSE(literal.matches("AB"));
    const MySearchKey cls = keyFor("[?]", "WORDEXACT");
    EXPECT_TRUE(cls.matches("?"));
    EXPECT_FALSE(cls.matches("X"));
    // The unaccented pattern is in lower case, love.*, and is tried on lower-case text.
    EXPECT_TRUE(keyFor("LOVE", "WORDSTART").matchesUnaccented("loved"));
}

TEST(MySearchKey, MalformedPatternIsAQueryError)
{
    // The first word never closes its class, and the second opens a new one at its end. Both must
    // surface as the query error type.
    for (const char* w : {"[AB", "AB]["})
        EXPECT_THROW(keyFor(QString::fromLatin1(w), "WORDSTART"), MyCalcException) << w;
    // The loop above already requires the throw, so this block only reads the message, which must
    // quote the word the user typed.
    try {
        keyFor("[AB", "WORDSTART");
    } catch (const MyCalcException& e) {
        EXPECT_TRUE(e.message().contains("[AB")) << e.message().toStdString();
    }
}

TEST(MySearchKey, SqlPatterns)
{
    struct Case {
        const char* word;
        const char* type;
        const char* like;
    };
    const Case cases[] = {
        {"ABC*A", "WORDSTART", "%ABC%A%"},
        {"ABC?A", "WORDSTART", "%ABC%%A%"},
        {"ABC+A", "WORDSTART", "%ABC%_A%"},
        {"LOVE", "WORDEXACT", "%LOVE%"},
        {"LOVE", "WORDSTART", "%LOVE%"},   // every word mode: anywhere in the entry
        {"LOVE", "WORDPORTION", "%LOVE%"},
        {"A_B", "WORDSTART", "%A\\_B%"},   // a literal underscore is escaped
        {"A(B", "WORDSTART", "%A(B%"},
        {"A\\B", "WORDSTART", "%A\\\\B%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyFor(QString::fromLatin1(c.word), c.type).getSQLPattern(), QString::fromLatin1(c.like)) << c.word;
}

TEST(MySearchKey, ConvertedStringFoldsAccentsOnlyWhenAsked)
{
    MySearchKey warmUp(QStringLiteral("X"));
    auto param = MySearchParam::fromEmpty();
    // The two flags ask for Hebrew and Greek treatment, in that order. Both are false for Latin
    // text, which is put in upper case and loses its accent only under WITHOUTACCENTS.
    EXPECT_EQ(MySearchKey::getConvertedString(*param, QString::fromUtf16(u"Dávid"), false, false),
              QString::fromUtf16(u"DÁVID"));
    param->searchAccents = "WITHOUTACCENTS";
    EXPECT_EQ(MySearchKey::getConvertedString(*param, QString::fromUtf16(u"Dávid"), false, false), "DAVID");
}

TEST(MySearchKey, ConvertedStringFoldsGreekAndHebrew)
{
    auto param = MySearchParam::fromEmpty();
    // Greek loses its accent even under the default WITHACCENTS: ό becomes Ο, and the final ς
    // becomes Σ like any other sigma.
    EXPECT_EQ(MySearchKey::getConvertedString(*param, QString::fromUtf16(u"λόγος"), false, true),
              QString::fromUtf16(u"ΛΟΓΟΣ"));
    const QString pointed = QString::fromUtf16(u"בְּרֵאשִׁית");
    const QString withPoints = MySearchKey::getConvertedString(*param, pointed, true, false);
    param->searchAccents = "WITHOUTACCENTS";
    const QString lettersOnly = MySearchKey::getConvertedString(*param, pointed, true, false);
    EXPECT_EQ(lettersOnly, QString::fromUtf16(u"בראשית"));
    // With accents the points stay in the string, so it must be longer than the bare letters. Only
    // the sizes are compared, not the exact pointed form.
    EXPECT_GT(withPoints.size(), lettersOnly.size());
}

TEST_F(MySearchKeyTransliteration, HebrewTransliterationHasNoSchwaOrQ)
{
    auto param = MySearchParam::fromEmpty();
    param->searchWhere = "WHERETRANSLITERATION";
    for (const char* t : {"LATIN", "HUNGARIAN"}) {
        type = QString::fromLatin1(t);
        MyTransliterationUtil::setSources([this](const QString&, const QString&) { return type; },
                                          [] { return QStringLiteral("en"); });
        // The first and third words begin with qof and the second has a schwa under its first
        // letter, so a q or ə would show up here if either transliteration type produced one.
        for (const char16_t* word : {u"קֹדֶשׁ", u"בְּרֵאשִׁית", u"קָדוֹשׁ"}) {
            const QString out = MySearchKey::getConvertedString(*param, QString::fromUtf16(word), true, false);
            EXPECT_FALSE(out.isEmpty()) << t;
            EXPECT_FALSE(out.contains(u'ə') || out.contains(u'q') || out.contains(u'Q')) << out.toStdString();
        }
    }
}

TEST_F(MySearchKeyTransliteration, GreekTransliterationIsLatin)
{
    auto param = MySearchParam::fromEmpty();
    param->searchWhere = "WHERETRANSLITERATION";
    // Only the beginning is fixed, so the transliteration of the ending may vary.
    const QString out = MySearchKey::getConvertedString(*param, QString::fromUtf16(u"λόγος"), false, true);
    EXPECT_TRUE(out.startsWith("LOG")) << out.toStdString();
}

TEST(MySearchKey, GreekAndHebrewWords)
{
    MySearchKey warmUp(QStringLiteral("X"));
    // The tests go by script, not by meaning: logos in Latin letters is neither Greek nor Hebrew.
    EXPECT_FALSE(MySearchKey::isGreekWord("logos"));
    EXPECT_FALSE(MySearchKey::isHebrewWord("logos"));
    EXPECT_TRUE(MySearchKey::isGreekWord(QString::fromUtf16(u"λόγος")));
    EXPECT_TRUE(MySearchKey::isHebrewWord(QString::fromUtf16(u"שָׁלוֹם")));
    EXPECT_FALSE(MySearchKey::isHebrewWord(QString::fromUtf16(u"λόγος")));
}
