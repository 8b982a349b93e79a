/*
 * Checks the text foldings a search relies on, and the characters that divide words.
 * withoutAccents works from a limited table and leaves other characters alone, withoutAllAccents
 * reduces Latin, Greek and Hebrew to base letters, and fixAccents replaces look-alike vowels for
 * Hungarian. All are static functions from string to string, so the cases do not depend on each
 * other.
 */
#include "TestPrinters.h"

#include "search/MySearching.h"

#include <gtest/gtest.h>

TEST(MySearchingAccent, WithoutAccentsFoldsTheTableAndKeepsTheRest)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // Case is kept, and a fold may delete characters as well as replace them: the seven code units
    // of ʿam'ān come out as the four of aman. Positions in the result therefore do not map back to
    // the input one to one.
    const Case cases[] = {
        {u"Dávid", u"David"},
        {u"ÁÀÂÃÄÅÆĀĂĄ áàâãäåæāăą", u"AAAAAAAAAA aaaaaaaaaa"},
        {u"éèêëēĕėęěəệ ÉÈÊËĒĔĖĘĚ", u"eeeeeeeeeee EEEEEEEEE"},
        {u"íìîïĩīĭįı ÍÌÎÏĨĪĬĮİ", u"iiiiiiiii IIIIIIIII"},
        {u"óòôõöőōŏ ÓÒÔÕÖŐŌŎ", u"oooooooo OOOOOOOO"},
        {u"úùûüűũūŭůų ÚÙÛÜŰŨŪŬŮŲ", u"uuuuuuuuuu UUUUUUUUUU"},
        {u"ḇḡḥḵḏṭṯśš", u"bghkdttss"},
        {u"ʿam'a\u0304n", u"aman"},    // ʿ, apostrophe and a combining macron go; the letter stays
        {u"çñøý", u"çñøý"},            // letters outside the table stay
        {u"e\u0301", u"e\u0301"},      // a decomposed acute is not folded
    };
    for (const auto& c : cases)
        EXPECT_EQ(MySearching::withoutAccents(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
    // A null string stays null instead of turning into an empty one, so an absent text remains
    // recognisable.
    EXPECT_TRUE(MySearching::withoutAccents(QString()).isNull());
}

TEST(MySearchingAccent, WithoutAllAccentsKeepsBaseLetters)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // The emoji takes two UTF-16 code units and both must go: four units in, two out. Dropping
    // just one would leave half a surrogate pair in the text.
    const Case cases[] = {
        {u"ᾠδῇ", u"ωδη"},                       // breathing, accent and iota subscript go
        {u"λόγος", u"λογοσ"},                    // final sigma becomes σ
        {u"בְּרֵאשִׁית", u"בראשית"},              // points go
        {u"מֶלֶךְ", u"מלכ"},                      // a final letter becomes its normal form
        {u"םןףץ", u"מנפצ"},
        {u"dávid", u"david"},
        {u"a\U0001F600b", u"ab"},               // outside the BMP: dropped entirely
        {u"a–b—c“d”e…f", u"abcdef"},            // general punctuation goes
        {u"a-b'c", u"a-b'c"},                   // hyphen-minus and apostrophe stay
        {u"ÁRON", u"ARON"},                     // no case change
    };
    for (const auto& c : cases)
        EXPECT_EQ(MySearching::withoutAllAccents(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

TEST(MySearchingAccent, FixAccentsOnlyForHungarian)
{
    // Grave and circumflex vowels turn into the Hungarian letters: à to á, è to é, ô to ő and û to
    // ű. Letters that Hungarian already uses, such as ö and ü, stay as they are.
    EXPECT_EQ(MySearching::fixAccents("hu", QString::fromUtf16(u"àô öü ÀÔ èû")), QString::fromUtf16(u"áő öü ÁŐ éű"));
    EXPECT_EQ(MySearching::fixAccents("hu", QString::fromUtf16(u"áéíóöőúüű ÁÉÍÓÖŐÚÜŰ")),
              QString::fromUtf16(u"áéíóöőúüű ÁÉÍÓÖŐÚÜŰ"));
    // The language code is compared with its case, so HU changes nothing.
    EXPECT_EQ(MySearching::fixAccents("HU", QString::fromUtf16(u"à")), QString::fromUtf16(u"à"));
    EXPECT_EQ(MySearching::fixAccents("en", QString::fromUtf16(u"ô")), QString::fromUtf16(u"ô"));
}

TEST(MySearchingAccent, DelimitersAndSeparators)
{
    const QString delims = MySearching::initSearchDelimsStr();
    EXPECT_EQ(delims.size(), 58);
    EXPECT_TRUE(delims.startsWith(QString::fromUtf16(u" ,.;/\\+%=|$#&@*\r\n\t\u00A0-")));
    EXPECT_TRUE(delims.endsWith(QString::fromUtf16(u"—\u037E\u0387。、・")));
    // The em dash stands in the list twice, so the size of 58 counts a duplicate. Removing it
    // would change the size checked above.
    EXPECT_EQ(delims.count(QChar(0x2014)), 2);

    const QString seps = MySearching::getSearchSeparators();
    EXPECT_EQ(seps.size(), 47);
    // The view ends before the terminating null of the literal. A loop over the bare array would
    // test that null as well.
    for (const char16_t c : std::u16string_view(u"()<>,;-:!"))
        EXPECT_TRUE(seps.contains(QChar(c))) << char(c);
    // Wildcards, class brackets and quotes must not divide words, so that lov* can reach its key
    // in one piece.
    for (const char16_t c : std::u16string_view(u"*?+.[]$'\"‘’"))
        EXPECT_FALSE(seps.contains(QChar(c))) << int(c);
}
