/*
 * Formats small Bible modules, built from short text descriptions, and checks the result as styled
 * runs with attached values or as an HTML string. A test sets options on the formatter, formats a
 * row, then looks up a word's character position and reads the run or value there. The formatter
 * keeps styles, markings and the open paragraph between verses, so several tests format rows
 * repeatedly or in a chosen order. Highlight, search and stored-tag tests add their data to the
 * same path, while others call the splitting, merging and tag functions directly. Highlight colour
 * correction is shared static state, so tests that switch it clear it at the end.
 */
#include "FormatterFixtures.h"

#include "highlight/MyHighlight.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyBookUtil.h"
#include "search/MySearchDataStore.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"
#include "textstyle/MyBibleTextFormat.h"
#include "textstyle/StyleConstants.h"
#include "util/MyColor.h"
#include "util/MyHTMLParser.h"
#include "util/MyHtmlElement.h"

#include <gtest/gtest.h>

namespace {

using Verse = ModuleKindWriter::Verse;

// The data scopes are declared before the Bible and the formatter, so they are destroyed after
// them. Keep that order when adding members.
struct Fixture {
    UserDataScope userData;
    ModuleTestScope scope;
    std::shared_ptr<MyBibleDb> bible;
    std::unique_ptr<MyBibleTextFormat> format;
    DocView view;

    // The module must be open before the formatter is built, because the formatter takes it in its
    // constructor. The 0 is the font size offset, so styles start at the base size.
    explicit Fixture(const ModuleKindWriter::Bible& description)
    {
        bible = openTestBible(scope, description);
        format = std::make_unique<MyBibleTextFormat>(quietPanel(), 0, bible);
    }
    /// Formats a row into a fresh document.
    DocView document(int row, bool selected = false)
    {
        // A new document per call makes character positions start at 0 again. DocView copies
        // returned earlier hold their own pointer and keep the document they were made with.
        view.doc = std::make_shared<MyDocument>();
        // The document must be set before bibleText, which writes into it when its first argument
        // is true.
        format->setMyDocument(view.doc);
        format->bibleText(true, bible, row, selected);
        return view;
    }
    QString html(int row)
    {
        // With false as first argument the verse goes to the formatter's HTML buffer instead of
        // the document. The buffer holds the latest verse, while paragraph state carries over from
        // the verse before.
        format->bibleText(false, bible, row, false);
        return format->getHtml();
    }
};

// Three neighbouring verses give rows 0 to 2, with John 3:16 at row 1. Rows -1 and 3 are therefore
// the nearest ones outside the module.
ModuleKindWriter::Bible john316()
{
    ModuleKindWriter::Bible b = ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = KJV\nparam LANGUAGE = en\n43.3.15 That whosoever\n"
                       "43.3.16 For God so loved\n43.3.17 For God sent"));
    return b;
}

ModuleKindWriter::Bible withStrong()
{
    ModuleKindWriter::Bible b = john316();
    b.strong = true;
    // "For God so loved": God carries 2316 and 1, loved 25, and one number without a word.
    b.verses[1].strongCodes = {3, 2316, 1, 25};
    // Pairs with strongCodes by index and counts words from 1, with 0 for a number that has no
    // word. Here 3 has no word, 2316 and 1 go to word 2 and 25 to word 4. The WORDID values
    // checked later count from 0 instead.
    b.verses[1].wordNumbers = {0, 2, 2, 4};
    // Tabs separate the words and a bar separates several codes of one word, so "God" gets N-NSM
    // and X.
    b.verses[1].morphCodes = QStringLiteral("CONJ\tN-NSM|X\tADV\tV-AAI-3S");
    // The leading tab leaves word 1 empty, which puts footnote "a" on "God".
    b.verses[1].footnoteCodes = QStringLiteral("\ta");
    return b;
}

} // namespace

// Checks the label in front of a verse: its text, its bold style and the value attached to it,
// which changes kind when the label is a Bible reference.
TEST(BibleTextFormat, VerseLabels)
{
    Fixture f(john316());
    const QString name = MyBookUtil::getBookName(43);
    struct Case {
        const char* name;
        std::function<void(MyBibleTextFormat&)> set;
        QString label;
    };
    // Spaces count in these labels: two stand before the book name, and three before the short
    // number once a one-space prefix is set.
    const Case cases[] = {
        {"defaults", [](MyBibleTextFormat&) {}, QStringLiteral("  ") + name + QStringLiteral(" 3:16 ")},
        {"short with prefix",
         [](MyBibleTextFormat& t) {
             t.setOnlyShortVerseNumber(true);
             t.setVerseNumberDelimiterBefore(QStringLiteral(" "));
         },
         QStringLiteral("   16  ")},
        {"translation name", [](MyBibleTextFormat& t) { t.setIncludeTranslationName(true); },
         QStringLiteral("  ") + name + QStringLiteral(" 3:16 (KJV) ")},
    };
    for (const auto& c : cases) {
        const auto panel = quietPanel();
        // A new formatter per case keeps options from leaking into the next one. The last
        // formatter, with the translation name on, stays in the fixture for the checks after the
        // loop.
        f.format = std::make_unique<MyBibleTextFormat>(panel, 0, f.bible);
        c.set(*f.format);
        DocView v = f.document(1);
        // A line break, the label and at least one word are expected. Stopping here keeps the
        // indexed reads below inside the list.
        ASSERT_GE(v.doc->textSpanList.size(), 3) << c.name;
        EXPECT_EQ(v.runs().at(0), QStringLiteral("\n")) << c.name;
        // runs() is indexed by run but runAt and valueAt by character. The two agree at 1 because
        // run 0 is a single line break.
        EXPECT_EQ(v.runs().at(1), c.label) << c.name;
        // The value is the module's abbreviation, a tab and the row, so 3:16 at row 1 gives "KJV"
        // and "1".
        EXPECT_EQ(v.valueAt(QStringLiteral("VERSENAME"), 1), QStringLiteral("KJV\t1")) << c.name;
        EXPECT_TRUE(v.runAt(1)->bold) << c.name;
    }

    f.format->setBibleRefVerseNumber(true);
    DocView v = f.document(1);
    // The reference is book, chapter and verse, then the module: John is book 43. It replaces the
    // row-based values, which the next two checks expect to be absent.
    EXPECT_EQ(v.valueAt(QStringLiteral("BIBLEREF"), 1), QStringLiteral("43.3.16/KJV"));
    EXPECT_TRUE(v.valueAt(QStringLiteral("VERSENAME"), 1).isNull());
    EXPECT_TRUE(v.valueAt(QStringLiteral("BIBLE"), 1).isNull());

    f.format->setVerseNumberSuperscript(true);
    v = f.document(1);
    EXPECT_EQ(v.doc->textSpanList.at(1)->kind, MyDocumentSpan::Kind::Superscript);
}

TEST(BibleTextFormat, WordsCarryTheirPositionsAndVerse)
{
    Fixture f(john316());
    f.format->setDisplayVerseNumber(false);
    DocView v = f.document(1);
    EXPECT_EQ(v.text(), QStringLiteral("\nFor God so loved"));
    // "God" stands at character 5 of the document, after the line break and "For ". Its
    // WORDSTARTPOS is 4, because that value counts from the start of the verse text, and its
    // WORDID is 1, counted from 0.
    const int god = v.find(QStringLiteral("God"));
    EXPECT_EQ(v.valueAt(QStringLiteral("WORDID"), god), QStringLiteral("1"));
    EXPECT_EQ(v.valueAt(QStringLiteral("WORDSTARTPOS"), god), QStringLiteral("4"));
    EXPECT_EQ(v.valueAt(QStringLiteral("BIBLE"), god), QStringLiteral("KJV\t1"));

    // Rows outside 0 to 2 yield an empty document or an empty string, not an error.
    EXPECT_TRUE(f.document(-1).doc->textSpanList.isEmpty());
    EXPECT_TRUE(f.document(3).doc->textSpanList.isEmpty());
    EXPECT_TRUE(f.html(7).isEmpty());
}

// First checks values carried by the word while the extras are hidden, then the extras shown as
// separate runs. Showing a number moves its value from the word to the number's own run.
TEST(BibleTextFormat, StrongNumbersMorphologyAndFootnotes)
{
    Fixture f(withStrong());
    f.format->setDisplayVerseNumber(false);
    DocView v = f.document(1);
    const int god = v.find(QStringLiteral("God"));
    // Several numbers of one word are joined by a tab, in module order, and each gets the
    // testament prefix.
    EXPECT_EQ(v.valueAt(QStringLiteral("STRONG"), god), QStringLiteral("G2316\tG1"));
    EXPECT_EQ(v.valueAt(QStringLiteral("MORPH"), god), QStringLiteral("N-NSM|X"));
    EXPECT_EQ(v.valueAt(QStringLiteral("FOOTNOTE"), god), QStringLiteral("a"));
    EXPECT_EQ(v.text(), QStringLiteral("\nFor God so loved")) << "no number without a word by default";

    f.format->setDisplayBibleStrongNumbers(true);
    f.format->setDisplayBibleMorph(true);
    f.format->setDisplayFootnotes(true);
    v = f.document(1);
    QStringList runs = v.runs();
    // The blank after the word belongs to its run, hence "God " and not "God".
    const qsizetype at = runs.indexOf(QStringLiteral("God "));
    ASSERT_GE(at, 0) << runs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(runs.mid(at + 1, 5), (QStringList{QStringLiteral("2316"), QStringLiteral(", 1 "), QStringLiteral(" a "),
                                                 QStringLiteral(" N-NSM"), QStringLiteral(" X ")}));
    // Each shown number is a raised run of its own with its values.
    int position = 0;
    // Adds up the run lengths through "God " to find where its first number starts. A fixed offset
    // would break as soon as an earlier word shows a code of its own.
    for (qsizetype i = 0; i <= at; ++i)
        position += v.doc->textSpanList.at(i)->length();
    // A raised run takes up one character position however long its text is. So "2316" is at
    // position, ", 1 " at +1, the footnote at +2 and the two codes at +3 and +4.
    EXPECT_EQ(v.valueAt(QStringLiteral("STRONG"), position), QStringLiteral("G2316"));
    EXPECT_EQ(v.valueAt(QStringLiteral("WORDID"), position + 1), QStringLiteral("1"));
    EXPECT_EQ(v.valueAt(QStringLiteral("STRONG"), position + 1), QStringLiteral("G1"));
    EXPECT_EQ(v.valueAt(QStringLiteral("FOOTNOTE"), position + 2), QStringLiteral("a"));
    EXPECT_EQ(v.valueAt(QStringLiteral("MORPH"), position + 4), QStringLiteral(" X "));
    // With numbers shown, a lookup on the word itself finds no STRONG value any more.
    EXPECT_TRUE(v.valueAt(QStringLiteral("STRONG"), v.find(QStringLiteral("God"))).isNull());
    // The number without a word comes last, in brackets, and the raised "3" splits that text into
    // three runs.
    EXPECT_EQ(runs.mid(runs.size() - 3),
              (QStringList{QStringLiteral("    *("), QStringLiteral("3"), QStringLiteral(")")}));

    // The switch for unattached numbers works on its own, so the closing group stays although the
    // numbers of the words are now hidden.
    f.format->setDisplayBibleStrongNumbers(false);
    f.format->setDisplayUnattachedStrongNumbers(true);
    runs = f.document(1).runs();
    EXPECT_EQ(runs.mid(runs.size() - 3),
              (QStringList{QStringLiteral("    *("), QStringLiteral("3"), QStringLiteral(")")}));
}

// Numbers and codes of the words, met again verse after verse and in both
// testaments: each word keeps its own, with its testament's prefix.
TEST(BibleTextFormat, NumbersAndCodesOfEachVerseAcrossTestaments)
{
    ModuleKindWriter::Bible b = ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = KJV\nparam LANGUAGE = en\n1.1.1 In the beginning God\n"
                       "43.3.16 For God so loved"));
    b.strong = true;
    // Number 430 occurs in both verses, so the testament prefix is the sole difference: H430 in
    // Genesis and G430 in John.
    b.verses[0].strongCodes = {430};
    // Word 4 of "In the beginning God" is "God"; the other three words have no number.
    b.verses[0].wordNumbers = {4};
    b.verses[0].morphCodes = QStringLiteral("PREP\tART\tN-NSF\tN-NPM");
    b.verses[1].strongCodes = {430, 25};
    b.verses[1].wordNumbers = {2, 4};
    b.verses[1].morphCodes = QStringLiteral("CONJ\tN-NPM\tADV\tV-AAI-3S");
    Fixture f(b);
    f.format->setDisplayVerseNumber(false);
    struct Case {
        int row;
        const char* word;
        const char* strong;
        const char* morph;
    };
    // A null number means the word must carry no STRONG value, even right after a verse whose
    // words had one.
    const Case cases[] = {
        {0, "In", nullptr, "PREP"},   {0, "beginning", nullptr, "N-NSF"}, {0, "God", "H430", "N-NPM"},
        {1, "God", "G430", "N-NPM"},  {1, "so", nullptr, "ADV"},          {1, "loved", "G25", "V-AAI-3S"},
    };
    // The second pass formats rows the formatter has already seen, so results kept from the first
    // pass must still be right.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << " row " << c.row << ' ' << c.word);
            DocView v = f.document(c.row);
            const int at = v.find(QString::fromLatin1(c.word));
            ASSERT_GE(at, 0) << v.text().toStdString();
            EXPECT_EQ(v.valueAt(QStringLiteral("STRONG"), at),
                      c.strong ? QString::fromLatin1(c.strong) : QString());
            EXPECT_EQ(v.valueAt(QStringLiteral("MORPH"), at), QString::fromLatin1(c.morph));
        }
    }

    f.format->setDisplayBibleStrongNumbers(true);
    // Going from H to G and back to H would expose a prefix kept from the previous verse.
    for (const auto& [row, prefix] : {std::pair{0, "H"}, std::pair{1, "G"}, std::pair{0, "H"}}) {
        SCOPED_TRACE(row);
        DocView v = f.document(row);
        const qsizetype run = v.runs().indexOf(QStringLiteral("430 "));
        ASSERT_GE(run, 0) << v.runs().join(QLatin1Char('|')).toStdString();
        int shown = 0;
        for (qsizetype i = 0; i < run; ++i)
            shown += v.doc->textSpanList.at(i)->length();
        // The position is the sum of the run lengths before the number, as shown runs for other
        // words may come first.
        EXPECT_EQ(v.valueAt(QStringLiteral("STRONG"), shown), QLatin1String(prefix) + QStringLiteral("430"));
    }
}

// The styles of words and labels are kept from verse to verse: styles
// rebuilt in between, or a document with other defaults, must still show.
TEST(BibleTextFormat, WordAndLabelStylesFollowChangesBetweenVerses)
{
    Fixture f(john316());
    const auto godRun = [](const DocView& v) { return v.runAt(v.find(QStringLiteral("God"))); };
    // Offset 11 gives a size that differs from the starting one. The checks for inequality below
    // prove that, so the later equality cannot hold by accident.
    const int size = FontProperty::getFontSize() + 11;
    DocView v = f.document(1);
    ASSERT_NE(godRun(v), nullptr);
    EXPECT_NE(godRun(v)->size, std::optional<double>(size));
    ASSERT_NE(v.runAt(1), nullptr);
    EXPECT_NE(v.runAt(1)->size, std::optional<double>(size));

    // The styles rebuilt with another offset between two verses.
    f.format->initBibleStyleConstants(f.bible, 11);
    // The word and the label were already formatted at the old size, so anything kept for them
    // must be renewed when the styles are rebuilt.
    v = f.document(1);
    EXPECT_EQ(godRun(v)->size, std::optional<double>(size));
    const MyDocumentSpan* label = v.runAt(1);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(label->size, std::optional<double>(size));

    // A document whose default size is the words' leaves their size unset.
    DocView sized{std::make_shared<MyDocument>()};
    // The default size has to be set before the verse is formatted, because it decides whether a
    // run stores a size of its own.
    sized.doc->fontSize = size;
    f.format->setMyDocument(sized.doc);
    f.format->bibleText(true, f.bible, 1, false);
    ASSERT_NE(godRun(sized), nullptr);
    // An unset size lets the run take the document's default, which is the same value here.
    EXPECT_FALSE(godRun(sized)->size.has_value());
    // A document without that default follows at once, so the omitted size must not be remembered
    // from the previous document.
    EXPECT_EQ(godRun(f.document(1))->size, std::optional<double>(size));
}

TEST(BibleTextFormat, HighlightSplitsAWordIntoRuns)
{
    ModuleKindWriter::Bible b =
        ModuleKindWriter::Bible::fromText(QStringLiteral("param BIBLE_TYPE = KJV\n1.1.1 beginning God"));
    Fixture f(b);
    // Without correction the colours come out exactly as given, which the comparison with pure
    // green needs. The setting is static, so it is cleared at the end.
    MyHighlight::setColorCorrection(false);
    // Letters 3 to 5 of "beginning", counted from 0 with both ends included, are "inn". Kind 3
    // with "true" makes them bold.
    auto marking = std::make_shared<MyHighlightType>(QStringLiteral("MyHighlight"), 1, 0, 3, 5, 3, QStringLiteral("true"));
    auto whole = std::make_shared<MyHighlightType>(QStringLiteral("MyBookmark"), 2, -1, -1, -1, 1,
                                                   QStringLiteral("#00ff00"));
    // This marking has -1 for its row and letters, so the reference 1:1:1 is what ties it to the
    // verse.
    whole->book = 1;
    whole->chapter = 1;
    whole->verse = 1;
    int calls = 0;
    // Replaces the stored markings. The chapter has one verse, so the requested rows run from 0 to
    // 0, and the two flags tell which sort of marking is wanted.
    f.format->setHighlightSource([&](MyBibleDb&, int first, int last, bool categories, bool words) {
        ++calls;
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, 0);
        MyBibleTextFormat::HighlightList list;
        if (words)
            list.add(marking);
        if (categories)
            list.add(whole);
        return list;
    });
    f.format->setDisplayVerseNumber(false);
    DocView v = f.document(0);
    // Cutting at the marking's ends turns "beginning " into "beg", "inn" and "ing ", with the
    // trailing blank on the last part.
    EXPECT_EQ(v.runs(), (QStringList{QStringLiteral("\n"), QStringLiteral("beg"), QStringLiteral("inn"),
                                     QStringLiteral("ing "), QStringLiteral("God")}));
    EXPECT_FALSE(v.runAt(1)->bold);
    EXPECT_TRUE(v.runAt(4)->bold);
    // Each part reports its own start in the verse. Character 4 is the "i" of "inn" at offset 3,
    // and character 7 begins "ing " at offset 6.
    EXPECT_EQ(v.valueAt(QStringLiteral("WORDSTARTPOS"), 4), QStringLiteral("3"));
    EXPECT_EQ(v.valueAt(QStringLiteral("WORDSTARTPOS"), 7), QStringLiteral("6"));
    EXPECT_EQ(*v.runAt(11)->background, 0xFF00FF00u) << "the verse marking colours every word";
    f.document(0);
    EXPECT_EQ(calls, 2) << "markings are read once per chapter";
    MyHighlight::clearColorCorrection();
}

// Runs the whole path from storing a marking to showing it, including that a marking stays within
// its verse and chapter.
TEST(BibleTextFormat, StoredHighlightShowsInTheVerse)
{
    Fixture f(ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = KJV\n1.1.1 In the beginning\n1.1.2 And the earth\n1.2.1 Thus")));
    MyHighlight::setColorCorrection(false);
    // "the" of verse 2 in bold, then the whole of verse 1 in red.
    MyHighlight::setHighlightPos(f.bible.get(), 1, 3, QStringLiteral("true"), 4, 6);
    // Kind 1 is a background colour and -1 for both positions means the whole verse. Both markings
    // are stored before the first verse is formatted, since a chapter's markings are read once.
    MyHighlight::setHighlightPos(f.bible.get(), 0, 1, QStringLiteral("#ff0000"), -1, -1);
    f.format->setDisplayVerseNumber(false);

    DocView first = f.document(0);
    // Stops the test if no background is set, because the next line reads the optional's value.
    ASSERT_TRUE(first.runAt(first.find(QStringLiteral("beginning")))->background);
    EXPECT_EQ(*first.runAt(first.find(QStringLiteral("beginning")))->background, 0xFFFF0000u);
    // Row 1 is in the same chapter as row 0, so its bold word must come from the markings fetched
    // for that chapter, without taking over the red of row 0.
    DocView second = f.document(1);
    EXPECT_TRUE(second.runAt(second.find(QStringLiteral("the")))->bold);
    EXPECT_FALSE(second.runAt(second.find(QStringLiteral("earth")))->bold);
    EXPECT_FALSE(second.runAt(second.find(QStringLiteral("And")))->background);
    DocView other = f.document(2);
    EXPECT_FALSE(other.runAt(other.find(QStringLiteral("Thus")))->background) << "the next chapter is read anew";

    MyHighlight::clearColorCorrection();
}

// Checks how a word is cut where its set of markings changes, and when a marking touches a range
// of letters.
TEST(HighlightSplit, RunsOfEqualMarkings)
{
    auto a = std::make_shared<MyHighlightType>(QString(), 1, 0, 2, 3, 1, QStringLiteral("red"));
    auto b = std::make_shared<MyHighlightType>(QString(), 1, 0, 3, 8, 3, QStringLiteral("true"));
    auto all = std::make_shared<MyHighlightType>(QString(), 1, 0, -1, -1, 4, QStringLiteral("true"));
    // Marking a covers letters 2 to 3 and b covers 3 to 8. That gives "ab" with none, "c" with a,
    // "d" with both and "ef" with b; the part of b beyond the word's end has no effect.
    MyHighlightSplit split(QStringLiteral("abcdef"), 0, {a, b});
    QStringList parts;
    for (const QString& s : split.wordPartV)
        parts << s;
    EXPECT_EQ(parts, (QStringList{QStringLiteral("ab"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("ef")}));
    EXPECT_EQ(split.highlightPartV.elementAt(0)->size(), 0);
    EXPECT_EQ(split.highlightPartV.elementAt(2)->size(), 2);
    // Positions of -1 cover the word wherever it starts in the verse, here at 10, so it stays in
    // one part.
    MyHighlightSplit whole(QStringLiteral("xy"), 10, {all});
    EXPECT_EQ(whole.wordPartV.size(), 1);
    EXPECT_EQ(whole.highlightPartV.elementAt(0)->size(), 1);

    struct Case {
        int row, start, end;
        bool expected;
    };
    // Marking a spans 2 to 3 on row 0 with both ends included: 0 to 2 and 3 to 9 touch it, 0 to 1
    // and 4 to 9 miss it. The last case has the right letters but another row.
    const Case cases[] = {{0, 0, 1, false}, {0, 0, 2, true}, {0, 3, 9, true}, {0, 4, 9, false}, {1, 2, 3, false}};
    for (const auto& c : cases)
        EXPECT_EQ(MyHighlight::isHighlightWord(*a, c.row, 1, 1, 1, c.start, c.end), c.expected) << c.start;
}

TEST(HighlightAttributes, ContrastCorrection)
{
    MyHighlight::setColorCorrection(false);
    auto bg = std::make_shared<MyHighlightType>(QString(), 1, 0, -1, -1, 1, QStringLiteral("#ffffff"));
    auto fg = std::make_shared<MyHighlightType>(QString(), 1, 0, -1, -1, 2, QStringLiteral("#eeeeee"));
    auto bad = std::make_shared<MyHighlightType>(QString(), 1, 0, -1, -1, 1, QStringLiteral("nonsense"));
    // Kind 1 sets the background and kind 2 the text colour. With correction off both come back as
    // given, with full alpha added.
    SimpleAttributeSet plain = MyHighlight::getHighlightAttributesFromVector(nullptr, {bg, fg});
    EXPECT_EQ(StyleConstants::getForeground(plain), 0xFFEEEEEEu);
    // A colour name that cannot be read gives a white background.
    EXPECT_EQ(StyleConstants::getBackground(MyHighlight::getHighlightAttributesFromVector(nullptr, {bad})), 0xFFFFFFFFu);
    MyHighlight::setColorCorrection(true);
    SimpleAttributeSet corrected = MyHighlight::getHighlightAttributesFromVector(nullptr, {bg, fg});
    // By day a bright text colour is darkened, then moved off the background.
    EXPECT_LT(MyColor::getColorAverage(StyleConstants::getForeground(corrected)), 0xEE);
    EXPECT_EQ(StyleConstants::getBackground(corrected), 0xFFFFFFFFu) << "only the second of the pair moves";
    MyHighlight::clearColorCorrection();
}

TEST(BibleTextFormat, FixBibleTaggingTable)
{
    struct Case {
        const char* raw;
        const char* html;
        const char* name;
        bool start;
        bool end;
    };
    // Upper-case module tags open and their forms with a small second letter close, as with FB and
    // Fb. Strong and footnote tags keep their text and get a lower-case name; WG3056 counts as
    // both start and end.
    const Case cases[] = {
        {"<FB>", "<b>", "b", true, false},   {"<Fb>", "</b>", "b", false, true}, {"<FV>", "<sub>", "sub", true, false},
        {"<Fs>", "</sup>", "sup", false, true}, {"<TS>", "<b>", "b", true, false},
        {"<FR>", "<font color=\"red\">", "font", true, false}, {"<WG3056>", "<WG3056>", "wg3056", true, true},
        {"<RF>", "<RF>", "rf", true, false},
    };
    for (const auto& c : cases) {
        MyHTMLParser parser;
        parser.isFixElement = true;
        parser.parse(QString::fromLatin1(c.raw));
        // One element per input is needed before the first one is read and rewritten in place.
        ASSERT_EQ(parser.elemV.size(), 1) << c.raw;
        MyHtmlElement& e = *parser.elemV.elementAt(0);
        MyBibleTextFormat::fixBibleTaggingToHTML(e);
        EXPECT_EQ(e.tagText, QString::fromLatin1(c.html)) << c.raw;
        EXPECT_EQ(e.tagName, QString::fromLatin1(c.name)) << c.raw;
        EXPECT_EQ(e.isStartTag, c.start) << c.raw;
        EXPECT_EQ(e.isEndTag, c.end) << c.raw;
    }
}

TEST(BibleTextFormat, TitlesInOrder)
{
    ModuleKindWriter::Bible b = ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = KJV\nparam LANGUAGE = en\n1.1.1 In the beginning\n1.1.2 And"));
    // Switches on title columns in the module; the formatter's own title option is set separately
    // below.
    b.titles = true;
    b.verses[0].bookTitle = QStringLiteral("The First Book");
    b.verses[0].sectionTitle = QStringLiteral("Creation<br>of all");
    // This parameter supplies the first title line.
    b.params.append({QStringLiteral("MODULE_NAME"), QStringLiteral("Test Bible")});
    Fixture f(b);
    f.format->setDisplayTitles(true);
    f.format->setDisplayVerseNumber(false);
    const QString text = f.document(0).text();
    // The order is module name, book title, book name with chapter, section title, then the verse.
    // A break tag inside the section title becomes a line break.
    EXPECT_EQ(text, QStringLiteral("\nTest Bible\nThe First Book\n") + MyBookUtil::getBookName(1, false, false) +
                        QStringLiteral(" 1\nCreation\nof all\nIn the beginning"));
    // The second verse has no title of its own and does not start the chapter, so none of the
    // headings are repeated.
    EXPECT_EQ(f.document(1).text(), QStringLiteral("\nAnd"));
}

TEST(BibleTextFormat, HtmlParagraphsAcrossVerses)
{
    Fixture f(john316());
    f.format->setDisplayVerseNumber(false);
    // Leaves out the font and value markup, so the strings can be compared exactly.
    f.format->setHtmlWithAttributes(false);
    f.format->bibleText(false, f.bible, 0, false);
    const QString first = f.format->getHtml();
    f.format->bibleText(false, f.bible, 1, false);
    const QString second = f.format->getHtml();
    EXPECT_EQ(first, QStringLiteral("<p>That whosoever"));
    // A verse leaves its paragraph open and the next verse closes it first. Callers must therefore
    // close the last one themselves, as done below.
    EXPECT_EQ(second, QStringLiteral("</p><p>For God so loved"));

    f.format->setVerseOnNewLine(false);
    f.format->bibleText(false, f.bible, 2, false);
    EXPECT_EQ(f.format->getHtml(), QStringLiteral("For God sent")) << "continues the open paragraph";
    // An empty buffer makes the closing tag the sole output. Whether a paragraph is open is
    // remembered by the formatter, not read from the buffer.
    f.format->setHtmlSB(std::make_shared<StringBuilder>());
    f.format->closeParagraph();
    EXPECT_EQ(f.format->getHtml(), QStringLiteral("</p>"));
    EXPECT_FALSE(f.format->getIsParagraphOpen());
}

TEST(BibleTextFormat, HtmlOutputWrapsTheVerseInItsBaseFont)
{
    Fixture f(john316());
    const QString html = f.html(1);
    // An empty start string would be contained in any text, which would make the next check
    // meaningless.
    ASSERT_FALSE(f.format->getDefaultFontHtmlStart().isEmpty());
    EXPECT_TRUE(html.contains(f.format->getDefaultFontHtmlStart()));
    EXPECT_TRUE(html.endsWith(f.format->getDefaultFontHtmlEnd()));
    // Read back: the words keep their semantic values.
    auto doc = std::make_shared<MyDocument>();
    doc->fromHtmlFull(nullptr, html);
    DocView v{doc};
    // "loved" is the fourth word, so it has index 3 when counted from 0.
    EXPECT_EQ(v.valueAt(QStringLiteral("WORDID"), v.find(QStringLiteral("loved"))), QStringLiteral("3"));
    EXPECT_EQ(v.valueAt(QStringLiteral("VERSENAME"), v.find(QStringLiteral("3:16"))), QStringLiteral("KJV\t1"));
}

TEST(BibleTextStyles, SizesFollowTheOffset)
{
    ModuleTestScope scope;
    const auto panel = quietPanel();
    struct Case {
        int offset, text, strong, cross, translit;
    };
    const int b = FontProperty::getFontSize();
    // The offset is applied after scaling and the result is then cut to a whole number. With a
    // base of 12 and offset -3, the strong size is 8.4 - 3 = 5.4, so 5, and the cross-reference
    // size is 9.6 - 3 = 6.6, so 6.
    const Case cases[] = {{0, b, int(b * 0.7), int(b * 0.8), b - 2}, {-3, b - 3, int(b * 0.7 - 3), int(b * 0.8 - 3), b - 5}};
    for (const auto& c : cases) {
        // Built without a Bible, so there is no language to read, and both script flags stay
        // false.
        MyBibleTextFormat t(panel, c.offset);
        EXPECT_EQ(StyleConstants::getFontSize(t.getTextAttr()), c.text);
        EXPECT_EQ(StyleConstants::getFontSize(t.getStrongAttr()), c.strong);
        EXPECT_EQ(StyleConstants::getFontSize(t.getMorphAttr()), c.strong);
        EXPECT_EQ(StyleConstants::getFontSize(t.getCrossReferenceAttr()), c.cross);
        EXPECT_EQ(StyleConstants::getFontSize(t.getHebrewTransliterationAttr()), c.translit);
        EXPECT_TRUE(t.getStrongAttr().isDefined(QStringLiteral("superscript")));
        EXPECT_TRUE(t.getTextAttr().isDefined(QStringLiteral("italic")));
        EXPECT_EQ(t.getParagraphAttr().getAttributeCount(), 0);
        EXPECT_FALSE(t.getIsHebrew() || t.getIsGreek());
    }
}

TEST(BibleTextStyles, ScriptOfTheModule)
{
    struct Case {
        const char* language;
        bool hebrew;
        bool greek;
    };
    // Two- and three-letter language codes are accepted, and no language sets both flags.
    const Case cases[] = {{"he", true, false}, {"heb", true, false}, {"grc", false, true}, {"gr", false, true},
                          {"en", false, false}};
    for (const auto& c : cases) {
        ModuleKindWriter::Bible b = ModuleKindWriter::Bible::fromText(
            QStringLiteral("param BIBLE_TYPE = X\nparam LANGUAGE = ") + QLatin1String(c.language) +
            QStringLiteral("\n1.1.1 a"));
        // Needs a new fixture per language, because the formatter gets its module when it is
        // built.
        Fixture f(b);
        EXPECT_EQ(f.format->getIsHebrew(), c.hebrew) << c.language;
        EXPECT_EQ(f.format->getIsGreek(), c.greek) << c.language;
    }
}

TEST(BibleTextFormat, MergeKeepsTheFirstBackground)
{
    SimpleAttributeSet target;
    StyleConstants::setBackground(target, 1);
    SimpleAttributeSet source;
    StyleConstants::setBackground(source, 2);
    StyleConstants::setBold(source, true);
    // An attribute the target already has wins, so background 1 stays. Bold is missing there and
    // is copied from the source.
    MyBibleTextFormat::mergeAttr(target, &source);
    EXPECT_EQ(StyleConstants::getBackground(target), 1u);
    EXPECT_TRUE(target.getAttribute(QStringLiteral("bold")).toBool());
    // A null source is accepted; the check is that the call returns.
    MyBibleTextFormat::mergeAttr(target, nullptr);
}

TEST(BibleTextFormat, StoredTagsInHtmlAndDocument)
{
    ModuleKindWriter::Bible b = ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = KJV\n40.1.1 a<FR>two words<Fr> and<WH430> x<RF>note<Rf> y\n"));
    Fixture f(b);
    f.format->setDisplayVerseNumber(false);
    // The module's red-text tags become a font element in HTML, with its closing tag.
    const QString html = f.html(0);
    EXPECT_TRUE(html.contains(QLatin1String("<font color=\"red\">"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("</font>")));
    EXPECT_FALSE(html.contains(QLatin1String("<WH"))) << "inline Strong tags are written as text";

    DocView v = f.document(0);
    const quint32 red = *MyColor::getColor(QStringLiteral("red"));
    EXPECT_EQ(*v.runAt(v.find(QStringLiteral("two")))->color, red);
    // The colour has to hold across the blank between words, since the tag opens before "two" and
    // closes after "words".
    EXPECT_EQ(*v.runAt(v.find(QStringLiteral("words")))->color, red);
    EXPECT_NE(v.runAt(v.find(QStringLiteral("and")))->color, std::optional<quint32>(red));
    const int h = v.find(QStringLiteral("H430"));
    ASSERT_GE(h, 0) << v.text().toStdString();
    // In a document the inline number is visible text that also carries the number as its value,
    // so it can be looked up like a number from the columns.
    EXPECT_EQ(v.valueAt(QStringLiteral("STRONG"), h), QStringLiteral("H430"));
    EXPECT_GE(v.find(QStringLiteral("note")), 0);
}
// Stored markup is read once per text and the style of each tag stack built
// once per formatter: verses met again, or sharing stacks, must look the same.
TEST(BibleTextFormat, StoredTagsMetAgain)
{
    ModuleKindWriter::Bible b = ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = KJV\n40.1.1 <FR>red <FI>both<Fi> red<Fr> plain\n"
                       "40.1.2 <FI>lean<Fi> <FR>red <FI>both<Fi> red<Fr> plain\n"));
    Fixture f(b);
    f.format->setDisplayVerseNumber(false);
    const quint32 red = *MyColor::getColor(QStringLiteral("red"));
    // Writes runs and value ranges as strings, so two documents can be compared as a whole. A
    // missing colour is written as 0.
    const auto runsAndRanges = [](const DocView& v) {
        QStringList out;
        for (const auto& s : v.doc->textSpanList)
            out << s->text + QLatin1Char('|') + QString::number(s->color.value_or(0), 16) +
                       QLatin1Char(s->italic ? 'i' : '-');
        for (const MySpanDocument& r : v.doc->mySpanV)
            out << r.key + QLatin1Char('=') + r.value.toString() + QLatin1Char('@') + QString::number(r.start) +
                       QLatin1Char('-') + QString::number(r.end);
        return out;
    };
    const QStringList first = runsAndRanges(f.document(0));
    // Row 0 is formatted again straight away and once more after row 1, which shares its stack of
    // red and italic.
    for (int row : {0, 1, 0}) {
        SCOPED_TRACE(row);
        DocView v = f.document(row);
        const int both = v.find(QStringLiteral("both"));
        ASSERT_GE(both, 0) << v.text().toStdString();
        EXPECT_EQ(v.runAt(both)->color, std::optional<quint32>(red));
        EXPECT_TRUE(v.runAt(both)->italic);
        // Searching from "both" onwards finds the second "red". There the inner italic has closed
        // while the outer colour still holds.
        const int after = static_cast<int>(v.text().indexOf(QLatin1String("red"), both));
        EXPECT_EQ(v.runAt(after)->color, std::optional<quint32>(red));
        EXPECT_FALSE(v.runAt(after)->italic);
        EXPECT_NE(v.runAt(v.find(QStringLiteral("plain")))->color, std::optional<quint32>(red));
        EXPECT_FALSE(v.runAt(v.find(QStringLiteral("plain")))->italic);
        // The reference was taken from row 0, so row 1 has nothing to compare with.
        if (row == 0) {
            EXPECT_EQ(runsAndRanges(v), first);
        }
    }
    // Here italic stands alone. Its style must stay apart from the one for italic inside red.
    DocView lean = f.document(1);
    EXPECT_TRUE(lean.runAt(lean.find(QStringLiteral("lean")))->italic);
    EXPECT_NE(lean.runAt(lean.find(QStringLiteral("lean")))->color, std::optional<quint32>(red));
}

TEST(BibleTextFormat, LayoutCodesOfTheFormattingText)
{
    ModuleKindWriter::Bible b = john316();
    b.formatText = true;
    // Entries are separated by tabs. Entry 0 belongs to the verse start and entry n to word n, so
    // the three tabs put the paragraph code before word 3, "so".
    b.verses[1].beforeWord = QStringLiteral("<l>\t\t\t<p>");
    b.verses[1].afterWord = QStringLiteral("\t<lg>|<l level=\"2\">\t<br>|<br>");
    Fixture f(b);
    f.format->setDisplayVerseNumber(false);
    // Drops the line break in front of the verse, so the line breaks in the expected text come
    // from the layout codes.
    f.format->setVerseLineBreak(false);
    EXPECT_EQ(f.document(1).text(), QStringLiteral("For God so loved")) << "layout codes act only when asked";
    f.format->setDisplayFormatText(true);
    DocView v = f.document(1);
    // Verse start "<l>" is swallowed; "<lg>" + level 2 after word 1; two
    // breaks after word 2; "<p>" before word 3.
    EXPECT_EQ(v.text(), QStringLiteral("For \nGod \n\n\nso loved"));
    EXPECT_EQ(v.runs().indexOf(QStringLiteral("\n")), 1);

    const auto panel = quietPanel();
    MyBibleTextFormat t(panel, 0, f.bible);
    t.setDisplayFormatText(true);
    auto doc = std::make_shared<MyDocument>();
    t.setMyDocument(doc);
    // These calls skip bibleText, which otherwise chooses between document and HTML, so the target
    // is set by hand.
    t.setIsDocumentOutput(true);
    t.handleFormatText(nullptr, nullptr, QStringLiteral("<br>|<br>"), false);
    EXPECT_EQ(doc->textLen, 1) << "the first break at a verse start is swallowed";
    EXPECT_TRUE(t.isHandleFormatTextLineFeed());
    // The length grows from 1 to 2, so the two codes together add one line break.
    t.handleFormatText(nullptr, nullptr, QStringLiteral("<lg>|<l>"), false);
    EXPECT_EQ(doc->textLen, 2) << "no poem start, then a poetry line";

    MyHTMLParser parser;
    // The same parser and the returned style go into the next calls, which is how an open colour
    // lasts from one word to the next. A null style means none is open.
    auto style = t.handleFormatText(&parser, nullptr, QStringLiteral("<FR>"), true);
    ASSERT_TRUE(style);
    EXPECT_EQ(StyleConstants::getForeground(*style), FontProperty::getWarningForeground());
    style = t.handleFormatText(&parser, style, QStringLiteral("<Fr>"), true);
    EXPECT_TRUE(style) << "a closing form parses as a start tag and keeps the colour";
    // Two closing tags match the two start tags met so far, after which no style is left.
    style = t.handleFormatText(&parser, style, QStringLiteral("</fr>|</fr>"), true);
    EXPECT_FALSE(style);
    // Title codes need this option, so it is set before the title text is handled.
    t.setDisplayTitles(true);
    t.handleFormatText(nullptr, nullptr, QStringLiteral("<title>Psalm</title>"), true);
    ASSERT_GE(doc->textSpanList.size(), 3);
    // The title is the last run but one, as another run follows it. Its size is the base times 1.2
    // cut to a whole number, for example 14 for a base of 12.
    const MyDocumentSpan& title = *doc->textSpanList.at(doc->textSpanList.size() - 2);
    EXPECT_EQ(title.text, QStringLiteral("Psalm"));
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(*title.size, static_cast<int>(FontProperty::getFontSize() * 1.2));
}
TEST(BibleTextFormat, ModuleTextCannotAddMarkupToHtml)
{
    ModuleKindWriter::Bible b = ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = K<b>J\n1.1.1 a<a href=\"#OP;DELETE_ALL\">b</a> c d&lt;i&gt;"));
    Fixture f(b);
    // The abbreviation contains a tag, and showing it in the label is what brings it into the
    // output.
    f.format->setIncludeTranslationName(true);
    const QString html = f.html(0);
    EXPECT_FALSE(html.contains(QLatin1String("#OP;"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QLatin1String("K<b>J")));
    // Escaped angle brackets in the verse must stay escaped and not turn into a real italic tag.
    EXPECT_FALSE(html.contains(QLatin1String("<i>")));
}
TEST(BibleTextFormat, SearchHitsOnlyInVersesOfTheResult)
{
    ModuleKindWriter::Bible b = ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = KJV\n43.3.15 he loved much\n43.3.16 For God so loved the"));
    Fixture f(b);
    auto search = std::make_shared<MySearching>(f.bible, QStringLiteral("loved"), MySearchParam::fromEmpty());
    ASSERT_FALSE(search->searchKeys.empty());
    search->searchDS = std::make_shared<MySearchDataStore>();
    // Both verses contain "loved", but just row 1 is in the result, so a mark on row 0 would show
    // that the table is ignored.
    search->searchDS->addRow2(QStringLiteral("KJV"), 1, QString(), 43, 3, 16);
    f.format->initSearch(search);
    f.format->setDisplayVerseNumber(false);
    // Adds full alpha so that the colour can be compared with a run's background.
    const quint32 hit = 0xFF000000u | FontProperty::getBackground(QStringLiteral("SEARCH"));

    DocView v = f.document(1);
    const int loved = v.find(QStringLiteral("loved"));
    EXPECT_EQ(v.runAt(loved)->text, QStringLiteral("loved"));
    EXPECT_EQ(v.runAt(loved)->background, std::optional<quint32>(hit));
    EXPECT_EQ(v.runAt(loved + 5)->text, QStringLiteral(" ")) << "the blank after a hit is not marked";
    EXPECT_FALSE(v.runAt(loved + 5)->background.has_value());
    // Splitting the hit from its blank must not shift later words. In "For God so loved the",
    // "loved" covers 11 to 15 and "the" starts at 17.
    EXPECT_EQ(v.valueAt(QStringLiteral("WORDSTARTPOS"), v.find(QStringLiteral("the"))), QStringLiteral("17"));

    v = f.document(0);
    EXPECT_FALSE(v.runAt(v.find(QStringLiteral("loved")))->background.has_value()) << "verse not in the result";

    // A result table replaced between verses is read again.
    search->searchDS = std::make_shared<MySearchDataStore>();
    // The new table lists row 0. The formatter is not given the search again, so it has to notice
    // the change through the shared object.
    search->searchDS->addRow2(QStringLiteral("KJV"), 0, QString(), 43, 3, 15);
    v = f.document(0);
    EXPECT_TRUE(v.runAt(v.find(QStringLiteral("loved")))->background.has_value());
}

// The mark of a hit covers the word searched for, not the punctuation around it; the
// punctuation stays part of the word for taps and highlights.
TEST(BibleTextFormat, PunctuationAroundAHitIsNotMarked)
{
    struct Case {
        const char* verse;
        const char* query;
        const char* marked;
        const char* around;
    };
    // The last field joins the characters touching the word on both sides, so "(lovest)" gives
    // "()". The comma after "Simon" is cut off by a blank and does not count. In the last case a
    // lower-case query finds a capitalised word.
    const Case cases[] = {
        {"Simon, lovest thou me?", "lovest", "lovest", ""},
        {"Jonas, lovest thou me", "Jonas", "Jonas", ","},
        {"unto them (lovest) here", "lovest", "lovest", "()"},
        {"and he cried, Lovest! and", "lovest", "Lovest", "!"},
    };
    const quint32 hit = 0xFF000000u | FontProperty::getBackground(QStringLiteral("SEARCH"));
    for (const Case& c : cases) {
        ModuleKindWriter::Bible b = ModuleKindWriter::Bible::fromText(
            QStringLiteral("param BIBLE_TYPE = KJV\n43.21.15 ") + QString::fromUtf8(c.verse));
        Fixture f(b);
        auto search = std::make_shared<MySearching>(f.bible, QString::fromUtf8(c.query), MySearchParam::fromEmpty());
        search->searchDS = std::make_shared<MySearchDataStore>();
        search->searchDS->addRow2(QStringLiteral("KJV"), 0, QString(), 43, 21, 15);
        f.format->initSearch(search);
        f.format->setDisplayVerseNumber(false);
        DocView v = f.document(0);
        const QString marked = QString::fromUtf8(c.marked);
        const int at = v.find(marked);
        ASSERT_GE(at, 0) << c.verse;
        EXPECT_EQ(v.runAt(at)->text, marked) << c.verse;
        EXPECT_EQ(v.runAt(at)->background, std::optional<quint32>(hit)) << c.verse;
        // Each character beside the word is unmarked, yet carries the word's place in the verse.
        QString around;
        // Walks left to the nearest blank and prepends, which keeps the characters in reading
        // order. The line break before the verse also counts as a blank and ends the walk.
        for (int p = at - 1; p >= 0 && !v.text().at(p).isSpace(); --p) {
            around.prepend(v.text().at(p));
            EXPECT_FALSE(v.runAt(p)->background.has_value()) << c.verse << " at " << p;
        }
        const int start = v.valueAt(QStringLiteral("WORDSTARTPOS"), at).toInt();
        for (int p = at + int(marked.size()); p < v.text().size() && !v.text().at(p).isSpace(); ++p) {
            around.append(v.text().at(p));
            EXPECT_FALSE(v.runAt(p)->background.has_value()) << c.verse << " at " << p;
            // Punctuation after the word continues the count of its letters. In "Jonas," the word
            // starts at 0 and sits at character 1, so the comma at character 6 must report 0 + 6 -
            // 1 = 5.
            EXPECT_EQ(v.valueAt(QStringLiteral("WORDSTARTPOS"), p), QString::number(start + p - at))
                << c.verse << " at " << p;
        }
        EXPECT_EQ(around, QString::fromUtf8(c.around)) << c.verse;
    }
}
