/*
 * Checks how OSIS verse markup becomes a StoredVerse: the text with its style tags, the word list,
 * and the columns that tie Strong numbers, morphology, notes and layout marks to single words.
 * Most tests run tables through the static storedVerse, which handles one verse alone. Others feed
 * a converter several entries in order, because open quotations, paragraphs and book titles carry
 * over from one entry to the next. The last group converts excerpts of whole translations and
 * checks chosen verses. All columns depend on the same word count, so a change in word splitting
 * shifts them together.
 */
#include "ContentFixtures.h"

#include "content/OsisBibleConverter.h"

#include <gtest/gtest.h>

using content::BibleText;
using content::OsisBibleConverter;
using content::StoredVerse;

namespace {

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

// The parentheses of the call hold the braced list together; the preprocessor would otherwise
// split it at its commas inside EXPECT_EQ.
QList<int> numbers(std::initializer_list<int> list)
{
    return QList<int>(list);
}

// A missing verse is recorded as a failure and replaced by an empty one, so the caller can go on
// without a null check. The empty verse is static because a reference to it is returned; for a
// verse that is found, the reference points into bible, which must stay alive.
const content::BibleVerse& verseOf(const BibleText& bible, int book, int chapter, int verse)
{
    static const content::BibleVerse none;
    const content::BibleVerse* found = bible.findVerse(book, chapter, verse);
    EXPECT_NE(found, nullptr) << book << " " << chapter << ":" << verse;
    return found ? *found : none;
}

} // namespace

// The verse text keeps its words blank-separated with tags only in front of a
// word, so the reader counts the same words the per-word columns are numbered by.
TEST(StoredBibleMarkup, VerseTextTagsAndWords)
{
    struct Case {
        const char* osis;
        int book;
        const char* text;
        // The words are free of tags and have their entities decoded, while text keeps "&amp;" and
        // "&lt;" escaped.
        QStringList words;
    };
    // An opening tag stands directly before its first word and a closing tag directly before the
    // word after the last one, as in "<FI>was <Fi>upon"; at the end of the verse it follows the
    // last word. Red letters come from a quotation by Jesus and not from one by Peter. The book
    // number decides which testament's Strong numbers are accepted.
    const Case cases[] = {
        {"In the <w lemma=\"strong:H7225\">beginning</w> <w lemma=\"strong:H0430\">God</w>.", 1,
         "In the beginning God.", {"In", "the", "beginning", "God."}},
        {"and darkness <transChange type=\"added\">was</transChange> upon the face", 1,
         "and darkness <FI>was <Fi>upon the face", {"and", "darkness", "was", "upon", "the", "face"}},
        // A style that starts or ends inside a word covers the whole word.
        {"which (<transChange type=\"added\">is</transChange>) good", 1, "which <FI>(is) <Fi>good",
         {"which", "(is)", "good"}},
        {"<q marker=\"\" who=\"Jesus\"><w lemma=\"strong:G3107\">Blessed</w> <transChange type=\"added\">are</transChange>"
         " the poor</q>",
         40, "<FR>Blessed <FI>are <Fi>the poor<Fr>", {"Blessed", "are", "the", "poor"}},
        {"<q who=\"Peter\">Lord,</q> <hi type=\"bold\">save</hi> us", 40, "Lord, <FB>save <Fb>us",
         {"Lord,", "save", "us"}},
        {"<hi type=\"super\">a</hi>b <hi type=\"sub\">c</hi> <hi type=\"underline\">d</hi>", 40,
         "<FS>ab <Fs><FV>c <Fv><FU>d<Fu>", {"ab", "c", "d"}},
        // A note stands where the export lost a blank between two words.
        {"God<note placement=\"foot\">Elohim.</note><w lemma=\"strong:H1254\">created</w> light", 1,
         "God created light", {"God", "created", "light"}},
        {"thee,<note placement=\"foot\">or, thou</note> O LORD", 1, "thee, O LORD", {"thee,", "O", "LORD"}},
        {"She <w lemma=\"strong:H2029\">conceived</w>,<note placement=\"foot\">or, became pregnant</note>"
         "<w lemma=\"strong:H3068\">and</w> gave",
         1, "She conceived, and gave", {"She", "conceived,", "and", "gave"}},
        {"not sacrifice,’<note placement=\"foot\">Hosea 6:6</note>for I came", 40, "not sacrifice,’ for I came",
         {"not", "sacrifice,’", "for", "I", "came"}},
        {"and said,<note placement=\"foot\">n</note>“A forest", 1, "and said, “A forest",
         {"and", "said,", "“A", "forest"}},
        // Before a closing mark, or after a dash, the note stands inside the word.
        {"a son of the gods.<note placement=\"foot\">n</note>” Then", 27, "a son of the gods.” Then",
         {"a", "son", "of", "the", "gods.”", "Then"}},
        {"twenty gerahs<note placement=\"foot\">n</note>); half", 2, "twenty gerahs); half",
         {"twenty", "gerahs);", "half"}},
        {"Maher-<note placement=\"foot\">n</note>Shalal", 23, "Maher-Shalal", {"Maher-Shalal"}},
        {"  <divineName>LORD</divineName>\tand\n<seg type=\"x-nested\"><foreign>Selah</foreign></seg>.  ", 19,
         "LORD and Selah.", {"LORD", "and", "Selah."}},
        {"bread &amp; wine &lt;1&gt;", 1, "bread &amp; wine &lt;1&gt;", {"bread", "&", "wine", "<1>"}},
        // The reader strips pilcrows; kept, they would shift the word count.
        {"\u00B6 And <w lemma=\"strong:H0430\">God</w> said,\u00B6", 1, "And God said,", {"And", "God", "said,"}},
        // An export may append a glossary after the last verse of a book.
        {"all. Amen. <div eID=\"b\" osisID=\"Rev\" type=\"book\"/> <title>Glossary</title> Abaddon is", 66,
         "all. Amen.", {"all.", "Amen."}},
        {"<milestone type=\"x-usfm-toc1\" n=\"x\"/><chapter n=\"1\" sID=\"Gen.1\"/>", 1, "", {}},
    };
    for (const auto& c : cases) {
        // The static call starts with no open styles or paragraphs, so the rows of the table
        // cannot influence one another.
        const StoredVerse stored = OsisBibleConverter::storedVerse(q(c.osis), c.book);
        EXPECT_EQ(stored.text, q(c.text)) << c.osis;
        EXPECT_EQ(stored.words, c.words) << c.osis;
    }
}

// The Reina-Valera export joins added words to their neighbours; a pronoun added to its verb
// ("sáca" + "lo") stays one word.
TEST(StoredBibleMarkup, AddedWordsStandApart)
{
    struct Case {
        const char* osis;
        const char* text;
        QStringList words;
    };
    // The first two cases need a blank that the source lacks; the last two must not get one. In
    // the joined words the added part is in italics, and since a style covers whole words, the
    // verb goes into italics with it: "<FI>sácalo".
    const Case cases[] = {
        {"<transChange type=\"added\">Aquél</transChange><w lemma=\"strong:G5457\">era la luz</w>",
         "<FI>Aquél <Fi>era la luz",
         {"Aquél", "era", "la", "luz"}},
        {"<w lemma=\"strong:H8033\">hay allí</w><transChange type=\"added\">también</transChange> bdelio",
         "hay allí <FI>también <Fi>bdelio",
         {"hay", "allí", "también", "bdelio"}},
        {"<w lemma=\"strong:H3318\">sáca</w><transChange type=\"added\">lo</transChange> fuera",
         "<FI>sácalo <Fi>fuera",
         {"sácalo", "fuera"}},
        {"<w lemma=\"strong:H3318\">Dad</w><transChange type=\"added\">me</transChange>, y",
         "<FI>Dadme, <Fi>y",
         {"Dadme,", "y"}},
    };
    for (const auto& c : cases) {
        // Book 1 serves every row, even the one with a Greek number, since just the text and the
        // words are compared here.
        const StoredVerse stored = OsisBibleConverter::storedVerse(q(c.osis), 1);
        EXPECT_EQ(stored.text, q(c.text)) << c.osis;
        EXPECT_EQ(stored.words, c.words) << c.osis;
    }
}
TEST(StoredBibleMarkup, StrongNumbersFollowTheirWord)
{
    struct Case {
        const char* osis;
        int book;
        // Word numbers count from 1; 0 stands for a number that comes before the first word. The
        // list runs parallel to strongCodes, with one entry for each code.
        QList<int> wordNumbers;
        QStringList strongCodes;
    };
    // Leading zeros go, so H0430 is stored as "430". "the poor" ends at word 2 and "in spirit" at
    // word 4, which gives 2 and 4. Two numbers on "Jesucristo" repeat its word number. In Genesis
    // the Greek number is dropped, leaving 157 on word 2, and a number that is not numeric leaves
    // both lists empty.
    const Case cases[] = {
        {"In the <w lemma=\"strong:H7225\">beginning</w> <w lemma=\"strong:H0430\">God</w> <w "
         "lemma=\"strong:H1254\">created</w>",
         1, numbers({3, 4, 5}), {"7225", "430", "1254"}},
        // A Strong number of several words belongs to the last of them, punctuation included.
        {"<w lemma=\"strong:G4434\">the poor</w> <w lemma=\"strong:G4151\">in spirit</w>: for", 40,
         numbers({2, 4}), {"4434", "4151"}},
        {"<w lemma=\"strong:G2424 G5547\">Jesucristo</w> sea", 66, numbers({1, 1}), {"2424", "5547"}},
        {"<w lemma=\"strong:H0853\"></w>the <w lemma=\"strong:H0776\">earth </w>and", 1, numbers({0, 2}),
         {"853", "776"}},
        {"<w lemma=\"strong:H0853\"/>the earth", 1, numbers({0}), {"853"}},
        // The stored number carries no letter: one of the other testament's cannot be stored.
        {"<w lemma=\"strong:G0025\">love</w> <w lemma=\"strong:H0157\">thee</w>", 1, numbers({2}), {"157"}},
        {"<w lemma=\"lemma.TR:logos strong:G3056\">Word</w>", 43, numbers({1}), {"3056"}},
        {"<w lemma=\"strong:Hxyz\">bad</w>", 1, {}, {}},
    };
    for (const auto& c : cases) {
        const StoredVerse stored = OsisBibleConverter::storedVerse(q(c.osis), c.book);
        EXPECT_EQ(stored.wordNumbers, c.wordNumbers) << c.osis;
        EXPECT_EQ(stored.strongCodes, c.strongCodes) << c.osis;
    }
}

TEST(StoredBibleMarkup, MorphologyPerWord)
{
    const StoredVerse stored = OsisBibleConverter::storedVerse(
        q("In <w lemma=\"strong:G3056\" morph=\"robinson:N-NSM\">Word</w> <w morph=\"robinson:V-IAI-3S "
          "packard:VAI\">was</w> God"),
        43);
    // Entries are separated by tabs and count from 0 here: "In" is empty, "Word" is entry 1 and
    // "was" is entry 2. Two codes on one word are joined by a bar, the name before the colon is
    // cut off, and the empty entry for "God" at the end is not written.
    EXPECT_EQ(stored.morphCodes, q("\tN-NSM\tV-IAI-3S|VAI"));
    // A word without a morph attribute adds nothing, so a verse with Strong numbers alone has an
    // empty column.
    EXPECT_TRUE(OsisBibleConverter::storedVerse(q("<w lemma=\"strong:G3056\">Word</w>"), 43).morphCodes.isEmpty());
}

TEST(StoredBibleMarkup, FootnotesPerWord)
{
    const StoredVerse stored = OsisBibleConverter::storedVerse(
        q("And God saw the light.<note placement=\"foot\"><reference type=\"annotateRef\">1.4 </reference>the "
          "light from…: Heb. <hi type=\"italic\">between</hi> the light</note> It was good,"
          "<note type=\"crossReference\"><reference>Isaiah 57:15</reference></note><note placement=\"foot\">see "
          "<reference osisRef=\"Isa.57.15\">Isa 57:15</reference> &amp; more</note>"),
        1);
    // "light." is the fifth word, so its note follows four tabs; "good," is the eighth, three tabs
    // further. Letters run on through the verse, and two notes on the same word share its entry,
    // separated by a comma.
    EXPECT_EQ(stored.footnoteCodes, q("\t\t\t\ta\t\t\tb,c"));
    // The texts sit at the same entries as the letters, and two notes on one word are joined by a
    // line break. The verse label of the annotateRef reference is left out, and the link names
    // Isaiah by its book number, 23.
    EXPECT_EQ(stored.footnoteTexts, q("\t\t\t\tthe light from…: Heb. <i>between</i> the light\t\t\tIsaiah 57:15<br>"
                                      "see <a href=\"#b23.57.15\">Isa 57:15</a> &amp; more"));
    // A note before the first word goes with that word.
    const StoredVerse first =
        OsisBibleConverter::storedVerse(q("<note type=\"crossReference\">Exod 30:12</note>Josias held"), 1);
    // The first word is entry 0, so no tab comes before the letter.
    EXPECT_EQ(first.footnoteCodes, q("a"));
    // A note where the source lost the blank after a comma stays with the word before it.
    EXPECT_EQ(OsisBibleConverter::storedVerse(q("She conceived,<note placement=\"foot\">or</note>and gave"), 1)
                  .footnoteCodes,
              q("\ta"));
    // A note that holds nothing but blanks gets no letter, so the following letters are not moved
    // on.
    EXPECT_EQ(OsisBibleConverter::storedVerse(q("word<note placement=\"foot\"> </note>"), 1).footnoteCodes, QString());
}

TEST(StoredBibleMarkup, ParagraphsPoetryAndLineBreaks)
{
    struct Case {
        const char* osis;
        // Unlike the note columns, these two count words from 1 and keep entry 0 for the start of
        // the verse. Several marks at one place are joined by a bar.
        const char* beforeWord;
        const char* afterWord;
    };
    // In the first row A, B and C are words 1 to 3. The paragraph opens at entry 0, the poem and
    // its first line before B at entry 2, the second line before C at entry 3, and both closing
    // marks follow C. Level 1 is written as a plain line tag, and level 5 is lowered to 3. A
    // pilcrow at the start is no word and does not separate the paragraph mark from "And".
    const Case cases[] = {
        {"<div sID=\"a\" type=\"x-p\"/>A <lg sID=\"b\"/><l level=\"1\" sID=\"c\"/>B<l eID=\"c\" level=\"1\"/> "
         "<l level=\"2\" sID=\"d\"/>C <l eID=\"d\" level=\"2\"/><lg eID=\"b\"/> <div eID=\"a\" type=\"x-p\"/>",
         "<p>\t\t<lg>|<l>\t<l level=\"2\">", "\t\t\t</lg>|</p>"},
        {"one<lb/>two <l level=\"5\" sID=\"x\"/>three", "\t\t<br>\t<l level=\"3\">", ""},
        {"<l sID=\"s\" type=\"selah\"/>Selah.<l eID=\"s\" type=\"selah\"/>", "<l>", ""},
        {"<p>First words</p><p>Second</p>", "<p>\t\t\t<p>", "\t\t</p>\t</p>"},
        {"<div sID=\"a\" type=\"x-p\"/>\u00B6 And it was so", "<p>", ""},
        // A paragraph closed before any word of this verse belongs to the verse before.
        {"<div eID=\"a\" type=\"x-p\"/>word", "", ""},
        {"One <title>Friends</title> two", "\t\t<title>Friends</title>", ""},
    };
    for (const auto& c : cases) {
        const StoredVerse stored = OsisBibleConverter::storedVerse(q(c.osis), 19);
        EXPECT_EQ(stored.beforeWord, q(c.beforeWord)) << c.osis;
        EXPECT_EQ(stored.afterWord, q(c.afterWord)) << c.osis;
    }
}

TEST(StoredBibleMarkup, TitlesOfTheText)
{
    // A psalm title is part of the text: its words keep their Strong numbers, and it ends its line.
    const StoredVerse psalm = OsisBibleConverter::storedVerse(
        q("<title canonical=\"true\" type=\"psalm\">A <w lemma=\"strong:H4210\">Psalm</w>.</title> Hear me"), 19);
    // Title and verse words are counted in one run: "A" is word 1 and "Psalm." word 2, so both the
    // Strong number and the line break after the title belong to 2.
    EXPECT_EQ(psalm.text, q("<TS>A Psalm. <Ts>Hear me"));
    EXPECT_EQ(psalm.afterWord, q("\t\t<br>"));
    EXPECT_EQ(psalm.wordNumbers, numbers({2}));

    // A title that is not marked canonical goes to its own column. Its words are not counted, so
    // "Wherewithal" is the first word and the poem marks stand at entry 0.
    const StoredVerse section = OsisBibleConverter::storedVerse(
        q("<title><foreign>\u05D1 BETH.</foreign></title> <lg sID=\"a\"/> <l level=\"1\" sID=\"b\"/>Wherewithal shall"), 19);
    EXPECT_EQ(section.sectionTitle, q("\u05D1 BETH."));
    EXPECT_EQ(section.beforeWord, q("<lg>|<l>"));
    EXPECT_EQ(section.text, q("Wherewithal shall"));
}

TEST(StoredBibleMarkup, RedLettersRunAcrossVerses)
{
    // One converter takes the three entries in reading order, because the quotation opened in the
    // first ends in the second. Feeding them in another order would give other styles.
    OsisBibleConverter converter;
    const auto first = converter.addEntry(q("Matthew 4:19"), q("And he saith, <q sID=\"q1\" who=\"Jesus\"/>Follow me,"));
    const auto second = converter.addEntry(q("Matthew 4:20"), q("and I will<q eID=\"q1\"/> go. <div sID=\"p\" type=\"x-p\"/>"));
    const auto third = converter.addEntry(q("Matthew 4:21"), q("And going on"));
    // The results can be empty, so they are asserted before the arrows below follow them.
    ASSERT_TRUE(first && second && third);
    // Red is closed at the end of this verse and opened again in the next, so each stored text has
    // balanced tags and can be shown alone.
    EXPECT_EQ(first->stored().text, q("And he saith, <FR>Follow me,<Fr>"));
    EXPECT_EQ(second->stored().text, q("<FR>and I will <Fr>go."));
    // The paragraph started after the last word of a verse starts the next one.
    EXPECT_EQ(third->stored().beforeWord, q("<p>"));
    EXPECT_EQ(third->stored().text, q("And going on"));
}

TEST(StoredBibleMarkup, StyleTransitionsNest)
{
    using content::StyleItalic;
    using content::StyleRed;
    using content::StyleTitle;
    // The fields from and to are sets of style bits, and tags is what must be written between two
    // words with those styles.
    struct Case {
        unsigned from;
        unsigned to;
        const char* tags;
    };
    // Tags must close in the reverse of the order in which they opened. Red lies outside italic,
    // so ending red alone needs three steps: close italic, close red, open italic again. Equal
    // styles need no tag.
    const Case cases[] = {
        {0, StyleRed | StyleItalic, "<FR><FI>"},
        {StyleRed | StyleItalic, StyleRed, "<Fi>"},
        {StyleRed | StyleItalic, StyleItalic, "<Fi><Fr><FI>"},
        {StyleTitle, StyleRed, "<Ts><FR>"},
        {StyleRed, StyleRed, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredVerse::styleTransition(c.from, c.to), q(c.tags)) << c.from << " " << c.to;
}

TEST(StoredBibleMarkup, ColumnValues)
{
    // Empty entries in front and between are kept as tabs because they hold the positions; those
    // at the end are cut, and a list with nothing in it gives an empty string.
    EXPECT_EQ(StoredVerse::joinEntries({"", "a", "", "b", "", ""}), q("\ta\t\tb"));
    EXPECT_EQ(StoredVerse::joinEntries({"", ""}), QString());
    EXPECT_EQ(StoredVerse::titleValue({"Genesis"}), q("Genesis"));
    // Title lines are joined by a line break and escaped. The blank one is skipped, otherwise an
    // empty line would appear between the first two.
    EXPECT_EQ(StoredVerse::titleValue({"The First Book of Moses,", " ", "Commonly Called", "A & B"}),
              q("The First Book of Moses,<br>Commonly Called<br>A &amp; B"));
    EXPECT_EQ(StoredVerse::titleValue({}), QString());
}

TEST(StoredBibleMarkup, KingJamesExcerpt)
{
    // Default module data is enough, since the checks look at verses and the report only.
    const BibleText kjv = OsisBibleConverter::convert({}, contenttest::loadImp(QStringLiteral("kjv.imp")));
    EXPECT_EQ(kjv.verses.size(), 9);

    const StoredVerse genesis1 = verseOf(kjv, 1, 1, 1).stored();
    EXPECT_EQ(genesis1.text, q("In the beginning God created the heaven and the earth."));
    EXPECT_EQ(genesis1.bookTitle, q("The First Book of Moses, called Genesis"));
    EXPECT_EQ(genesis1.beforeWord, q("<p>"));
    // Same numbers as in the table test: word 3 is "beginning" and word 10 "earth.", while
    // articles without a Strong number have no entry.
    EXPECT_EQ(genesis1.wordNumbers, numbers({3, 4, 5, 7, 8, 10}));
    EXPECT_EQ(genesis1.strongCodes, QStringList({"7225", "430", "1254", "8064", "853", "776"}));

    const StoredVerse genesis2 = verseOf(kjv, 1, 1, 2).stored();
    // The book title belongs to the first verse alone and must not be repeated here.
    EXPECT_EQ(genesis2.bookTitle, QString());
    EXPECT_TRUE(genesis2.text.contains(q("darkness <FI>was <Fi>upon")));
    EXPECT_TRUE(genesis2.afterWord.endsWith(q("\t</p>")));
    EXPECT_EQ(verseOf(kjv, 1, 1, 3).stored().beforeWord, q("<p>"));

    const StoredVerse genesis4 = verseOf(kjv, 1, 1, 4).stored();
    // The note belongs to "darkness", the seventeenth word, which has sixteen entries before it
    // when counting from 0.
    EXPECT_EQ(genesis4.footnoteCodes, QString(16, u'\t') + q("a"));
    EXPECT_EQ(genesis4.footnoteTexts, QString(16, u'\t') + q("the light from…: Heb. between the light and between the darkness"));

    const StoredVerse psalm3 = verseOf(kjv, 19, 3, 1).stored();
    EXPECT_TRUE(psalm3.text.startsWith(q("<TS>A Psalm of David, when he fled from Absalom his son. <Ts>LORD,")));
    // The psalm title has eleven words, so "LORD," is word 12 and the poem opens at entry 12.
    EXPECT_EQ(psalm3.beforeWord, QString(12, u'\t') + q("<lg>|<l>"));
    EXPECT_EQ(psalm3.afterWord, QString());  // the poem's start already breaks the line

    const StoredVerse psalm119 = verseOf(kjv, 19, 119, 1).stored();
    EXPECT_EQ(psalm119.sectionTitle, q("א ALEPH."));
    EXPECT_EQ(psalm119.beforeWord, q("<lg>|<l>"));

    EXPECT_EQ(verseOf(kjv, 40, 5, 3).stored().text,
              q("<FR>Blessed <FI>are <Fi>the poor in spirit: for theirs is the kingdom of heaven.<Fr>"));
    EXPECT_EQ(verseOf(kjv, 66, 22, 21).stored().text,
              q("The grace of our Lord Jesus Christ <FI>be <Fi>with you all. Amen."));
    // A clean source leaves the report without counts; the summary is printed when something was
    // left out or repaired.
    EXPECT_TRUE(kjv.report.counts.isEmpty()) << kjv.report.summary().toStdString();
}

TEST(StoredBibleMarkup, WorldEnglishExcerpt)
{
    const BibleText web = OsisBibleConverter::convert({}, contenttest::loadImp(QStringLiteral("web.imp")));

    // The preface before the book's own start is left out, the book's title lines kept.
    const StoredVerse genesis = verseOf(web, 1, 1, 1).stored();
    EXPECT_EQ(genesis.bookTitle, q("The First Book of Moses,<br>Commonly Called<br>Genesis"));
    EXPECT_EQ(genesis.text, q("In the beginning, God created the heavens and the earth."));
    // "God" is the fourth word, so three empty entries come before the note. The report counts
    // below tell what was repaired or dropped on the way.
    EXPECT_EQ(genesis.footnoteCodes, q("\t\t\ta"));
    EXPECT_EQ(genesis.footnoteTexts, q("\t\t\tThe Hebrew word rendered “God” is “אֱלֹהִ֑ים” (Elohim)."));
    EXPECT_EQ(web.report.count(QStringLiteral("introduction text left out")), 1);
    EXPECT_EQ(web.report.count(QStringLiteral("blank restored after a note")), 1);

    const StoredVerse psalm = verseOf(web, 19, 3, 2).stored();
    EXPECT_TRUE(psalm.text.endsWith(q("in God.” Selah.")));
    EXPECT_TRUE(psalm.beforeWord.endsWith(q("\t<l>")));

    // A speaker's name heads the lines that follow it.
    EXPECT_TRUE(verseOf(web, 22, 1, 4).stored().beforeWord.contains(q("\t<title>Friends</title>|<lg>|<l>")));

    const StoredVerse matthew = verseOf(web, 40, 5, 3).stored();
    EXPECT_EQ(matthew.text, q("<FR>“Blessed are the poor in spirit, for theirs is the Kingdom of Heaven.<Fr>"));
    // "Heaven." is word 13, at entry 12 in the note columns, while the second poem line starts
    // before "for", which is word 7 and entry 7 in the layout column.
    EXPECT_EQ(matthew.footnoteTexts, QString(12, u'\t') + q("Isaiah 57:15; 66:2"));
    EXPECT_EQ(matthew.beforeWord, q("<lg>|<l>\t\t\t\t\t\t\t<l level=\"2\">"));

    // Tobit is not among the 66 books.
    EXPECT_EQ(web.report.count(QStringLiteral("book outside the 66 books left out")), 1);
    // Luke 17:36 has no words in this translation, only a note saying so; its
    // note goes to the verse start, and the next verse keeps its own words.
    const StoredVerse omitted = verseOf(web, 42, 17, 36).stored(true);
    // With true, entry 0 of the note columns stands for the start of the verse. A verse without
    // words can hold its note there.
    EXPECT_EQ(omitted.text, QString());
    EXPECT_EQ(omitted.footnoteCodes, q("a"));
    EXPECT_EQ(omitted.footnoteTexts,
              q("Some Greek manuscripts add: “Two will be in the field: the one taken, and the other left.”"));
    EXPECT_TRUE(verseOf(web, 42, 17, 37).stored().text.startsWith(q("They, answering, asked him")));
    // Kept in a module whose notes have no verse-start entry, the shift is
    // nowhere: the first word's note stays entry 0.
    EXPECT_EQ(genesis.footnoteCodes, verseOf(web, 1, 1, 1).stored(false).footnoteCodes);
    // The same note for "God" stands after three tabs without the verse-start entry and after four
    // with it, so writer and reader must agree on the setting.
    EXPECT_EQ(verseOf(web, 1, 1, 1).stored(true).footnoteCodes, q("\t\t\t\ta"));
}

TEST(StoredBibleMarkup, ReinaValeraExcerpt)
{
    const BibleText sparv = OsisBibleConverter::convert({}, contenttest::loadImp(QStringLiteral("sparv.imp")));
    const StoredVerse genesis = verseOf(sparv, 1, 1, 1).stored();
    EXPECT_EQ(genesis.text, q("EN el principio crió Dios los cielos y la tierra."));
    EXPECT_EQ(genesis.bookTitle, q("Génesis"));
    // The third word is "principio" and the tenth "tierra.", so the count runs over the words
    // without a number as well.
    EXPECT_EQ(genesis.wordNumbers, numbers({3, 4, 5, 7, 10}));
    EXPECT_EQ(verseOf(sparv, 66, 22, 21).stored().wordNumbers.count(6), 2);  // Jesucristo: G2424 and G5547
    // Job 38:39-41 hold no words in this translation (41 only the chapter's
    // closing marks), yet they are verses of it.
    for (int verse : {39, 40, 41}) {
        // verseOf reports a verse that is not there, so this tells an existing but empty verse
        // from a missing one.
        const StoredVerse empty = verseOf(sparv, 18, 38, verse).stored();
        EXPECT_EQ(empty, StoredVerse()) << verse;
    }

    // A paragraph that starts before an empty verse starts with the next words.
    OsisBibleConverter converter;
    // The paragraph mark comes after the last word of this verse and has to wait for the next
    // word.
    ASSERT_TRUE(converter.addEntry(q("Numbers 12:15"), q("journeyed.<div sID=\"p\" type=\"x-p\"/>")));
    const auto empty = converter.addEntry(q("Numbers 12:16"), QString());
    ASSERT_TRUE(empty);
    // The empty verse must not take the waiting mark: it stays equal to a default StoredVerse, and
    // the mark passes on to 13:1, across the chapter boundary.
    EXPECT_EQ(empty->stored(), StoredVerse());
    const auto next = converter.addEntry(q("Numbers 13:1"), q("And the LORD"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->stored().beforeWord, q("<p>"));
}

TEST(StoredBibleMarkup, BookOpenings)
{
    struct Case {
        const char* opening;
        const char* bookTitle;
    };
    // In the second row the titles of the preface and of the introduction are passed over and the
    // main title of the book itself is kept. In the third the title belongs to another book, so
    // Ruth gets none.
    const Case cases[] = {
        {"<title type=\"main\">Ruth</title> <div sID=\"p\" type=\"x-p\"/>", "Ruth"},
        {"<div type=\"front\" sID=\"f\"/><title type=\"main\">Preface</title> Some preface.<div eID=\"f\" type=\"front\"/>"
         "<div osisID=\"Ruth\" sID=\"b\" type=\"book\"/><title type=\"main\">Ruth</title><title type=\"x-introduction\">About</title>",
         "Ruth"},
        // The export may put a book outside the 66 into the opening of the next one.
        {"<div osisID=\"DanGr\" sID=\"d\" type=\"book\"/><title type=\"main\">Daniel</title> In the third year.", ""},
    };
    for (const auto& c : cases) {
        // A new converter for each row, since a title kept from one opening would otherwise reach
        // the next.
        OsisBibleConverter converter;
        // Entries with chapter 0 or verse 0 give no verse of their own; what they hold is kept for
        // the first verse that follows.
        EXPECT_FALSE(converter.addEntry(q("Ruth 0:0"), q(c.opening)));
        EXPECT_FALSE(converter.addEntry(q("Ruth 1:0"), q("<chapter n=\"1\" sID=\"Ruth.1\"/>")));
        const auto first = converter.addEntry(q("Ruth 1:1"), q("Now it came to pass"));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->stored().bookTitle, q(c.bookTitle)) << c.opening;
        // The prose of the opening must not run into the first verse.
        EXPECT_EQ(first->stored().text, q("Now it came to pass")) << c.opening;
        const auto second = converter.addEntry(q("Ruth 1:2"), q("And the name"));
        ASSERT_TRUE(second);
        // The title is handed out once, so the second verse has none.
        EXPECT_EQ(second->stored().bookTitle, QString());
    }
}
