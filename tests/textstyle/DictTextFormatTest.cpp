/*
 * Checks what MyDictTextFormat writes for dictionary and commentary entries: headers, line breaks,
 * verse links and search marks. A test either formats a row of a small module written to a test
 * file, or passes a description string straight in. The first argument of the formatting calls
 * picks the target: true writes into the document given by setMyDocument, false into the builder
 * given by setHtmlSB, which getHtml then returns. The target therefore has to be set before the
 * call, and a formatter used twice keeps its earlier settings.
 */
#include "FormatterFixtures.h"

#include "db/MyDictDbFile.h"
#include "dict/MyDictPanelUtil.h"
#include "prgutil/FontProperty.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"
#include "textstyle/MyDictTextFormat.h"
#include "textstyle/StyleConstants.h"

#include <gtest/gtest.h>

namespace {

// Writes the module and opens it from the path the scope gives. Callers declare the scope before
// the database, so the database is released first.
std::shared_ptr<MyDb> openDictionary(ModuleTestScope& scope, const ModuleKindWriter::Dictionary& d, const QString& name)
{
    const QString path = scope.path(name);
    ModuleKindWriter::dictionary(d).write(path);
    return std::make_shared<MyDictDbFile>(path);
}

// Row 0 is the Hebrew entry and row 1 the Greek one, which agrees with the two start ids. The
// formatter shows them as H430 and G3056, so changing the order of the entries means changing the
// ids and the rows used in the tests.
[[maybe_unused]] ModuleKindWriter::Dictionary strongs()
{
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("STRONG")},
                {QStringLiteral("HEBREW_DICT_START_ID"), 0},
                {QStringLiteral("GREEK_DICT_START_ID"), 1}};
    d.entries = {{QStringLiteral("\u05D0\u05DC\u05D4\u05D9\u05DD"), 430, QStringLiteral("God."), {}},
                 {QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2"), 3056, QStringLiteral("word"), {}}};
    return d;
}

// Uses a new document for each call, so the result holds one entry alone. A maxLines of -1 sets no
// limit.
DocView format(MyDictTextFormat& f, const std::shared_ptr<MyDb>& db, int id, int maxLines = -1)
{
    DocView v{std::make_shared<MyDocument>()};
    f.setMyDocument(v.doc);
    f.dictText(true, db, id, maxLines);
    return v;
}

} // namespace

TEST(DictTextFormat, CommentaryHeadwordIsAVerseLink)
{
    ModuleTestScope scope;
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("CMT")}};
    d.entries = {{QStringLiteral("John 3:16"), {}, QStringLiteral("For God so loved"), {}}};
    // The link value is expected in this numeric form, while the headword shows the verse as "John
    // 3:16".
    d.verseParents = {QStringLiteral("43.3.16")};
    auto db = openDictionary(scope, d, QStringLiteral("cmt.cmt"));
    MyDictTextFormat f(MyDictPanelUtil(), 0, db);
    DocView v = format(f, db, 0);
    // Looks for the chapter and verse alone, which leaves the spelling of the book name open.
    const int at = v.find(QStringLiteral("3:16"));
    ASSERT_GE(at, 0) << v.text().toStdString();
    EXPECT_EQ(v.valueAt(QStringLiteral("BIBLEREF"), at), QStringLiteral("43.3.16"));
    EXPECT_TRUE(v.runAt(at)->underline);
}

TEST(DictTextFormat, PlainDescriptionLines)
{
    MyDictTextFormat f(MyDictPanelUtil(), 0);
    struct Case {
        int maxLines;
        QString text;
    };
    // In plain text "&&" separates lines. Without a limit both lines end in a newline; with a
    // limit of 1 the second is replaced by "..." with no newline after it.
    const Case cases[] = {{-1, QStringLiteral("One.\nTwo.\n")}, {1, QStringLiteral("One.\n...")}};
    for (const auto& c : cases) {
        DocView v{std::make_shared<MyDocument>()};
        f.setMyDocument(v.doc);
        f.dictTextDescription(true, false, QStringLiteral("One.&&Two."), 0, c.maxLines, nullptr);
        EXPECT_EQ(v.text(), c.text) << c.maxLines;
    }
    // From here the output goes to the string builder, as the calls below pass false. Plain text
    // has to be escaped there, and its blanks become non-breaking ones.
    f.setHtmlSB(std::make_shared<StringBuilder>());
    f.dictTextDescription(false, false, QStringLiteral("a<b> & c"), 0, -1, nullptr);
    EXPECT_TRUE(f.getHtml().contains(QLatin1String("a&lt;b&gt;&nbsp;&amp;&nbsp;c"))) << f.getHtml().toStdString();
    EXPECT_TRUE(f.getHtml().endsWith(QLatin1String("<br>")));
}

TEST(DictTextFormat, HtmlReferencesAndTheSearchedVerse)
{
    const QString html = QStringLiteral(
        "See <a href=\"#b43.3.16\">A</a>, <a href=\"#b43.3.14.3.18\">B</a>, <a href=\"#b43.3.0\">C</a>, "
        "<a href=\"#b43.3.17\">D</a>, <a href=\"#b43.4.16\">E</a>.");
    // The search is for a verse, not a word, so links are marked by whether their reference covers
    // John 3:16, whatever their text says.
    MyDictTextFormat f(MyDictPanelUtil(), 0, nullptr, std::make_shared<MySearching>(nullptr, QStringLiteral("John 3:16"),
                                                                     MySearchParam::fromEmpty()));
    DocView v{std::make_shared<MyDocument>()};
    f.setMyDocument(v.doc);
    f.dictTextDescription(true, true, html, 0, -1, nullptr);
    const quint32 search = FontProperty::getBackground(QStringLiteral("SEARCH"));
    struct Case {
        const char* text;
        const char* ref;
        bool marked;
    };
    // A is the verse itself, B the range 3:14 to 3:18 around it, and C the whole chapter, written
    // with verse 0. D is the next verse and E has the same verse number in another chapter, so
    // neither may be marked.
    const Case cases[] = {{"A", "43.3.16", true},  {"B", "43.3.14.3.18", true}, {"C", "43.3", true},
                          {"D", "43.3.17", false}, {"E", "43.4.16", false}};
    for (const auto& c : cases) {
        const int at = v.find(QLatin1String(c.text));
        ASSERT_GE(at, 0) << c.text;
        EXPECT_FALSE(v.valueAt(QStringLiteral("BIBLEREF"), at).isEmpty()) << c.text;
        // Accepts the search colour with or without a full alpha byte and compares the outcome
        // with the flag, so an unwanted mark fails as well as a missing one.
        EXPECT_EQ(v.runAt(at)->background == std::optional<quint32>(search | 0xFF000000u) ||
                      v.runAt(at)->background == std::optional<quint32>(search),
                  c.marked)
            << c.text;
    }

    f.setHtmlSB(std::make_shared<StringBuilder>());
    f.dictTextDescription(false, true, QStringLiteral("<a href=\"#b43.3.16\">John 3:16</a>"), 0, -1, nullptr);
    const QString out = f.getHtml();
    // The source form of the link must not reach the HTML output, yet reading that output back has
    // to give the same BIBLEREF value.
    EXPECT_FALSE(out.contains(QLatin1String("href=\"#b"))) << out.toStdString();
    auto doc = std::make_shared<MyDocument>();
    doc->fromHtmlFull(nullptr, out);
    DocView back{doc};
    EXPECT_EQ(back.valueAt(QStringLiteral("BIBLEREF"), back.find(QStringLiteral("John"))), QStringLiteral("43.3.16"));
}

TEST(DictTextFormat, TitlesBecomeHeadings)
{
    MyDictTextFormat f(MyDictPanelUtil(), 0);
    DocView v{std::make_shared<MyDocument>()};
    f.setMyDocument(v.doc);
    f.dictTextDescription(true, true, QStringLiteral("a<title>T</title>b"), 0, -1, nullptr);
    // The title gets a blank line before and after it although the source has no breaks around it.
    EXPECT_EQ(v.text(), QStringLiteral("a\n\nT\n\nb\n"));
}

TEST(DictTextFormat, StrongEntryHeader)
{
    ModuleTestScope scope;
    auto db = openDictionary(scope, strongs(), QStringLiteral("strong.dct"));
    MyDictPanelUtil panel;
    // Set before the formatter is built, as the panel is handed to its constructor.
    panel.isDictHebrewTransliteration = false;
    MyDictTextFormat f(panel, 0, db);
    DocView v = format(f, db, 0);
    const QStringList runs = v.runs();
    ASSERT_GE(runs.size(), 5) << runs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(runs.at(0), QStringLiteral("H430"));
    EXPECT_EQ(runs.at(1), QStringLiteral("   "));
    // The Hebrew word is wrapped in the Unicode right-to-left embedding and its closing mark,
    // which keeps its direction apart from the text around it.
    EXPECT_EQ(runs.at(2), QStringLiteral("\u202B\u05D0\u05DC\u05D4\u05D9\u05DD\u202C"));
    EXPECT_EQ(runs.at(3), QStringLiteral(" "));
    // The blank just before the line end carries DICTSTART. Searching for a blank plus newline
    // skips the three blanks after the number, as no newline follows them.
    EXPECT_EQ(v.valueAt(QStringLiteral("DICTSTART"), v.find(QStringLiteral(" \n"))), QStringLiteral("Y"));
    EXPECT_EQ(runs.at(4), QStringLiteral("\n"));
    EXPECT_TRUE(v.text().contains(QLatin1String("God.")));
    EXPECT_EQ(v.text().right(1), QStringLiteral("\n"));
    // The lookup code is state left by the entry formatted last, here row 0.
    EXPECT_EQ(f.getLookupCodeStr(), QStringLiteral("H430"));
    EXPECT_EQ(StyleConstants::getFontSize(f.getDictHebrewTransliterationASet()), FontProperty::getFontSize() - 4);

    // The word now starts on its own line, so a newline takes the place of the three blanks.
    f.setDisplayWordInNewLine(true);
    v = format(f, db, 0);
    EXPECT_EQ(v.runs().at(1), QStringLiteral("\n"));

    // The module name comes first and pushes the entry number from run 0 to run 1.
    f.setDisplayModuleName(true);
    v = format(f, db, 1);
    EXPECT_TRUE(v.runs().at(0).endsWith(QLatin1String(" / ")));
    EXPECT_EQ(v.runs().at(1), QStringLiteral("G3056"));

    // A row of -1 or a null database must leave the document empty rather than fail.
    EXPECT_TRUE(format(f, db, -1).doc->textSpanList.isEmpty());
    EXPECT_TRUE(format(f, nullptr, 0).doc->textSpanList.isEmpty());
}

// A search hit marks the matched word alone, not the punctuation that joins
// it to other words in one blank-separated chunk.
TEST(DictTextFormat, SearchHitsMarkOnlyTheMatchedWords)
{
    ModuleTestScope scope;
    auto db = openDictionary(scope, strongs(), QStringLiteral("strong.dct"));
    auto param = MySearchParam::fromEmpty();
    // Whole words have to match, which is why "lovely" stays unmarked below.
    param->searchType = QStringLiteral("WORDEXACT");
    MyDictTextFormat f(MyDictPanelUtil(), 0, db, std::make_shared<MySearching>(db, QStringLiteral("love"), param));
    DocView v{std::make_shared<MyDocument>()};
    f.setMyDocument(v.doc);
    f.dictTextDescription(true, true, QStringLiteral("fraternal:--love as sense):--(be-)love(-ed). lovely"), 0, -1,
                          nullptr);
    const quint32 search = FontProperty::getBackground(QStringLiteral("SEARCH"));
    const auto marked = [&](int at) {
        const auto background = v.runAt(at)->background;
        return background == std::optional<quint32>(search | 0xFF000000u) || background == std::optional<quint32>(search);
    };
    const QString text = v.text();
    struct Case {
        const char* text;
        int occurrence;
        bool marked;
    };
    // Occurrences count from 0. The first "love" follows "fraternal:--" without a blank, and the
    // second stands between "(be-)" and "(-ed)", so splitting at blanks would mark too much.
    const Case cases[] = {{"fraternal", 0, false}, {":--", 0, false}, {"love", 0, true}, {"sense", 0, false},
                          {"(be-)", 0, false},     {"love", 1, true}, {"(-ed)", 0, false}, {"lovely", 0, false}};
    for (const Case& c : cases) {
        int at = -1;
        // Each round searches from one character past the last hit; starting at -1 makes the first
        // round begin at 0. For the second "love" it stops at 12, then goes on from 13.
        for (int k = 0; k <= c.occurrence; ++k)
            at = int(text.indexOf(QLatin1String(c.text), at + 1));
        ASSERT_GE(at, 0) << c.text;
        // Checks character by character, since a mark that covers half of a word or spills over
        // its end would pass a test of the first character.
        for (int k = 0; k < int(qstrlen(c.text)); ++k)
            EXPECT_EQ(marked(at + k), c.marked) << c.text << " " << k << " in " << text.toStdString();
    }
}

// A search of the headwords marks the headword it found the entry by; a search of the text
// leaves the headword as it is.
TEST(DictTextFormat, AHeadwordSearchMarksTheHeadword)
{
    ModuleTestScope scope;
    auto db = openDictionary(scope, strongs(), QStringLiteral("strong.dct"));
    const quint32 search = FontProperty::getBackground(QStringLiteral("SEARCH"));
    struct Case {
        const char* where;
        const char* query;
        bool marked;
    };
    // A part of the headword is enough to mark it. "God" occurs in the other entry, so it marks
    // nothing here, and the same Greek word searched in the text leaves the headword alone.
    const Case cases[] = {{"WHEREENTRY", "λόγος", true},
                          {"WHEREENTRY", "λόγ", true},
                          {"WHEREENTRY", "God", false},
                          {"WHERETEXT", "λόγος", false}};
    for (const Case& c : cases) {
        auto param = MySearchParam::fromEmpty();
        param->searchWhere = QString::fromLatin1(c.where);
        MyDictTextFormat f(MyDictPanelUtil(), 0, db,
                           std::make_shared<MySearching>(db, QString::fromUtf8(c.query), param));
        DocView v = format(f, db, 1);
        const int at = int(v.text().indexOf(QStringLiteral("\u03BB\u03CC")));
        ASSERT_GE(at, 0) << v.text().toStdString();
        const auto background = v.runAt(at)->background;
        EXPECT_EQ(background == std::optional<quint32>(search | 0xFF000000u) ||
                      background == std::optional<quint32>(search),
                  c.marked)
            << c.where << " " << c.query;
    }
}

// A commentary entry's rows stay on consecutive lines and its paragraphs are
// one blank line apart, written into a document (the commentary window) or
// as HTML read back (the bubble).
TEST(DictTextFormat, CommentaryRowsAndParagraphGaps)
{
    // One break ends a row and two leave one blank line. The title has no break after it and still
    // gets its blank line, and the text ends with a single newline.
    const QString entry = QStringLiteral("<title>Chapter Outline</title>Creation. (1-2)<br>Light. (3-5)<br><br>"
                                         "<b>Verses 1-2</b><br><br>The first verse.<br><br>The second.");
    const QString shown = QStringLiteral("Chapter Outline\n\nCreation. (1-2)\nLight. (3-5)\n\nVerses 1-2\n\n"
                                         "The first verse.\n\nThe second.\n");
    MyDictTextFormat f(MyDictPanelUtil(), 0);
    DocView direct{std::make_shared<MyDocument>()};
    f.setMyDocument(direct.doc);
    f.dictTextDescription(true, true, entry, 0, -1, nullptr);
    EXPECT_EQ(direct.text(), shown);

    f.setHtmlSB(std::make_shared<StringBuilder>());
    // The same entry goes through the HTML target and is read back, so both ways are held to the
    // one expected text.
    f.dictTextDescription(false, true, entry, 0, -1, nullptr);
    auto doc = std::make_shared<MyDocument>();
    doc->fromHtmlFull(nullptr, f.getHtml());
    DocView read{doc};
    EXPECT_EQ(read.text(), shown) << f.getHtml().toStdString();
}
