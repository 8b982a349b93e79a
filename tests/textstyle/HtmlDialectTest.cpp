/*
 * Checks the HTML dialect in both directions: how markup turns into runs and ranges in a document,
 * and how an attribute set turns into markup. Reader tests pass a string through a helper that
 * builds a fresh document, then look at its runs (style and text) and its ranges (key, value,
 * start, end), which count positions in the same displayed text. Writer tests compare exact output
 * or feed it back to the reader, so the two halves must agree on names, order and encoding. Cases
 * sit in tables, and failure messages mostly carry the input to identify the row.
 */
#include "textstyle/MyBibleDictTextFormatParent.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "textstyle/SimpleAttributeSet.h"
#include "textstyle/StyleConstants.h"
#include "util/MyColor.h"
#include "util/MyHTMLParser.h"
#include "util/StringBuilder.h"

#include <gtest/gtest.h>

namespace {

// Holds the document together with the text span returned for it, since runs and ranges are read
// from the first and the plain text from the second.
struct Read {
    std::shared_ptr<MyDocument> doc;
    std::shared_ptr<MyTextSpan> span;
    // The index must lie within the run list, so tests that depend on a certain split of the text
    // assert the run count first.
    const MyDocumentSpan& run(int i) const { return *doc->textSpanList.at(i); }
    QString text() const { return span->toPlainText(); }
    /// The run that holds the position.
    const MyDocumentSpan* runAt(int position) const
    {
        // Adds up run lengths, so a run covers its start but not its end: with runs of 2 and 3
        // positions, position 2 belongs to the second. The length comes from the run and not from
        // its text, because a picture takes one position.
        int p = 0;
        for (const auto& s : doc->textSpanList) {
            if (position < p + s->length())
                return s.get();
            p += s->length();
        }
        // Reached when the position lies at or past the end of the last run, and for a document
        // without runs.
        return nullptr;
    }
    /// The last run whose text is exactly the given one.
    const MyDocumentSpan* lastRunOf(QLatin1String text) const
    {
        // The loop goes on after a match, so the last one wins. Matching is on the whole text of a
        // run: "a " with its space is not "a", which lets a table ask for a footnote mark "a" that
        // follows the plain word "a ".
        const MyDocumentSpan* found = nullptr;
        for (const auto& s : doc->textSpanList)
            if (s->text == text)
                found = s.get();
        return found;
    }
};

// Reads HTML into a new document, so no runs, ranges or position count carry over from one case to
// the next. Without a font size the reader falls back on its own base, which the relative size
// tests show to be 20.
Read read(const QString& html, std::optional<int> fontSize = std::nullopt, bool detectLinks = false)
{
    Read r;
    r.doc = std::make_shared<MyDocument>();
    // Set before the parse, because the runs receive their link flag while the HTML is being read.
    r.doc->detectLinks = detectLinks;
    r.span = r.doc->fromHtmlFull(nullptr, html, fontSize);
    return r;
}

// The colour expected on a link's text where no font colour takes precedence; the colour tables
// below use it to tell a link from red letters.
const quint32 kLink = MyColor::MyBlue4.rgba();

} // namespace

// A change of mark starts a new run, so one bold letter between two plain ones gives three runs.
// The table then covers the tags that share a look, nested marks, and a mark that is never closed,
// which still styles the text up to the end of the input.
TEST(HtmlReader, MarksStyleTheTextInside)
{
    auto r = read(QStringLiteral("a<b>b</b>c"));
    ASSERT_EQ(r.doc->textSpanList.size(), 3);
    EXPECT_FALSE(r.run(0).bold);
    EXPECT_TRUE(r.run(1).bold);
    EXPECT_FALSE(r.run(2).bold);

    struct Case {
        const char* html;
        bool bold;
        bool italic;
    };
    const Case cases[] = {
        {"<em>x</em>", true, false},       {"<strong>x</strong>", true, false},
        {"<cite>x</cite>", false, true},   {"<dfn>x</dfn>", false, true},
        {"<i>x</i>", false, true},         {"<b><i>x</i></b>", true, true},
        {"<b>y <i>x</i></b>", true, true}, {"<b>x", true, false},
    };
    for (const auto& c : cases) {
        auto rr = read(QString::fromLatin1(c.html));
        // The marked letter is the last run in each row. In the row that starts with "y " the
        // italic opens later, so its "x" is a run of its own that must still be bold from the
        // outer mark.
        const MyDocumentSpan& last = *rr.doc->textSpanList.constLast();
        EXPECT_EQ(last.text, QStringLiteral("x")) << c.html;
        EXPECT_EQ(last.bold, c.bold) << c.html;
        EXPECT_EQ(last.italic, c.italic) << c.html;
    }
}

TEST(HtmlReader, RelativeSizes)
{
    // Relative sizes multiply: small takes 0.8 of the size around it, and big undoes that, so 20
    // comes back as 20. With no size given, 16 is 0.8 of the base 20, and superscript shrinks by
    // the same factor, from 10 to 8.
    EXPECT_DOUBLE_EQ(*read(QStringLiteral("<big><small>x</small></big>"), 20).run(0).size, 20.0);
    EXPECT_DOUBLE_EQ(*read(QStringLiteral("<small>x</small>")).run(0).size, 16.0);
    EXPECT_DOUBLE_EQ(*read(QStringLiteral("<sup>1</sup>")).run(0).size, 16.0);
    EXPECT_DOUBLE_EQ(*read(QStringLiteral("<font style=\"font-size: 10px\"><sup>1</sup></font>")).run(0).size, 8.0);
}

// Marks opened after the first word of a sized text keep its size; of marks opened together the
// innermost sizes the text.
TEST(HtmlReader, SizeOfTheEnclosingMarks)
{
    struct Case {
        const char* html;
        const char* word;
        // No value means the run must carry no size at all, which differs from carrying the base
        // size.
        std::optional<double> size;
    };
    // Absolute sizes replace the outer one, while small and superscript scale it: 30 gives 24, 10
    // gives 8, and small on the base gives 16. The px and pt numbers are both taken as they stand.
    // Rows such as " the beginning" ask for text after an inner anchor has closed, where the outer
    // size must apply again.
    const Case cases[] = {
        {"<font style=\"font-size: 20px\">3 <a name=\"X;1\">In</a> the beginning</font>", "In", 20},
        {"<font style=\"font-size: 20px\"><a name=\"X;1\">In</a> the beginning</font>", " the beginning", 20},
        {"<font style=\"font-size: 20px\"><a href=\"#dx\">In</a> the <a href=\"#dy\">end</a></font>", "end", 20},
        {"<font style=\"font-size: 20px\">a <b><i>word</i></b></font>", "word", 20},
        {"<font style=\"font-size: 30px\">a <small>word</small></font>", "word", 24},
        {"<small>a <a href=\"#dx\">word</a></small>", "word", 16},
        {"<font style=\"font-size: 20px\">a <font style=\"font-size: 10px\">word</font></font>", "word", 10},
        {"<font style=\"font-size: 10px\">a <sup>1</sup></font>", "1", 8},
        {"a <a href=\"#dx\">word</a>", "word", std::nullopt},
        // A footnote wrapped in the page's font: both lines in the footnote's own size.
        {"<font style=\"font-size: 20pt\"><font style=\"font-size: 19pt\">green</font><br>"
         "<font style=\"font-size: 19pt\">still</font></font>",
         "green", 19},
        {"<font style=\"font-size: 20pt\"><font style=\"font-size: 19pt\">green</font><br>"
         "<font style=\"font-size: 19pt\">still</font></font>",
         "still", 19},
        {"<font style=\"font-size: 20pt\"><font style=\"font-size: 19pt\"><a name=\"X;1\">a</a> b</font></font>", " b",
         19},
    };
    for (const auto& c : cases) {
        auto r = read(QString::fromLatin1(c.html));
        const MyDocumentSpan* run = r.lastRunOf(QLatin1String(c.word));
        // Stops the test when no run has exactly this text, because the next check follows the
        // pointer.
        ASSERT_NE(run, nullptr) << c.html;
        EXPECT_EQ(run->size, c.size) << c.html;
    }
}

// Marks opened after the first word of a text in a family keep that family: a verse written
// as HTML is one font tag around the name anchors of its words.
TEST(HtmlReader, FamilyOfTheEnclosingMarks)
{
    struct Case {
        const char* html;
        const char* word;
        const char* family;
    };
    // The innermost family wins, and it comes back after an anchor inside it closes. An empty
    // family means none was set: once a font tag is closed, a later anchor must not still see
    // "Sans". The tt tag counts as a family of its own and is inherited in the same way.
    const Case cases[] = {
        {"<font face=\"Sans\">3 <a name=\"X;1\">In</a> the beginning</font>", "In", "Sans"},
        {"<font face=\"Sans\"><a name=\"X;1\">In</a> the beginning</font>", " the beginning", "Sans"},
        {"<font face=\"Sans\"><a name=\"X;1\">The </a><a name=\"X;2\">light </a></font>", "light ", "Sans"},
        {"<font face=\"Sans\">a <a name=\"F;a\"><font style=\"font-size: 13pt\"><sup>a</sup></font></a></font>", "a",
         "Sans"},
        {"<font face=\"Sans\">a <a href=\"#dx\">word</a></font>", "word", "Sans"},
        {"<font face=\"Sans\">a <font face=\"Cardo\">word</font></font>", "word", "Cardo"},
        {"<font face=\"Cardo\">a <font face=\"Sans\">b <a name=\"X;1\">word</a></font></font>", "word", "Sans"},
        {"<tt>a <a href=\"#dx\">word</a></tt>", "word", "Roboto Mono"},
        {"<font face=\"Sans\">a</font> <a name=\"X;1\">word</a>", "word", ""},
        {"a <a href=\"#dx\">word</a>", "word", ""},
        {"<font face=\"Cardo\"><font face=\"Sans\">word</font></font>", "word", "Sans"},
        {"<font face=\"Cardo\"><font face=\"Sans\"><a name=\"X;1\">a</a> word</font></font>", " word", "Sans"},
    };
    for (const auto& c : cases) {
        auto r = read(QString::fromLatin1(c.html));
        const MyDocumentSpan* run = r.lastRunOf(QLatin1String(c.word));
        ASSERT_NE(run, nullptr) << c.html;
        EXPECT_EQ(run->family, QLatin1String(c.family)) << c.html;
    }
}

// Words opened after the first inside red letters, a bold title or an underline keep that style:
// a verse written as HTML wraps its words' name anchors in the tags it shares with them.
TEST(HtmlReader, StyleOfTheEnclosingMarks)
{
    // Looked up by the same names the rows use in their font tags, so the table does not depend on
    // the exact shade behind a name.
    const quint32 red = *MyColor::getColor(QStringLiteral("red"));
    const quint32 blue = *MyColor::getColor(QStringLiteral("blue"));
    struct Case {
        const char* html;
        const char* word;
        std::optional<quint32> color;
        bool bold;
        bool italic;
        bool underline;
    };
    // Red, bold, italic and underline pass down to marks opened later, but a link's own look does
    // not: in the last row "word" opens after the link's first text and has neither link colour
    // nor underline. The other way round, a link opened after some red text takes the link colour
    // over red.
    const Case cases[] = {
        {"<font color=\"red\"><a name=\"X;1\">Verily, </a><a name=\"X;2\">verily</a></font>", "verily", red, false,
         false, false},
        {"<font color=\"red\">a <font color=\"blue\"><a name=\"X;1\">b</a> word</font></font>", " word", blue, false,
         false, false},
        {"<font color=\"red\">a <a href=\"#dx\">word</a></font>", "word", kLink, false, false, true},
        {"<b><a name=\"X;1\">To </a><a name=\"X;2\">the</a></b>", "the", std::nullopt, true, false, false},
        {"<i>a <a name=\"X;1\">word</a></i>", "word", std::nullopt, false, true, false},
        {"<u>a <a name=\"X;1\">word</a></u>", "word", std::nullopt, false, false, true},
        {"<b><i>a <font color=\"red\">word</font></i></b>", "word", red, true, true, false},
        {"<font color=\"red\">a</font> <b><a name=\"X;1\">word</a></b>", "word", std::nullopt, true, false, false},
        {"<a href=\"#dx\">a <b>word</b></a>", "word", std::nullopt, true, false, false},
    };
    for (const auto& c : cases) {
        auto r = read(QString::fromLatin1(c.html));
        const MyDocumentSpan* run = r.lastRunOf(QLatin1String(c.word));
        ASSERT_NE(run, nullptr) << c.html;
        EXPECT_EQ(run->color, c.color) << c.html;
        EXPECT_EQ(run->bold, c.bold) << c.html;
        EXPECT_EQ(run->italic, c.italic) << c.html;
        EXPECT_EQ(run->underline, c.underline) << c.html;
    }
}

// The start of the address picks the key and is cut from the value, so "#dlogos/STRONG" becomes
// DICTREF with "logos/STRONG". Web addresses are kept whole under INTERNET. For an operation the
// cut ends at the first semicolon, and the rest, "SEARCH;love", stays one value.
TEST(HtmlReader, LinkAnchorsGiveRanges)
{
    struct Case {
        const char* html;
        const char* key;
        const char* value;
        // The end is exclusive, so it equals the number of positions the link text takes: "John
        // 3:16" ends at 9, and an x followed by a superscript 1 ends at 2.
        int end;
    };
    const Case cases[] = {
        {"<a href=\"#b43.3.16\">John 3:16</a>", "BIBLEREF", "43.3.16", 9},
        {"<a href=\"#dlogos/STRONG\">logos</a>", "DICTREF", "logos/STRONG", 5},
        {"<a href=\"#sG3056\">G3056</a>", "STRONG", "G3056", 5},
        {"<a href=\"#OP;SEARCH;love\">search</a>", "OPERATION", "SEARCH;love", 6},
        {"<a href=\"https://example.org/a\">site</a>", "INTERNET", "https://example.org/a", 4},
        {"<a href=\"http://example.org\">x<sup>1</sup></a>", "INTERNET", "http://example.org", 2},
    };
    for (const auto& c : cases) {
        auto r = read(QString::fromLatin1(c.html));
        ASSERT_EQ(r.doc->mySpanV.size(), 1) << c.html;
        const MySpanDocument& range = r.doc->mySpanV.at(0);
        EXPECT_EQ(range.key, QString::fromLatin1(c.key)) << c.html;
        EXPECT_EQ(range.value.toString(), QString::fromLatin1(c.value)) << c.html;
        EXPECT_EQ(range.start, 0) << c.html;
        EXPECT_EQ(range.end, c.end) << c.html;
        EXPECT_EQ(*r.run(0).color, kLink) << c.html;
        EXPECT_TRUE(r.run(0).underline) << c.html;
    }
    // An address of a kind the reader does not map, here ftp, leaves no range, though its text is
    // still read.
    EXPECT_TRUE(read(QStringLiteral("<a href=\"ftp://x\">x</a>")).doc->mySpanV.isEmpty());
    // A link without text would give a range of length zero, so none is recorded.
    EXPECT_TRUE(read(QStringLiteral("<a href=\"#b1.1.1\"></a>")).doc->mySpanV.isEmpty());
}

TEST(HtmlReader, NameAnchorsGiveOneRangePerPair)
{
    // The name holds key and value in turn, separated by semicolons, and all its pairs cover the
    // same text. The x takes position 0, so both ranges run from 1 to 4.
    auto r = read(QStringLiteral("x<a name=\"STRONG;H430;MORPH;N\">God</a>"));
    ASSERT_EQ(r.doc->mySpanV.size(), 2);
    EXPECT_EQ(r.doc->mySpanV[0].key, QStringLiteral("STRONG"));
    EXPECT_EQ(r.doc->mySpanV[0].value.toString(), QStringLiteral("H430"));
    EXPECT_EQ(r.doc->mySpanV[1].key, QStringLiteral("MORPH"));
    EXPECT_EQ(r.doc->mySpanV[1].start, 1);
    EXPECT_EQ(r.doc->mySpanV[1].end, 4);
    // A name anchor carries data without looking like a link, so the word keeps the plain look of
    // the text around it.
    EXPECT_FALSE(r.run(1).underline);
    EXPECT_FALSE(r.run(1).color.has_value());

    // A key left over without a value is dropped, while the complete pair before it still counts.
    EXPECT_EQ(read(QStringLiteral("<a name=\"STRONG;H430;MORPH\">God</a>")).doc->mySpanV.size(), 1);
}

TEST(HtmlReader, FontColourAndLinks)
{
    const quint32 red = *MyColor::getColor(QStringLiteral("red"));
    struct Case {
        const char* html;
        quint32 color;
    };
    // When font and link open together around the same text, the font colour wins in either
    // nesting order. When text comes between them, as "pre " does, the link opened later takes its
    // own colour. The underline stays in all three rows.
    const Case cases[] = {
        {"<font color=\"red\"><a href=\"#dx\">link</a></font>", red},
        {"<a href=\"#dx\"><font color=\"red\">link</font></a>", red},
        {"<font color=\"red\">pre <a href=\"#dx\">link</a></font>", kLink},
    };
    for (const auto& c : cases) {
        auto r = read(QString::fromLatin1(c.html));
        // Found by position because the link is the first run in two of the rows and the second in
        // the third.
        const MyDocumentSpan& link = *r.runAt(static_cast<int>(r.text().indexOf(QLatin1String("link"))));
        EXPECT_EQ(*link.color, c.color) << c.html;
        EXPECT_TRUE(link.underline) << c.html;
    }
}

TEST(HtmlReader, FontStyleDeclarations)
{
    struct Case {
        const char* html;
        std::optional<double> size;
    };
    // A font size is taken when it opens the style and is given in px or pt. Placed after another
    // declaration, given in em, or written as the size attribute of a font tag, it leaves the run
    // without a size.
    const Case cases[] = {
        {"<span style=\"font-size: 14px\">x</span>", 14},
        {"<span style=\"font-size:9pt;color:red\">x</span>", 9},
        {"<span style=\"color: red; font-size: 14px\">x</span>", std::nullopt},
        {"<span style=\"font-size: 14em\">x</span>", std::nullopt},
        {"<font size=\"7\">x</font>", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(QString::fromLatin1(c.html)).run(0).size, c.size) << c.html;

    // Weight, slant and background are read from one style together, so unlike the size they need
    // not come first. The background gains full opacity: 00ff00 becomes FF00FF00.
    auto r = read(QStringLiteral("<span style=\"font-weight: bold;font-style: italic;background-color:#00ff00\">x</span>"));
    EXPECT_TRUE(r.run(0).bold);
    EXPECT_TRUE(r.run(0).italic);
    EXPECT_EQ(*r.run(0).background, 0xFF00FF00u);
    // A colour that cannot be read leaves the run without one instead of falling back to black; a
    // negative number counts as unreadable too.
    EXPECT_FALSE(read(QStringLiteral("<font color=\"nonsense\">x</font>")).run(0).color.has_value());
    EXPECT_FALSE(read(QStringLiteral("<font color=\"-1\">x</font>")).run(0).color.has_value());
    // A plain decimal number is taken as the colour value with full opacity added, so 255 is pure
    // blue.
    EXPECT_EQ(*read(QStringLiteral("<font color=\"255\">x</font>")).run(0).color, 0xFF0000FFu);
}

TEST(HtmlReader, BreaksParagraphsAndCells)
{
    struct Case {
        const char* html;
        const char* text;
    };
    // A paragraph tops up the line feeds already present to two: after "a" it adds two, after one
    // break one, after two breaks none, and at the very start nothing. Closing a paragraph,
    // heading or blockquote leaves two as well. A cell ends with space, tab, space, and a row with
    // a line feed. The rule tag gives a line feed only in its self-closed form.
    const Case cases[] = {
        {"<p>a", "a"},
        {"a<p>b", "a\n\nb"},
        {"a<br><p>b", "a\n\nb"},
        {"a<br><br><p>b", "a\n\nb"},
        {"a<p>b</p>", "a\n\nb\n\n"},
        {"a<hr>b", "ab"},
        {"a<hr/>b", "a\nb"},
        {"<table><tr><td>x</td><td>y</td></tr></table>", "x \t y \t \n"},
        {"a<h2>T</h2>b", "a\n\nT\n\nb"},
        {"a<blockquote>q</blockquote>", "a\n\nq\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(QString::fromLatin1(c.html)).text(), QString::fromLatin1(c.text)) << c.html;
}

TEST(HtmlReader, PicturesTakeOnePosition)
{
    // The text takes positions 0 and 1 and the picture 2, so the link range after it starts at 3.
    // A picture that took no position would shift the ranges behind it.
    auto r = read(QStringLiteral("ab<img src=\"myfile://3\" width=\"10\"><a href=\"#b1.1.1\">c</a>"));
    ASSERT_EQ(r.doc->textSpanList.size(), 3);
    EXPECT_EQ(r.run(0).text, QStringLiteral("ab"));
    EXPECT_EQ(r.run(1).kind, MyDocumentSpan::Kind::Picture);
    EXPECT_EQ(r.run(1).imageUrl, QStringLiteral("myfile://3")) << "no stored picture: loaded as an address";
    EXPECT_EQ(*r.run(1).imageWidth, 10.0);
    EXPECT_FALSE(r.run(1).imageHeight.has_value());
    EXPECT_EQ(r.doc->mySpanV.at(0).start, 3);

    // An image tag without a source adds neither a run nor a position, so the text on both sides
    // stays adjacent and the length is 2.
    auto none = read(QStringLiteral("a<img>b"));
    EXPECT_EQ(none.text(), QStringLiteral("ab"));
    EXPECT_EQ(none.doc->textLen, 2);
}

TEST(HtmlReader, DetectLinksOpensOnlyWhenAsked)
{
    // The flag on the run is separate from the INTERNET range, which the link table above gets
    // with detection off.
    EXPECT_TRUE(read(QStringLiteral("<a href=\"https://x.org\">x</a>"), std::nullopt, true).run(0).opensLink);
    EXPECT_FALSE(read(QStringLiteral("<a href=\"https://x.org\">x</a>")).run(0).opensLink);
}

TEST(HtmlReader, SpanColourDefaultsToTheProgramText)
{
    // Without a colour argument the span takes the document's own text colour; a colour passed as
    // the fourth argument replaces it.
    auto r = read(QStringLiteral("x"));
    EXPECT_EQ(r.span->color, static_cast<quint32>(r.doc->color));
    auto doc = std::make_shared<MyDocument>();
    EXPECT_EQ(*doc->fromHtmlFull(nullptr, QStringLiteral("x"), std::nullopt, 0xFF112233u)->color, 0xFF112233u);
}

TEST(HtmlReader, ReaderAndRunRoadShareOnePositionCounter)
{
    // A dictionary entry mixes both roads: ranges from either must be
    // offsets into the one displayed text.
    auto doc = std::make_shared<MyDocument>();
    // Takes positions 0 to 3. With no attribute set the text adds no range, so the two ranges
    // checked below come from the link and from DICTSTART.
    doc->addInsertString(QStringLiteral("head"), nullptr);
    MyHTMLParser parser;
    // The parser has to be set up for this dialect before it parses. Its elements are then handed
    // to the document one by one and in order, since each starts where the text so far ends.
    MyDocument::configureParser(parser);
    parser.parse(QStringLiteral("<br><a href=\"#b1.1.1\">Gen</a>"));
    for (const auto& e : parser.elemV)
        doc->addHtml(*e);
    SimpleAttributeSet set;
    set.addAttribute(QStringLiteral("DICTSTART"), QStringLiteral("Y"));
    doc->addInsertString(QStringLiteral(" "), &set);
    const QString text = doc->getSpannableText()->toPlainText();
    EXPECT_EQ(text, QStringLiteral("head\nGen "));
    ASSERT_EQ(doc->mySpanV.size(), 2);
    // Cutting the displayed text by the range's own offsets shows that they fit it: the break is
    // at 4 and "Gen" fills 5 to 7. The space added by the other road therefore starts at 8.
    EXPECT_EQ(text.mid(doc->mySpanV[0].start, doc->mySpanV[0].end - doc->mySpanV[0].start), QStringLiteral("Gen"));
    EXPECT_EQ(doc->mySpanV[1].start, 8);
}

// ---- The writer ----

TEST(HtmlWriter, OutsideValuesCannotAddMarkupOrKeys)
{
    // Both values contain a quote that would end the attribute they are written into, and the
    // first goes on with a complete link.
    SimpleAttributeSet set;
    set.addAttribute(QStringLiteral("DICTREF"), QStringLiteral("x\"><a href=\"#OP;DELETE\">y"));
    StyleConstants::setFontFamily(set, QStringLiteral("Evil\" onclick=\"x"));
    const QString html = MyBibleDictTextFormatParent::attributedStringToHtml(QStringLiteral("t"), &set);
    EXPECT_FALSE(html.contains(QLatin1String("<a href")));
    EXPECT_FALSE(html.contains(QLatin1String("\" onclick")));

    // Reading the HTML back shows that the encoding loses nothing: there is one range, with the
    // value exactly as it was set, and the link inside the value has not become a range of its
    // own.
    auto doc = std::make_shared<MyDocument>();
    doc->fromHtmlFull(nullptr, html);
    ASSERT_EQ(doc->mySpanV.size(), 1);
    EXPECT_EQ(doc->mySpanV[0].key, QStringLiteral("DICTREF"));
    EXPECT_EQ(doc->mySpanV[0].value.toString(), QStringLiteral("x\"><a href=\"#OP;DELETE\">y"));
}

TEST(HtmlWriter, RecordedTags)
{
    struct Case {
        const char* text;
        bool escape;
        const char* recorded;
        const char* expected;
    };
    // Recording keeps the decoded text; the HTML written stays what it is
    // without recording, so escaped markup of a module never becomes markup.
    const Case cases[] = {
        {"a&nbsp;b", true, "a b", "<b>a&nbsp;b</b>"},
        {"a&nbsp;b", false, "a b", "<b>a&nbsp;b</b>"},
        {"&lt;b&gt;x&lt;/b&gt;", false, "<b>x</b>", "<b>&lt;b&gt;x&lt;/b&gt;</b>"},
        {"&lt;b&gt;x&lt;/b&gt;", true, "<b>x</b>", "<b>&lt;b&gt;x&lt;/b&gt;</b>"},
        {"&lt;a href=\"#OP;DELETE\"&gt;y", false, "<a href=\"#OP;DELETE\">y",
         "<b>&lt;a href=\"#OP;DELETE\"&gt;y</b>"},
        {"<br>", false, "\n", "<br>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MyBibleDictTextFormatParent f;
        // Recording and the output buffer are both set up before the text is added, as the one
        // call fills both. A new formatter for each row keeps earlier records out of the count.
        f.setRecordHtmlTags(true);
        f.setHtmlSB(std::make_shared<StringBuilder>());
        SimpleAttributeSet bold;
        StyleConstants::setBold(bold, true);
        f.addHtml(QString::fromLatin1(c.text), &bold, nullptr, c.escape);
        // One call gives one record, even when the text holds several escaped tags.
        ASSERT_EQ(f.getHtmlTagV()->size(), 1);
        EXPECT_EQ(f.getHtmlTagV()->elementAt(0).text, QString::fromLatin1(c.recorded));
        EXPECT_EQ(f.getHtml(), QString::fromLatin1(c.expected));
        // The written HTML is read again because the fifth row holds an escaped operation link,
        // which must come back as text and not as a range.
        auto doc = std::make_shared<MyDocument>();
        doc->fromHtmlFull(nullptr, f.getHtml());
        for (const MySpanDocument& range : doc->mySpanV)
            EXPECT_NE(range.key, QStringLiteral("OPERATION"));
    }
    // The paragraph state follows tags passed as the whole text, and works here with recording
    // left off.
    MyBibleDictTextFormatParent f;
    f.setHtmlSB(std::make_shared<StringBuilder>());
    f.addHtml(QStringLiteral("<p>"), nullptr);
    EXPECT_TRUE(f.getIsParagraphOpen());
    f.addHtml(QStringLiteral("</p>"), nullptr);
    EXPECT_FALSE(f.getIsParagraphOpen());
}

// Sends each key through writer and reader in turn. The attribute names used by the writer and the
// keys restored by the reader must match exactly, so a key added on one side needs its counterpart
// on the other.
TEST(HtmlRoundTrip, EverySemanticKeyAndStyleSurvives)
{
    const char* keys[] = {"VERSENAME", "CMTREF",   "BIBLE",     "DICTSTART",       "STRONG",      "DICTREF",
                          "MORPH",     "FOOTNOTE", "INTERNET",  "BIBLEREF",        "BIBLEREFEXTENDED",
                          "SOURCEOBJ", "PREVIOUS", "NEXT",      "PREVIOUSCHAPTER", "NEXTCHAPTER", "CROSSREFOPEN",
                          "OPERATION"};
    for (const char* key : keys) {
        // Values with a tab, a semicolon, a backslash and markup characters.
        const QString value = QStringLiteral("a\tb;c\\d<&>\"e");
        // The semicolon in the value is also what separates keys from values in a name anchor, and
        // the quote is what closes the attribute. Unless both are encoded, the value would come
        // back cut short or split into further pairs.
        SimpleAttributeSet set;
        set.addAttribute(QString::fromLatin1(key), value);
        const QString html = MyBibleDictTextFormatParent::attributedStringToHtml(QStringLiteral("word"), &set);
        auto doc = std::make_shared<MyDocument>();
        doc->fromHtmlFull(nullptr, html);
        ASSERT_EQ(doc->mySpanV.size(), 1) << key << " " << html.toStdString();
        EXPECT_EQ(doc->mySpanV[0].key, QString::fromLatin1(key));
        EXPECT_EQ(doc->mySpanV[0].value.toString(), value) << key;
        EXPECT_EQ(doc->mySpanV[0].end, 4) << key;
    }
    // These two keys are set as integers, unlike the text values above. HTML holds text alone, so
    // 17 returns as "17" and callers must convert it.
    for (const char* key : {"WORDID", "WORDSTARTPOS"}) {
        SimpleAttributeSet set;
        set.addAttribute(QString::fromLatin1(key), 17);
        auto doc = std::make_shared<MyDocument>();
        doc->fromHtmlFull(nullptr, MyBibleDictTextFormatParent::attributedStringToHtml(QStringLiteral("w"), &set));
        ASSERT_EQ(doc->mySpanV.size(), 1) << key;
        EXPECT_EQ(doc->mySpanV[0].value.toString(), QStringLiteral("17")) << "integers come back as text";
    }

    // All styles are set on one letter, and they must come back on a single run even though the
    // writer spreads them over several nested tags.
    SimpleAttributeSet style;
    StyleConstants::setBold(style, true);
    StyleConstants::setItalic(style, true);
    StyleConstants::setUnderline(style, true);
    StyleConstants::setForeground(style, 0xFF123456u);
    StyleConstants::setBackground(style, 0xFF654321u);
    StyleConstants::setFontFamily(style, QStringLiteral("Cardo"));
    StyleConstants::setFontSize(style, 15);
    auto doc = std::make_shared<MyDocument>();
    doc->fromHtmlFull(nullptr, MyBibleDictTextFormatParent::attributedStringToHtml(QStringLiteral("w"), &style));
    ASSERT_EQ(doc->textSpanList.size(), 1);
    const MyDocumentSpan& s = *doc->textSpanList[0];
    EXPECT_TRUE(s.bold);
    EXPECT_TRUE(s.italic);
    EXPECT_TRUE(s.underline);
    EXPECT_EQ(*s.color, 0xFF123456u);
    EXPECT_EQ(*s.background, 0xFF654321u);
    EXPECT_EQ(s.family, QStringLiteral("Cardo"));
    EXPECT_EQ(*s.size, 15.0);

    // A superscript counts as one position however long its text is: "12" has two characters but a
    // document length of 1. Range offsets after it depend on this.
    SimpleAttributeSet sup;
    StyleConstants::setSuperscript(sup);
    auto supDoc = std::make_shared<MyDocument>();
    supDoc->fromHtmlFull(nullptr, MyBibleDictTextFormatParent::attributedStringToHtml(QStringLiteral("12"), &sup));
    EXPECT_EQ(supDoc->textSpanList[0]->kind, MyDocumentSpan::Kind::Superscript);
    EXPECT_EQ(supDoc->textLen, 1);
}

TEST(HtmlWriter, ExactOutput)
{
    SimpleAttributeSet red;
    StyleConstants::setForeground(red, 0xFFFF0000u);
    // Starts as a copy, so the bold and the verse name belong to this set alone; the rows that use
    // the red set expect nothing but its colour.
    SimpleAttributeSet verse = red;
    StyleConstants::setBold(verse, true);
    verse.addAttribute(QStringLiteral("VERSENAME"), QStringLiteral("KJV\t3"));
    SimpleAttributeSet size14;
    StyleConstants::setFontSize(size14, 14);
    // Both colours have zero red, green and blue and differ in opacity, yet neither is written.
    // The next set has red 1, the smallest step away from black, and that is written.
    SimpleAttributeSet black;
    StyleConstants::setForeground(black, 0x00000000u);
    StyleConstants::setBackground(black, 0xFF000000u);
    SimpleAttributeSet nearBlack;
    StyleConstants::setForeground(nearBlack, 0xFF010000u);
    // The keys are added in an order other than the expected one, which shows that the writer puts
    // them in a fixed order of its own. The spaces around V must survive. WORDID is set as text
    // here and is left out, while the round trip above sets it as an integer and gets it back.
    SimpleAttributeSet names;
    names.addAttribute(QStringLiteral("MORPH"), QStringLiteral(" V "));
    names.addAttribute(QStringLiteral("DICTREF"), QStringLiteral("x/D"));
    names.addAttribute(QStringLiteral("VERSENAME"), QStringLiteral("K\t1"));
    names.addAttribute(QStringLiteral("WORDID"), QStringLiteral("3"));
    // Sets enough at once to fix the nesting order: rule, font, span, superscript, italic,
    // underline. The background is expected twice, as an attribute of the font tag and as a style
    // on the span.
    SimpleAttributeSet full;
    StyleConstants::setFontFamily(full, QStringLiteral("Cardo"));
    StyleConstants::setFontSize(full, 14);
    StyleConstants::setForeground(full, 0xFF00FF00u);
    StyleConstants::setBackground(full, 0xFF0000FFu);
    StyleConstants::setSuperscript(full);
    StyleConstants::setItalic(full, true);
    StyleConstants::setUnderline(full, true);
    full.addAttribute(QStringLiteral("hr"), true);
    // Spacing and alignment belong to the paragraph, so a set with nothing else must leave the
    // text bare.
    SimpleAttributeSet para;
    StyleConstants::setSpaceAbove(para, 15);
    StyleConstants::setAlignment(para);

    struct Case {
        const char* name;
        QString text;
        const SimpleAttributeSet* set;
        // Attributes that equal those of this set are left out, so text in the default style is
        // written without tags. Null means there is nothing to compare with.
        const SimpleAttributeSet* defaultSet;
        bool escape;
        bool withFontSize;
        QString expected;
    };
    // With escaping off, a text that is itself a tag goes out bare, without the font tag its set
    // would ask for; with escaping on, the same text is wrapped and shown literally. Leaving out
    // the font size still writes the font tag, just with no attributes.
    const Case cases[] = {
        {"no set", QStringLiteral("a<b"), nullptr, nullptr, true, true, QStringLiteral("a<b")},
        {"lone tag", QStringLiteral("<p>"), &red, nullptr, false, true, QStringLiteral("<p>")},
        {"escaped tag", QStringLiteral("<p>"), &red, nullptr, true, true,
         QStringLiteral("<font  color=\"#ff0000\">&lt;p&gt;</font>")},
        {"default omitted", QStringLiteral("x"), &red, &red, true, true, QStringLiteral("x")},
        {"verse label", QStringLiteral("3 "), &verse, nullptr, true, true,
         QStringLiteral("<a name=\"VERSENAME;KJV\t3\"><font  color=\"#ff0000\"><b>3&nbsp;</b></font></a>")},
        {"size without font size", QStringLiteral("x"), &size14, nullptr, true, false,
         QStringLiteral("<font >x</font>")},
        {"size", QStringLiteral("x"), &size14, nullptr, true, true,
         QStringLiteral("<font  style=\"font-size: 14pt\">x</font>")},
        {"black never written", QStringLiteral("x"), &black, nullptr, true, true, QStringLiteral("x")},
        {"red 1 written", QStringLiteral("x"), &nearBlack, nullptr, true, true,
         QStringLiteral("<font  color=\"#010000\">x</font>")},
        {"name order", QStringLiteral("x"), &names, nullptr, true, true,
         QStringLiteral("<a name=\"VERSENAME;K\t1;DICTREF;x/D;MORPH; V \">x</a>")},
        {"every tag", QStringLiteral("x"), &full, nullptr, true, true,
         QStringLiteral("<hr><font  face=\"Cardo\" style=\"font-size: 14pt\" color=\"#00ff00\" bgcolor=\"#0000ff\">"
                        "<span  style=\"background-color: #0000ff\"><sup><i><u>x</u></i></sup></span></font>")},
        {"paragraph keys", QStringLiteral("x"), &para, nullptr, true, true, QStringLiteral("x")},
    };
    for (const auto& c : cases) {
        // The writer appends to the buffer it is given, so each row needs an empty one.
        StringBuilder sb;
        MyBibleDictTextFormatParent::addHtml2(sb, c.text, c.set, c.defaultSet, c.escape, true, c.withFontSize, true);
        EXPECT_EQ(sb.toString(), c.expected) << c.name;
    }
}
TEST(HtmlWriter, SplitTextAtLineFeed)
{
    struct Case {
        const char* text;
        QStringList parts;
    };
    // A break becomes a part of its own, whichever way its tag is spelled. A lone carriage return
    // gives an empty part where a break tag gives a line feed. Two line ends in a row have an
    // empty part between them, which keeps the blank line, and an empty text gives no parts.
    const Case cases[] = {
        {"one<br>two", {QStringLiteral("one"), QStringLiteral("\n"), QStringLiteral("two")}},
        {"one<br />two<br/>three",
         {QStringLiteral("one"), QStringLiteral("\n"), QStringLiteral("two"), QStringLiteral("\n"),
          QStringLiteral("three")}},
        {"one\rtwo", {QStringLiteral("one"), QString(), QStringLiteral("two")}},
        {"a\r\n\r\nb", {QStringLiteral("a"), QStringLiteral("\n"), QString(), QStringLiteral("\n"), QStringLiteral("b")}},
        {"", {}},
    };
    // One formatter serves all rows, so a split must not depend on the text that was split before
    // it.
    MyBibleDictTextFormatParent f;
    for (const auto& c : cases) {
        QStringList got;
        for (const QString& s : f.splitTextAtLineFeed(QString::fromLatin1(c.text)))
            got << s;
        // Qt treats a null string and an empty one as equal, so the null strings in the table
        // match an empty part of either sort.
        EXPECT_EQ(got, c.parts) << c.text;
    }
}
