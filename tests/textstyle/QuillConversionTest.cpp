/*
 * Pins down the conversion between stored HTML and the operation lists of the Quill editor, in
 * both directions. Two tables give exact results for each direction, a small test covers the font
 * size arithmetic, and the round trips chain both conversions to show what survives opening and
 * saving. Much of it turns on the line feed that closes an editor document: fromHtml adds it to
 * text that is not empty, and toHtml must not let it grow into a further line on each save.
 */
#include "prgutil/FontProperty.h"
#include "textstyle/MyQuillUtil.h"

#include <gtest/gtest.h>

namespace {

using Op = MyQuillUtil::Operation;

// The "attributes" entry is left out when there are none, because operations are compared as whole
// maps and an empty entry would make two otherwise equal ones differ.
Op op(const QString& text, const QVariantMap& attributes = {})
{
    Op o;
    if (!attributes.isEmpty())
        o.insert(QStringLiteral("attributes"), attributes);
    o.insert(QStringLiteral("insert"), text);
    return o;
}

// Editor sizes are strings relative to the program's font size, so expectations are built from it
// and hold for any setting.
QString size(int delta) { return QString::number(FontProperty::getFontSize() + delta); }

} // namespace

TEST(QuillFromHtml, Table)
{
    const QString link = QStringLiteral("#45a3e6");
    struct Case {
        const char* html;
        QList<Op> ops;
    };
    // Where tags nest, the outer colour and the outer size win, while the inner script wins: b in
    // a green font inside a red one stays red, but sup inside sub gives "super". A link inside a
    // coloured font keeps that colour and still gets its underline. A font size of 14px becomes
    // the program size plus 2, since 12 in HTML stands for the program size. Input without any
    // text gives an empty list, without even the closing line feed.
    const QList<Case> cases = {
        {"<b>a</b> c", {op("a", {{"bold", true}}), op(" c\n")}},
        {"<p>a</p><p>b</p>", {op("a\n\nb\n\n")}},
        {"<font style=\"font-size: 14px\">x</font>", {op("x\n", {{"size", size(2)}})}},
        {"<a href=\"#b1.1.1\">x</a>", {op("x\n", {{"color", link}, {"underline", true}})}},
        {"<a name=\"STRONG;G1\">x</a>", {op("x\n", {{"color", link}, {"underline", true}})}},
        {"<font color=\"#ff0000\"><a href=\"#dx\">x</a></font>",
         {op("x\n", {{"color", QStringLiteral("#ff0000")}, {"underline", true}})}},
        {"<font color=\"#ff0000\">a<font color=\"#00ff00\">b</font></font>",
         {op("a", {{"color", QStringLiteral("#ff0000")}}), op("b\n", {{"color", QStringLiteral("#ff0000")}})}},
        {"<sub>a<sup>b</sup></sub>", {op("a", {{"script", "sub"}}), op("b\n", {{"script", "super"}})}},
        {"<big><small>x</small></big>", {op("x\n", {{"size", "huge"}})}},
        {"<u><s>x</s></u>", {op("x\n", {{"underline", true}})}},
        {"<span style=\"background-color: #00ff00; color: nonsense\">x</span>",
         {op("x\n", {{"background", QStringLiteral("#00ff00")}})}},
        {"a<img src=\"x.png\">b<table><tr><td>c</td></tr></table>", {op("abc \t \n")}},
        {"", {}},
        {"<p></p>", {}},
        // A line break that ends the text leaves the editor an empty last line.
        {"2026.12.16<br>", {op("2026.12.16\n\n")}},
        {"<b>a</b><br/>\n", {op("a", {{"bold", true}}), op("\n\n")}},
        {"a<br>b", {op("a\nb\n")}},
        {"a<br></p>", {op("a\n\n")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyQuillUtil::fromHtml(QString::fromLatin1(c.html)), c.ops) << c.html;
}

TEST(QuillToHtml, Table)
{
    struct Case {
        const char* name;
        QList<Op> ops;
        QString html;
    };
    // Whether a blank must be kept depends on the text before it, even across operations: " b"
    // after "a " starts with a no-break space, after "a" it does not. Alignment and header sit on
    // the line feed and apply to the whole line before it, so "a" and "word" end up in one centred
    // paragraph. A size 4.7 above the program's gives 16, as the fraction is cut off, not rounded.
    // Three line feeds after "a" give two breaks, the last being the document's own.
    const QList<Case> cases = {
        {"bold italic", {op("x", {{"bold", true}, {"italic", true}})}, QStringLiteral("<i><b>x</b></i>")},
        {"escaping", {op("a<b&c d")}, QStringLiteral("a&lt;b&amp;c d")},
        // Single blanks stay breakable; only those the reader would fold away are kept as no-break spaces.
        {"blanks", {op("one two three")}, QStringLiteral("one two three")},
        {"runs of blanks", {op("a  b   c")}, QStringLiteral("a &nbsp;b &nbsp;&nbsp;c")},
        {"blank at the start", {op(" a")}, QStringLiteral("&nbsp;a")},
        {"blank at a line start", {op("a\n  b")}, QStringLiteral("a<br/>\n&nbsp;&nbsp;b")},
        {"blank after a run's blank", {op("a "), op(" b", {{"bold", true}})}, QStringLiteral("a <b>&nbsp;b</b>")},
        {"blank after a run", {op("a", {{"bold", true}}), op(" b")}, QStringLiteral("<b>a</b> b")},
        {"line feed", {op("a\nb")}, QStringLiteral("a<br/>\nb")},
        {"size", {op("x", {{"size", size(2)}})}, QStringLiteral("<font style=\"font-size:14\">x</font>")},
        {"program size", {op("x", {{"size", size(0)}})}, QStringLiteral("x")},
        {"numeric size", {op("x", {{"size", FontProperty::getFontSize() + 4.7}})},
         QStringLiteral("<font style=\"font-size:16\">x</font>")},
        {"small large huge",
         {op("a", {{"size", "small"}}), op("b", {{"size", "large"}}), op("c", {{"size", "huge"}})},
         QStringLiteral("<small>a</small><big>b</big><big>c</big>")},
        {"colours", {op("x", {{"color", "red"}, {"background", "#00FF00"}})},
         QStringLiteral("<font color=\"#ff0000\"><span style=\"background-color:#00ff00\">x</span></font>")},
        {"bad colour", {op("x", {{"color", "nonsense"}})}, QStringLiteral("x")},
        {"fonts", {op("a", {{"font", "Monospace"}}), op("b", {{"font", "Cardo"}})},
         QStringLiteral("<tt>a</tt><font style=\"font-family: Cardo\">b</font>")},
        {"strike and script", {op("x", {{"strike", true}, {"script", "super"}})},
         QStringLiteral("<strike><sup>x</sup></strike>")},
        {"centred line", {op("a"), op("word"), op("\n", {{"align", "center"}})},
         QStringLiteral("<p align=\"center\">aword</p>\n")},
        {"plain lines", {op("a"), op("\n"), op("b"), op("\n", {{"header", 2}})},
         QStringLiteral("a<br/>\n<h2>b</h2>\n")},
        {"other align", {op("a"), op("\n", {{"align", "left"}})}, QStringLiteral("a<br/>\n")},
        // The closing line feed of an empty last line is the document's, not a line of the text.
        {"empty last line", {op("a\nb\n\n")}, QStringLiteral("a<br/>\nb<br/>\n")},
        {"empty last line apart", {op("a\n"), op("\n")}, QStringLiteral("a<br/>\n")},
        {"two empty lines", {op("a\n\n\n")}, QStringLiteral("a<br/>\n<br/>\n")},
        {"centred empty last line", {op("a\n"), op("\n", {{"align", "center"}})},
         QStringLiteral("a<br/>\n<p align=\"center\"></p>\n")},
        {"empty document", {op("\n")}, QStringLiteral("<br/>\n")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyQuillUtil::toHtml(c.ops), c.html) << c.name;
}

TEST(QuillSizes, MapsAroundTheProgramFontSize)
{
    // Both directions shift by the distance between 12 and the program size p: 14 becomes 14 - 12
    // + p = p + 2, and p + 2 becomes p + 2 - p + 12 = 14. Text that is no number counts as 0,
    // which leaves 12 - p.
    const int p = FontProperty::getFontSize();
    EXPECT_EQ(MyQuillUtil::toQuillZoomedFontSize(14), QString::number(p + 2));
    EXPECT_EQ(MyQuillUtil::fromQuillToHtmlFontSize(QString::number(p + 2)), QStringLiteral("14"));
    EXPECT_EQ(MyQuillUtil::fromQuillToHtmlFontSize(QStringLiteral("x")), QString::number(12 - p));
}

TEST(QuillRoundTrip, StoredFormattingSurvivesAnEdit)
{
    const QString stored = QStringLiteral(
        "<b>bold</b> <i>it</i> <u>u</u> <strike>s</strike> <sup>1</sup><sub>2</sub> <small>sm</small> "
        "<font style=\"font-size:16\">big</font> <font color=\"#ff0000\">red</font>");
    // The last run ends with the document's closing line feed.
    const QString once = MyQuillUtil::toHtml(MyQuillUtil::fromHtml(stored));
    // Pieces are searched for singly because the blanks and the end of the text may be written
    // differently. The red piece stops before its closing tag, since the line break belongs to the
    // same run and comes in between.
    for (const char* piece : {"<b>bold</b>", "<i>it</i>", "<u>u</u>", "<strike>s</strike>", "<sup>1</sup>",
                              "<sub>2</sub>", "<small>sm</small>", "<font style=\"font-size:16\">big</font>",
                              "<font color=\"#ff0000\">red"})
        EXPECT_TRUE(once.contains(QLatin1String(piece))) << piece << " in " << once.toStdString();
}

// A new note is its date and a line break: the date keeps its line when the
// user writes on, and opening and saving again adds nothing.
TEST(QuillRoundTrip, ANewNotesDateKeepsItsLine)
{
    const QString created = QStringLiteral("2026.12.16<br>");
    EXPECT_EQ(MyQuillUtil::toHtml(MyQuillUtil::fromHtml(created)), QStringLiteral("2026.12.16<br/>\n"));
    // What the editor gives after the user wrote on the empty last line.
    const QString saved = MyQuillUtil::toHtml({op("2026.12.16\nFirst line\n")});
    // Here the closing line feed follows a line with text, so it is written as a break. Reading
    // that back gives the break and a new closing line feed, "First line\n\n", and toHtml drops
    // the last one again. The count therefore stays at two breaks.
    EXPECT_EQ(saved, QStringLiteral("2026.12.16<br/>\nFirst line<br/>\n"));
    const QString reopened = MyQuillUtil::toHtml(MyQuillUtil::fromHtml(saved));
    EXPECT_EQ(reopened.count(QLatin1String("<br/>")), 2) << reopened.toStdString();
    EXPECT_EQ(MyQuillUtil::toHtml(MyQuillUtil::fromHtml(reopened)), reopened);
}

// Every blank the user typed comes back as a blank the editor can break a line at,
// also from an entry stored with a no-break space for each blank.
TEST(QuillRoundTrip, BlanksComeBackAsTyped)
{
    // Joins the inserted texts and ignores attributes, so only the characters are compared,
    // wherever the runs are split.
    const auto textOf = [](const QList<Op>& ops) {
        QString text;
        for (const auto& o : ops)
            text += o.value(QStringLiteral("insert")).toString();
        return text;
    };
    // The editor's document ends with a line feed of its own.
    const QString typed = QStringLiteral("  two  blanks\n   indented, trailing  \n\nword after <b> space");
    EXPECT_EQ(textOf(MyQuillUtil::fromHtml(MyQuillUtil::toHtml({op(typed)}))), typed + QLatin1Char('\n'));
    // The two blanks stand in different runs, so the second is written as a no-break space and
    // must be read back as an ordinary blank.
    const QList<Op> runs = {op("bold ", {{"bold", true}}), op(" after")};
    EXPECT_EQ(textOf(MyQuillUtil::fromHtml(MyQuillUtil::toHtml(runs))), QStringLiteral("bold  after\n"));
    EXPECT_EQ(textOf(MyQuillUtil::fromHtml(QStringLiteral("This&nbsp;verse&nbsp;teaches"))),
              QStringLiteral("This verse teaches\n"));
}
