/*
 * Checks the conversion of OSIS commentary text into entries keyed by verse and into rich text.
 * One test converts a whole module fixture; the others pass short snippets to headingEndVerse()
 * and richText(), which cover the verse run of an entry and its markup. Rich text is compared
 * through toHtml(), so the expected strings show exactly where breaks, titles and links fall.
 */
#include "ContentFixtures.h"

#include "content/OsisCommentaryConverter.h"

#include <gtest/gtest.h>

using content::CommentaryText;
using content::OsisCommentaryConverter;

TEST(Commentary, VerseKeyedEntriesWithTheirRuns)
{
    const CommentaryText mhcc = OsisCommentaryConverter::convert({}, contenttest::loadImp(QStringLiteral("mhcc.imp")));
    ASSERT_EQ(mhcc.entries.size(), 3);  // the openings of Genesis and its chapters hold only markers
    struct Expected {
        int chapter;
        int verse;
        int endVerse;
    };
    // Chapter, first verse and last verse of the run; a last verse of 0 marks an entry for a
    // single verse, such as 1:31.
    const Expected expected[] = {{1, 1, 2}, {1, 3, 5}, {1, 31, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mhcc.entries[i].book, 1);
        EXPECT_EQ(mhcc.entries[i].chapter, expected[i].chapter);
        EXPECT_EQ(mhcc.entries[i].verse, expected[i].verse);
        EXPECT_EQ(mhcc.entries[i].endVerse, expected[i].endVerse) << i;
    }
    // The first entry carries more than its verses: the book title and introduction come first,
    // then the chapter title with its outline, then the text for verses 1-2.
    const QString first = mhcc.entries[0].text.toHtml();
    EXPECT_TRUE(first.startsWith(QStringLiteral("<title>Genesis</title>Genesis is a name taken from the Greek")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("<title>Chapter 1</title><title>Chapter Outline</title>God creates heaven "
                                              "and earth. (1-2)<br>The creation of light. (3-5)")));
    EXPECT_TRUE(first.contains(QStringLiteral("<b>Verses 1-2</b><br><br>The first verse of the Bible")));
    EXPECT_TRUE(mhcc.entries[1].text.toHtml().contains(QStringLiteral("understanding, <a href=\"#b62.5.20\">1Jo 5:20</a>.")));
}

TEST(Commentary, RunHeadings)
{
    struct Case {
        const char* osis;
        int verse;
        int end;
    };
    // The end of the run counts only if the heading starts at the entry's own verse: "Verses 3-5"
    // gives 5 for verse 3 but 0 for verse 4. A heading for one verse, or none, also gives 0.
    const Case cases[] = {
        {"<hi type=\"bold\">Verses 3-5</hi> text", 3, 5},
        {"<hi type=\"bold\">Verse 31</hi>", 31, 0},
        {"<hi type=\"bold\">Verses 3-5</hi>", 4, 0},  // a heading of another verse says nothing here
        {"no heading", 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OsisCommentaryConverter::headingEndVerse(QString::fromUtf8(c.osis), c.verse), c.end) << c.osis;
}

TEST(Commentary, StructureOfAnEntry)
{
    // The cells of a row are joined by a blank, and the lines of a poem are set off by a blank
    // line and parted by single breaks. A reference to an unknown book keeps its words but gets no
    // link.
    const auto text = OsisCommentaryConverter::richText(QStringLiteral(
        "<div type=\"x-p\" sID=\"1\"/>First <hi type=\"italic\">words</hi>.<div eID=\"1\" type=\"x-p\"/>"
        "<table><row><cell>Outline.</cell><cell>(1-2)</cell></row></table>"
        "<lg><l>Line one</l><l>Line two</l></lg> see <reference osisRef=\"Bad.1.1\">Bad 1:1</reference>"));
    EXPECT_EQ(text.toHtml(), QStringLiteral("First <i>words</i>.<br>Outline. (1-2)<br><br>Line one<br>Line two see Bad 1:1"));
}

// Paragraphs are blank lines between texts; the empty paragraphs the source
// puts around tables and headings, and the end of a table row, add none.
TEST(Commentary, ParagraphsAndRows)
{
    struct Case {
        const char* osis;
        const char* html;
    };
    // A paragraph break shows only between two texts. Several empty paragraphs in a row still give
    // one blank line, a break next to a title or at the very end gives none, and table rows are
    // parted by a single break even with empty paragraphs between the tables. Text that follows a
    // table in a new paragraph does get its blank line, as in "B.<br><br>After."
    const Case cases[] = {
        {"<div type=\"x-p\" sID=\"1\"/>One.<div type=\"x-p\" eID=\"1\"/> <div type=\"x-p\" sID=\"2\"/>Two.<div "
         "type=\"x-p\" eID=\"2\"/>",
         "One.<br><br>Two."},
        {"One.<div type=\"x-p\" sID=\"1\"/> <div type=\"x-p\" eID=\"1\"/> <div type=\"x-p\" sID=\"2\"/> <div "
         "type=\"x-p\" eID=\"2\"/><div type=\"x-p\" sID=\"3\"/> Two.",
         "One.<br><br>Two."},
        {"<title>Chapter Outline</title><div type=\"x-p\" sID=\"1\"/> <div type=\"x-p\" eID=\"1\"/> <table> "
         "<row><cell>Creation.</cell><cell>(1-2)</cell></row> </table> <div type=\"x-p\" sID=\"2\"/> <div "
         "type=\"x-p\" eID=\"2\"/> <table> <row><cell>Light.</cell><cell>(3-5)</cell></row> </table> <div "
         "type=\"x-p\" sID=\"3\"/> <div type=\"x-p\" eID=\"3\"/><table><row><cell>Man.</cell><cell>(26-28)</cell>"
         "</row></table>",
         "<title>Chapter Outline</title>Creation. (1-2)<br>Light. (3-5)<br>Man. (26-28)"},
        {"<table><row><cell>A.</cell></row><row><cell>B.</cell></row></table><div type=\"x-p\" sID=\"1\"/>After.",
         "A.<br>B.<br><br>After."},
        {"<div type=\"x-p\" sID=\"1\"/> <hi type=\"bold\">Verses 1-2</hi> <div type=\"x-p\" eID=\"1\"/> <div "
         "type=\"introduction\" sID=\"2\"/> <div type=\"x-p\" sID=\"3\"/> The first verse.",
         "<b>Verses 1-2</b><br><br>The first verse."},
        {"<title>John</title> <div type=\"x-p\" sID=\"1\"/> The apostle.", "<title>John</title>The apostle."},
        {"Text.<div type=\"x-p\" sID=\"1\"/><title>Chapter 2</title>More.", "Text.<title>Chapter 2</title>More."},
        {"<p>One</p> <p></p> <p>Two</p>", "One<br><br>Two"},
        {"One.<div type=\"x-p\" sID=\"1\"/><reference osisRef=\"John.3.16\">John 3:16</reference>",
         "One.<br><br><a href=\"#b43.3.16\">John 3:16</a>"},
        {"Last.<div type=\"x-p\" sID=\"1\"/> <div type=\"x-p\" eID=\"1\"/>", "Last."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OsisCommentaryConverter::richText(QString::fromUtf8(c.osis)).toHtml(), QString::fromUtf8(c.html))
            << c.osis;
}
