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
    const Expected expected[] = {{1, 1, 2}, {1, 3, 5}, {1, 31, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mhcc.entries[i].book, 1);
        EXPECT_EQ(mhcc.entries[i].chapter, expected[i].chapter);
        EXPECT_EQ(mhcc.entries[i].verse, expected[i].verse);
        EXPECT_EQ(mhcc.entries[i].endVerse, expected[i].endVerse) << i;
    }
    const QString first = mhcc.entries[0].text.toHtml();
    EXPECT_TRUE(first.startsWith(QStringLiteral("<title>Genesis</title>Genesis is a name taken from the Greek")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("<title>Chapter 1</title><title>Chapter Outline</title>God creates heaven "
                                              "and earth. (1-2)<br><br>The creation of light. (3-5)")));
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
    const auto text = OsisCommentaryConverter::richText(QStringLiteral(
        "<div type=\"x-p\" sID=\"1\"/>First <hi type=\"italic\">words</hi>.<div eID=\"1\" type=\"x-p\"/>"
        "<table><row><cell>Outline.</cell><cell>(1-2)</cell></row></table>"
        "<lg><l>Line one</l><l>Line two</l></lg> see <reference osisRef=\"Bad.1.1\">Bad 1:1</reference>"));
    EXPECT_EQ(text.toHtml(), QStringLiteral("First <i>words</i>.<br>Outline. (1-2)<br><br>Line one<br>Line two see Bad 1:1"));
}
