/*
 * Feeds short pieces of HTML to a tokenizer and compares the elements it collects in elemV. Most
 * tests are tables of input and expected output, where describe flattens the elements into one
 * line and plainTexts lists the plain text of each. Options are set before parse, because they
 * shape the elements as they are built. The later tests read the elements one at a time with next,
 * which moves position and keeps the open tags in stackV, and cover lookups and the separate
 * pushPop bookkeeping.
 */
#include "util/MyHTMLParser.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// One line per element: "T:" text, "C:" CDATA, "S:"/"E:"/"SE:" start, end and
// self-closed tags with their attributes in brackets.
QString describe(const MyHTMLParser& p)
{
    QStringList out;
    for (const auto& e : p.elemV) {
        if (e->isText) {
            // A CDATA section is a text element too and differs only by its tagName, so it has to
            // be told apart here.
            out << (e->tagName == QLatin1String("cdata") ? q("C:") : q("T:")) + e->text;
            continue;
        }
        // A self-closed tag has both flags set, so this pair must be tested first; otherwise it
        // would be printed as a plain start tag.
        QString s = e->isStartTag && e->isEndTag ? q("SE:") : e->isStartTag ? q("S:") : q("E:");
        s += e->tagName;
        if (e->attributeV.size() > 0) {
            QStringList attrs;
            for (const auto& a : e->attributeV)
                attrs << a.name + QLatin1Char('=') + a.value;
            s += QLatin1Char('[') + attrs.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        out << s;
    }
    return out.join(q(" | "));
}

QString parsed(const QString& text, bool decodeText = true, bool decodeAttribute = false)
{
    MyHTMLParser p;
    p.isDecodeText = decodeText;
    p.isDecodeAttribute = decodeAttribute;
    p.parse(text);
    return describe(p);
}

struct Case {
    const char* in;
    const char* out;
};

} // namespace

TEST(MyHTMLParser, TokenizesTagsTextAndAttributes)
{
    // A quote delimits a value only directly after the equals sign; after a blank, the blank and
    // the quotes become part of the value. A slash after an attribute without value turns into an
    // attribute of its own, so that input tag is not self-closed, while br with a blank before the
    // slash is.
    const Case cases[] = {
        {"", ""},
        {"hello", "T:hello"},
        {"a<b>big</b>c", "T:a | S:b | T:big | E:b | T:c"},
        {"<P Class=\"x\">", "S:p[Class=x]"}, // names lower-cased, attribute case kept
        {"<a href=\"x y\" b='it\"s'>", "S:a[href=x y,b=it\"s]"},
        {"<a c=d e>", "S:a[c=d,e=]"},
        {"<a c=d\ne=f>", "S:a[c=d,e=f]"},
        {"<a c=d/>", "S:a[c=d] | T:>"}, // an unquoted value ends the tag at "/"
        {"<a c= \"q\">", "S:a[c= \"q\"]"},
        {"<br/>", "SE:br"},
        {"<br />", "SE:br"},
        {"<img src=\"a.png\" />", "SE:img[src=a.png]"},
        {"</p>", "E:p"},
        {"<input disabled />", "S:input[disabled=,/=]"},
        {"<?xml version=\"1.0\"?>", "S:?xml[version=1.0,?=]"},
        {"<!DOCTYPE html>", "S:!doctype[html=]"},
        {"a<!-- x -->b", "T:a | T:b"},
        {"<!---->", ""},
        {"<![CDATA[a<b]]>", "C:a<b"},
        {"<![CDATA[&amp;]]>x", "C:&amp; | T:x"},
        {"a<<b>", "T:a< | S:b"},
        {"a < b>c", "T:a  | S:[b=] | T:c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsed(q(c.in)), q(c.out)) << c.in;
    // A null QString must behave like empty input.
    EXPECT_EQ(parsed(QString()), q(""));
}

TEST(MyHTMLParser, ControlWhiteSpaceInTagsReadsLikeBlanks)
{
    const Case cases[] = {
        {"<a\tc=\"1\"\r\nd='2'>", "S:a[c=1,d=2]"},
        {"<a\r\nhref=\"x\">", "S:a[href=x]"},
        {"<a\thref=x\tb>", "S:a[href=x,b=]"},
        {"<br\t/>", "SE:br"},
        {"<p\r>", "S:p"},
        {"<module\r\n\tlang=\"hu\"\r\n\turl=\"m.zip\"/>", "SE:module[lang=hu,url=m.zip]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsed(q(c.in)), q(c.out)) << c.in;
}

TEST(MyHTMLParser, DecodesReferencesInTextOnce)
{
    struct RefCase {
        const char* in;
        bool decodeText;
        const char* out;
    };
    // Each reference is decoded in a single pass, so an escaped ampersand followed by "lt;" yields
    // the text "&lt;" and is not decoded again. Hexadecimal references, the number 0, unknown
    // names and references without a semicolon stay as written.
    const RefCase cases[] = {
        {"&amp;&eacute;", true, "T:&é"},
        {"&amp;lt;", true, "T:&lt;"},
        {"&&amp;", true, "T:&&"},
        {"&lt;b&gt;", true, "T:<b>"},
        {"&#65;&#x41;&#0;", true, "T:A&#x41;&#0;"},
        {"&abcdefghij;", true, "T:&abcdefghij;"}, // ten name characters
        {"&amp", true, "T:&amp"},
        {"&foo;", true, "T:&foo;"},
        {"&amp;x", false, "T:&amp;x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsed(q(c.in), c.decodeText), q(c.out)) << c.in;
}

TEST(MyHTMLParser, DecodesAttributeValuesWhenAsked)
{
    // One value mixes a known, an unknown and an unterminated reference: only the first is
    // replaced.
    EXPECT_EQ(parsed(q("<a t=\"&amp;&foo;&x\">"), true, true), q("S:a[t=&&foo;&x]"));
    EXPECT_EQ(parsed(q("<a t=\"&#0000000065;\">"), true, true), q("S:a[t=A]"));
    // Decoding text does not imply decoding attributes; the two switches are independent.
    EXPECT_EQ(parsed(q("<a t=\"&amp;\">"), true, false), q("S:a[t=&amp;]"));
}

TEST(MyHTMLParser, DamagedInputBecomesText)
{
    // What happens to an unfinished tag depends on where the input stops. Cut off within its name,
    // it is kept as text, but after a blank has ended the name it is dropped. An unclosed quoted
    // value turns the whole tag and all that follows into text. An unclosed comment is dropped
    // after other text, yet a bare comment opening is kept.
    const Case cases[] = {
        {"text<b", "T:text | T:<b"},
        {"text<b ", "T:text"},
        {"text</", "T:text"},
        {"<a href=\"x>text", "T:<a href=\"x>text"},
        {"<a b='x", "T:<a b='x"},
        {"a>b", "T:a>b"},
        {"<<<", "T:<<"},
        {"</>", "E:"},
        {"<>", "S:"},
        {"&", "T:&"},
        {"&;", "T:&;"},
        {"&#;", "T:&#;"},
        {"<a =x>", "S:a[=x=]"},
        {"<a b=>", "S:a[b=]"},
        {"<!--", "T:<!--"},
        {"a<!-- never closed", "T:a"},
        {"<![CDATA[", "T:<![CDATA["},
        {"<![CDATA[ab", "T:<![CDATA[ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsed(q(c.in)), q(c.out)) << c.in;
}

TEST(MyHTMLParser, CharacterReferenceTable)
{
    // A code may be given bare or with its ampersand and semicolon.
    const Case codes[] = {
        {"amp", "&"},   {"&amp;", "&"},  {"quot", "\""}, {"nbsp", "\xc2\xa0"}, {"Odblac", "Ő"}, {"udblac", "ű"},
        {"euro", "€"},  {"#65", "A"},    {"&#233;", "é"}, {"#128512", "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : codes)
        EXPECT_EQ(MyHTMLParser::getHtmlDecodedCode(q(c.in)), q(c.out)) << c.in;
    // A null result marks an unknown code. Names are case-sensitive, so "AMP" fails where "amp"
    // works, and 1114112 is one past the last Unicode code point, 1114111.
    for (const char* none : {"AMP", "apos", "laquo", "", "#0", "#x41", "#-1", "#1114112", "#abc"})
        EXPECT_TRUE(MyHTMLParser::getHtmlDecodedCode(q(none)).isNull()) << none;

    EXPECT_EQ(MyHTMLParser::getHtmlDecodedStr(q("a&amp;b&c;d&lt;")), q("a&b&c;d<"));
    EXPECT_EQ(MyHTMLParser::getHtmlDecodedStr(q("&&amp;&")), q("&&&"));
    EXPECT_EQ(MyHTMLParser::getHtmlDecodedStr(q("&amp;lt;")), q("&lt;"));
    EXPECT_TRUE(MyHTMLParser::getHtmlDecodedStr(QString()).isNull());
    EXPECT_EQ(MyHTMLParser::getHtmlDecodedStr(q("")), q(""));
}

namespace {

QStringList plainTexts(const QString& html, bool decodeText = true)
{
    MyHTMLParser p;
    p.isFixElement = true;
    p.isDecodeText = decodeText;
    p.parse(html);
    QStringList out;
    // Tags add an entry as well, either empty or a line break, so the expected lists have one item
    // per element and not one per text.
    for (const auto& e : p.elemV)
        out << e->textNonHtml;
    return out;
}

} // namespace

TEST(MyHTMLParser, FixingGivesPlainText)
{
    EXPECT_EQ(plainTexts(q("Hello  <b>big</b>   world<p>x</p>")),
              (QStringList{q("Hello "), q(""), q("big"), q(""), q(" world"), q("\n"), q("x"), q("\n")}));
    // A p at the very start gives no line break and the blanks after it are dropped, whereas the
    // h2 below gives a line break even in first place.
    EXPECT_EQ(plainTexts(q("<p>  a\t\n b")), (QStringList{q(""), q("a b")}));
    // The blank after br is dropped because the text already starts on a new line, while the one
    // before it is kept.
    EXPECT_EQ(plainTexts(q("a <br> b<li>c")), (QStringList{q("a "), q("\n"), q("b"), q("\n"), q("c")}));
    EXPECT_EQ(plainTexts(q("<h2>T</h2><td>x")), (QStringList{q("\n"), q("T"), q("\n"), q("\n"), q("x")}));
    // References are decoded once, whether by the tokenizer or here.
    EXPECT_EQ(plainTexts(q("&amp;lt;")), QStringList{q("&lt;")});
    EXPECT_EQ(plainTexts(q("&amp;lt;"), false), QStringList{q("&lt;")});
    EXPECT_EQ(plainTexts(q("a&nbsp;&quot;&gt;"), false), QStringList{q("a\xc2\xa0\">")});
    EXPECT_EQ(plainTexts(q("x &lt;")), QStringList{q("x <")});
}

TEST(MyHTMLParser, FixingTurnsBrIntoHtmlForm)
{
    struct BrCase {
        const char* in;
        bool convert;
        const char* tagText;
        bool selfClosed;
    };
    // An end tag br and a br without slash both end up self-closed, but hr without slash stays a
    // mere start tag. Conversion removes the slash from tagText and leaves the letter case alone.
    const BrCase cases[] = {
        {"<br/>", true, "<br>", true},   {"<br />", true, "<br>", true}, {"</br>", true, "<br>", true},
        {"<BR>", true, "<BR>", true},    {"<br/>", false, "<br/>", true}, {"<hr/>", true, "<hr>", true},
        {"<hr>", true, "<hr>", false},
    };
    for (const auto& c : cases) {
        MyHTMLParser p;
        p.isFixElement = true;
        p.isConvertXMLToHtml = c.convert;
        p.parse(q(c.in));
        ASSERT_EQ(p.elemV.size(), 1) << c.in;
        const auto e = p.getElem(0);
        EXPECT_EQ(e->tagText, q(c.tagText)) << c.in;
        EXPECT_EQ(e->isStartTag && e->isEndTag, c.selfClosed) << c.in;
    }
}

TEST(MyHTMLParser, NextTracksOpenTags)
{
    MyHTMLParser p;
    EXPECT_FALSE(p.hasNext());
    EXPECT_EQ(p.next(), nullptr);

    p.parse(q("<p>a<br>b</p>"));
    EXPECT_EQ(p.position, -1);
    QStringList seen;
    QList<int> depth;
    while (p.hasNext()) {
        const auto e = p.next();
        seen << (e->isText ? e->text : e->tagName + (e->isStartTag && e->isEndTag ? q("/") : q("")));
        depth << p.stackV.size();
    }
    EXPECT_EQ(seen, (QStringList{q("p"), q("a"), q("br/"), q("b"), q("p")}));
    // The depth is read after each next, and a tag changes the stack only on the following call.
    // So p counts 0 when it is returned and 1 from then on, and its end tag still sees 1.
    EXPECT_EQ(depth, (QList<int>{0, 1, 1, 1, 1}));
    // This extra call past the end is what takes p off the stack; before it the size would still
    // be 1.
    EXPECT_EQ(p.next(), nullptr);
    EXPECT_EQ(p.stackV.size(), 0);

    // An input followed by another input start tag counts as closed; so does the last li.
    p.parse(q("<input a><input b><li>x<li>y"));
    QStringList closed;
    while (auto e = p.next())
        if (!e->isText)
            closed << e->tagName + (e->isEndTag ? q("/") : q(""));
    EXPECT_EQ(closed, (QStringList{q("input/"), q("input/"), q("li"), q("li/")}));

    // With the correction off, an unclosed tag stays open.
    MyHTMLParser raw;
    raw.isCorrectStartEnd = false;
    raw.parse(q("<b>x"));
    raw.next();
    raw.next();
    EXPECT_EQ(raw.stackV.size(), 1);
}

TEST(MyHTMLParser, LookupsAndPushPop)
{
    MyHTMLParser p;
    p.parse(q("<a x=\"1\" Y=2>t<B>u</b>"));
    EXPECT_EQ(p.getNextElement(q("b"), 0), p.getElem(2));
    // The search runs forward from the given index, ignores case and also finds end tags: element
    // 4 is the closing b.
    EXPECT_EQ(p.getNextElement(q("B"), 3), p.getElem(4));
    EXPECT_EQ(p.getNextElement(q("i"), 0), nullptr);
    EXPECT_THROW(p.getElem(5), std::out_of_range);
    EXPECT_THROW(p.getElem(-1), std::out_of_range);

    const auto a = p.getElem(0);
    // Attribute names keep their spelling, as the Y below shows, but are looked up without regard
    // to case.
    EXPECT_EQ(a->getAttributeValue(q("X")), q("1"));
    EXPECT_EQ(a->getAttributeValue(q("y")), q("2"));
    EXPECT_TRUE(a->getAttributeValue(q("z")).isNull());
    EXPECT_TRUE(a->containsAttribute(q("x")));
    EXPECT_EQ(a->getAttributeAtIndex(1).name, q("Y"));
    EXPECT_THROW(a->getAttributeAtIndex(2), std::out_of_range);
    EXPECT_EQ(a->toString(), q("START TAG     tagName:a  attr:[x=1, Y=2]"));
    // The plain text is empty because isFixElement was not switched on for this parser.
    EXPECT_EQ(p.getElem(1)->toString(), q("TEXT:*t*  TEXTNONHTML:**"));
    EXPECT_EQ(p.getElem(4)->toString(), q("END TAG     tagName:b"));

    MyHTMLParser s;
    s.parse(q("<a><b><a></a>"));
    for (int i = 0; i < s.elemV.size(); ++i)
        s.pushPop(s.getElem(i));
    // Three start tags went in and the end tag took out one a, leaving b at index 0 and the other
    // a at index 1.
    ASSERT_EQ(s.pushPopV.size(), 2);
    EXPECT_EQ(s.pushPopV.elementAt(0)->tagName, q("b"));
    EXPECT_EQ(s.pushPopV.elementAt(1)->tagName, q("a"));

    // A second parse replaces the elements and resets the reading.
    s.next();
    s.parse(q("x"));
    EXPECT_EQ(describe(s), q("T:x"));
    EXPECT_EQ(s.position, -1);
    EXPECT_EQ(s.currentElem, nullptr);
}

TEST(MyHtmlElement, NewElements)
{
    const MyHtmlElement tag;
    EXPECT_TRUE(tag.isStartTag);
    EXPECT_FALSE(tag.isText);
    const MyHtmlElement text(q("hi"));
    EXPECT_TRUE(text.isText);
    EXPECT_FALSE(text.isStartTag);
    const MyHtmlElement empty(q(""));
    // Empty text does not make a text element; the result is a start tag, as with the default
    // constructor.
    EXPECT_TRUE(empty.isStartTag);
}
