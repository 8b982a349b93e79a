/*
 * Checks the text helpers of MyUtilString, from cutting, padding and replacing to tokenizing,
 * wildcard patterns and conversions between HTML and plain text. The tokenizer and HTML tests run
 * tables of inputs and show the failing input in the message. Token vectors go through joined,
 * which turns them into one string for comparison. Several helpers treat null and empty text
 * differently; since QString compares the two as equal, those checks use isNull.
 */
#include "TestPrinters.h"

#include "util/MyException.h"
#include "util/MyUtilString.h"
#include "util/StringBuilder.h"

#include <gtest/gtest.h>

namespace {

// The brackets make empty tokens visible: "a" followed by an empty token gives two pairs of
// brackets, while a vector without tokens gives an empty string.
QString joined(const MyVector<QString>& v)
{
    QStringList parts;
    for (const QString& s : v)
        parts << "<" + s + ">";
    return parts.join("");
}

} // namespace

TEST(MyUtilString, LeftRightAndPadding)
{
    EXPECT_EQ(MyUtilString::left("abc", 5), "abc");
    EXPECT_EQ(MyUtilString::left("abc", 2), "ab");
    EXPECT_EQ(MyUtilString::right("abc", 2), "bc");
    EXPECT_EQ(MyUtilString::right("abc", 9), "abc");
    // Zero and negative lengths give an empty text that is not null, whereas null input further
    // down stays null.
    for (int n : {0, -1}) {
        EXPECT_EQ(MyUtilString::left("abc", n), "");
        EXPECT_FALSE(MyUtilString::left("abc", n).isNull());
        EXPECT_EQ(MyUtilString::right("abc", n), "");
    }
    EXPECT_TRUE(MyUtilString::left(QString(), 2).isNull());
    EXPECT_TRUE(MyUtilString::right(QString(), 2).isNull());
    EXPECT_EQ(MyUtilString::leftSB(StringBuilder("xyz"), 1), "x");
    EXPECT_EQ(MyUtilString::leftSB(StringBuilder(), 1), "");

    EXPECT_EQ(MyUtilString::replicate("ab", 3), "ababab");
    EXPECT_EQ(MyUtilString::replicate("ab", -1), "");
    EXPECT_EQ(MyUtilString::strZeroForString("7", 3), "007");
    EXPECT_EQ(MyUtilString::strZeroForString("1234", 3), "1234");
    // The number is padded as text, sign included: "-5" has two characters, so one zero goes in
    // front of the minus.
    EXPECT_EQ(MyUtilString::strZero(-5, 3), "0-5");
    EXPECT_EQ(MyUtilString::strZero(42, 4), "0042");
}

TEST(MyUtilString, ReplaceAll)
{
    // The search runs from left to right and goes on after each match, so the first two letters
    // become "b" and the third is left over.
    EXPECT_EQ(MyUtilString::replaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(MyUtilString::replaceAll("a.b.c", ".", "::"), "a::b::c");
    EXPECT_EQ(MyUtilString::replaceAll("abc", "x", "y"), "abc");
    EXPECT_TRUE(MyUtilString::replaceAll(QString(), "a", "b").isNull());
    // A null replacement raises, although a null text to search in is simply returned as null.
    EXPECT_THROW(MyUtilString::replaceAll("abc", "a", QString()), MyException);

    StringBuilder sb("a-b-c");
    // The inserted text holds the searched one: it is not replaced again.
    EXPECT_EQ(&MyUtilString::replaceAllSB(sb, "-", "--"), &sb);
    EXPECT_EQ(sb.toString(), "a--b--c");
}

TEST(MyUtilString, IndexOfSB)
{
    const StringBuilder sb("abcabc");
    EXPECT_EQ(MyUtilString::indexOfSB(sb, "bc", 0), 1);
    EXPECT_EQ(MyUtilString::indexOfSB(sb, "bc", 2), 4);
    // A negative start counts as 0. An empty search text is not found anywhere, unlike in
    // QString::indexOf, which would return the start position.
    EXPECT_EQ(MyUtilString::indexOfSB(sb, "bc", -3), 1);
    EXPECT_EQ(MyUtilString::indexOfSB(sb, "bc", 6), -1);
    EXPECT_EQ(MyUtilString::indexOfSB(sb, "", 0), -1);
    EXPECT_EQ(MyUtilString::indexOfSB(sb, "x", 0), -1);
}

TEST(MyUtilString, CharacterSetsAndTrim)
{
    // One shared character is enough here, the "o". isConsistOf asks that the text has no
    // character outside the set. Both are false for an empty text.
    EXPECT_TRUE(MyUtilString::isContains("hello", "xyzo"));
    EXPECT_FALSE(MyUtilString::isContains("hello", "xyz"));
    EXPECT_FALSE(MyUtilString::isContains("", "abc"));
    EXPECT_FALSE(MyUtilString::isContains(QString(), "abc"));
    EXPECT_TRUE(MyUtilString::isConsistOf("aba", "ab"));
    EXPECT_FALSE(MyUtilString::isConsistOf("abc", "ab"));
    EXPECT_FALSE(MyUtilString::isConsistOf("", "ab"));
    EXPECT_TRUE(MyUtilString::isNumberString("0123"));
    // Digits alone count, so a sign makes it false.
    EXPECT_FALSE(MyUtilString::isNumberString("-1"));
    EXPECT_FALSE(MyUtilString::isNumberString(""));

    // The second argument is a set of characters taken off at both ends; the "x" inside stays.
    EXPECT_EQ(MyUtilString::trim("xxaxbxx", "x"), "axb");
    EXPECT_EQ(MyUtilString::trim("abc", "x"), "abc");
    EXPECT_EQ(MyUtilString::textTrim(" \r\n\t \n"), "");
    EXPECT_EQ(MyUtilString::textTrim("\t a b \n"), "a b");
}

TEST(MyUtilString, Tokenizers)
{
    const struct {
        const char* text;
        // Each character separates on its own. The set with "-", "]" and a backslash holds
        // characters that have a meaning inside a regular expression's brackets and must be taken
        // literally.
        const char* delimiters;
        const char* tokenize;
        // Differs from tokenize at the end of the text: after a last delimiter tokenize adds an
        // empty token and myTokenize does not. Both keep empty tokens at the start and in the
        // middle.
        const char* myTokenize;
    } cases[] = {
        {"", ",", "", ""},
        {"abc", ",", "<abc>", "<abc>"},
        {"a,,b,", ",", "<a><><b><>", "<a><><b>"},
        {",a", ",", "<><a>", "<><a>"},
        {"a-b]c\\d", "-]\\", "<a><b><c><d>", "<a><b><c><d>"},
        {"a b;c", " ;", "<a><b><c>", "<a><b><c>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joined(MyUtilString::tokenize(c.text, c.delimiters)), c.tokenize) << c.text;
        EXPECT_EQ(joined(MyUtilString::myTokenize(c.text, c.delimiters)), c.myTokenize) << c.text;
    }
    EXPECT_TRUE(MyUtilString::tokenize(QString(), ",").empty());
}

TEST(MyUtilString, TokenizeWithDelims)
{
    // Delimiters come back as tokens of their own. When they stand in the text in the same order
    // as in the delimiter string they form one token, as a dot and a comma do for ".,". In the
    // reverse order, or when one is repeated, each is a separate token.
    const struct {
        const char* text;
        const char* delimiters;
        const char* expected;
    } cases[] = {
        {"a. b", ". ", "<a><. ><b>"},
        {"a.,b", ".,", "<a><.,><b>"},
        {"a,.b", ".,", "<a><,><.><b>"},
        {"word", ".,", "<word>"},
        {".a", ".", "<.><a>"},
        {"a..b", ".", "<a><.><.><b>"},
        {"", ".", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joined(MyUtilString::tokenizeWithDelims(c.text, c.delimiters)), c.expected) << c.text;
}

TEST(MyUtilString, LineTokenize)
{
    // Without a blank to break at, the word is cut hard at the width: 120 and 10 letters.
    const QString longWord(130, u'x');
    const MyVector<QString> lines = MyUtilString::lineTokenizeIntoVector(longWord, 120);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.get(0).size(), 120);
    EXPECT_EQ(lines.get(1).size(), 10);

    // "aaa bbb" is seven characters with its blank, so it fits width 7 but not 5, and the blank at
    // a break is dropped. A line feed in the text ends a line even when there is room left.
    const struct {
        const char* text;
        int width;
        const char* expected;
    } cases[] = {
        {"aaa bbb ccc", 5, "<aaa><bbb><ccc>"},
        {"aaa bbb ccc", 7, "<aaa bbb><ccc>"},
        {"ab\ncd ef", 6, "<ab><cd ef>"},
        {"abcdefgh", 3, "<abc><def><gh>"},
        {"short", 10, "<short>"},
        {"", 10, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joined(MyUtilString::lineTokenizeIntoVector(c.text, c.width)), c.expected) << c.text;
    // The same lines as in the first case, with a line feed between them and none after the last.
    EXPECT_EQ(MyUtilString::lineTokenize("aaa bbb ccc", 5), "aaa\nbbb\nccc");
}

TEST(MyUtilString, WildcardPattern)
{
    // Star, question mark and plus get a dot in front, so they stand for any characters: any
    // number, at most one, and at least one. A star that already follows a dot is left alone, so
    // "a.*" does not gain a second dot.
    const struct {
        const char* pattern;
        const char* regex;
    } cases[] = {{"ab*", "ab.*"}, {"a.*", "a.*"}, {"*a?b+", ".*a.?b.+"}, {"abc", "abc"}};
    for (const auto& c : cases) {
        const QRegularExpression re = MyUtilString::myRegularExpressionPattern(c.pattern);
        EXPECT_EQ(re.pattern(), c.regex);
        EXPECT_FALSE(re.patternOptions() & QRegularExpression::CaseInsensitiveOption);
    }
    EXPECT_TRUE(MyUtilString::myRegularExpressionPattern("ab*").match("abxyz").hasMatch());
    EXPECT_FALSE(MyUtilString::myRegularExpressionPattern("ab*").match("ABxyz").hasMatch());
}

TEST(MyUtilString, HtmlConversions)
{
    EXPECT_TRUE(MyUtilString::isHtml("<html><body>"));
    // A single less-than sign is enough, even where no tag follows.
    EXPECT_TRUE(MyUtilString::isHtml("a < b"));
    EXPECT_FALSE(MyUtilString::isHtml("plain"));
    EXPECT_FALSE(MyUtilString::isHtml(QString()));

    // Carriage return and line feed together make one break, not two, and either one alone makes
    // one as well. The way back gives a plain line feed, so the kind of line end is not restored.
    EXPECT_EQ(MyUtilString::convertPlainToHTML("a<b> & c\r\nd\re\nf"),
              "a&lt;b&gt;&nbsp;&amp;&nbsp;c<br>d<br>e<br>f");
    EXPECT_EQ(MyUtilString::convertHTMLToPlain("a&lt;b&gt;&nbsp;&amp;&nbsp;c<br>d"), "a<b> & c\nd");
    // An escaped entity is decoded once only.
    EXPECT_EQ(MyUtilString::convertHTMLToPlain("&amp;lt;"), "&lt;");
    // The text itself contains an entity. Its ampersand is escaped on the way out and decoded once
    // on the way back, so the user's characters survive the round trip.
    EXPECT_EQ(MyUtilString::convertHTMLToPlain(MyUtilString::convertPlainToHTML("x &lt; y")), "x &lt; y");

    // A closing font tag after the break is overlooked; another closing tag there is not.
    for (const char* yes : {"a<br>", "a<br/>", "a<br />", "a<br></font>", "<br /></font>"})
        EXPECT_TRUE(MyUtilString::endsWithBr(yes)) << yes;
    for (const char* no : {"a", "<br>a", "a<br></b>", "</font>", ""})
        EXPECT_FALSE(MyUtilString::endsWithBr(no)) << no;
}

TEST(MyUtilString, HtmlToPlain)
{
    // Runs of blanks shrink to one and inline tags disappear. The opening and closing tags of
    // paragraphs and list items each give a line feed, which is why two list items have an empty
    // line between them. Entities are decoded once.
    const struct {
        const char* html;
        const char* plain;
    } cases[] = {
        {"Hello  <b>big</b>   world<p>x</p>", "Hello big world\nx\n"},
        {"a&amp;b<br>c", "a&b\nc"},
        {"a<br/>b", "a\nb"},
        {"<li>one</li><li>two</li>", "\none\n\ntwo\n"},
        {"x &eacute; y", "x \u00e9 y"},
        {"&amp;lt;", "&lt;"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyUtilString::htmlToPlain(QString::fromUtf8(c.html)), QString::fromUtf8(c.plain)) << c.html;
}

TEST(MyUtilString, HtmlNormalize)
{
    // A new paragraph closes the open one, since paragraphs do not nest. Tags still open at the
    // end are closed from the innermost outwards: bold before italic. Line breaks need no closing
    // tag and keep their spelling. Tag names match in either case: the added closing tag is lower
    // case, while the given upper-case one stays and closes the lower-case paragraph.
    const struct {
        const char* html;
        const char* normalized;
    } cases[] = {
        {"<p>a<p>b", "<p>a</p><p>b</p>"},
        {"<p>a</p><p>b</p>", "<p>a</p><p>b</p>"},
        {"<b>x", "<b>x</b>"},
        {"<i><b>x", "<i><b>x</b></i>"},
        {"a<br/>b<br>c", "a<br/>b<br>c"},
        {"x &amp; y", "x &amp; y"},
        {"<P class=\"c\">a<p>b</P>", "<P class=\"c\">a</p><p>b</P>"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyUtilString::htmlNormalize(c.html), c.normalized) << c.html;
}
