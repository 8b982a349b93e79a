/*
 * Checks the HTML made for a tapped or hovered text together with the results stored in the tap. A
 * typical test fills one kind of input, such as Strong numbers, footnotes, references or an
 * operation, calls text(), and looks for links in the raw HTML and for wording in the stripped
 * one. Passing false for withLinks leaves out the closing part, so that exact comparisons and
 * counts see the body alone. Limits are tested with numbers at and beyond the border, and answers
 * from outside the modules are replaced through the toolTipSources hooks.
 */
#include "ToolTipFixtures.h"

#include "search/MySearchDataStore.h"

#include <QRegularExpression>

using namespace tooltipfixtures;

namespace {

int count(const QString& text, const QString& piece) { return int(text.count(piece)); }

} // namespace

// G25 is in both lexicons and G2316 in the first alone, so the expected keys show the order of the
// dictionaries as well as the skipping of a number that a lexicon lacks.
TEST_F(ToolTipTest, StrongNumbersListTheWordAndEachNumberThenEveryDictionaryOnce)
{
    // The second Greek lexicon is chosen by this setting, so it has to be stored before the text
    // is built.
    setting(QStringLiteral("DICTIONARY_SELECTION_GREEK2"), QStringLiteral("LEX2"));
    MyTextInfo tap;
    tap.setBible(bible);
    tap.setCaretStr(QStringLiteral("loved"));
    tap.setStrongV({QStringLiteral("G25"), QStringLiteral("G2316")});
    tap.setVerseParam(VerseParam(43, 3, 16));
    const QString html = text(tap);

    ASSERT_TRUE(html.startsWith(QStringLiteral("<html><body>("))) << html.toStdString();
    const int word = int(html.indexOf(QStringLiteral("name=\"DICTREF;loved\"")));
    const int g25 = int(html.indexOf(QStringLiteral("name=\"DICTREF;G25\"")));
    const int g2316 = int(html.indexOf(QStringLiteral("name=\"DICTREF;G2316\"")));
    // indexOf gives -1 for a missing link, so a positive first position followed by rising ones
    // proves that the three links exist and stand in this order.
    EXPECT_TRUE(word > 0 && word < g25 && g25 < g2316);
    EXPECT_TRUE(strip(html).contains(QStringLiteral("to love")));
    EXPECT_TRUE(strip(html).contains(QStringLiteral("second lexicon love")));
    // The default dictionary first, then the second lexicon where it differs; no pair twice.
    EXPECT_EQ(keys(tap), (QStringList{QStringLiteral("STRONGS/G25"), QStringLiteral("STRONGS/G2316"),
                                      QStringLiteral("LEX2/G25")}));
    // The three Hebrew entries take rows 0 to 2, which makes G25, the first Greek one, row 3.
    EXPECT_EQ(tap.getTooltipIdV().get(0), 3);
    // The tap keeps the text as written, with its no-break entities, so it needs the same
    // replacement that text() applies before the two can be equal.
    EXPECT_EQ(tap.getTooltipStr().value_or(QString()).replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")), html);
    // The comparison link carries the verse and, after the next semicolon, the Strong numbers
    // parted by blanks.
    EXPECT_TRUE(html.contains(QStringLiteral("#OP;BBBIBLES;") + verseText(43, 3, 16) + QStringLiteral(";  G25 G2316")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("<br><br><br></body></html>")));
}

TEST_F(ToolTipTest, ShortFormsAndMissingEntries)
{
    // list tells whether the bubble opens with the bracketed list of word and numbers. A null
    // lacks means that there is nothing to look for.
    struct Case {
        const char* caret;
        QStringList strongs;
        bool withLinks;
        bool list;
        const char* contains;
        const char* lacks;
    };
    const Case cases[] = {
        // The word equal to its only number writes no list.
        {"G25", {QStringLiteral("G25")}, true, false, "to love", nullptr},
        // The hover form: the same entries without the closing part.
        {"loved", {QStringLiteral("G25")}, false, true, "to love", "<hr>"},
        // A number the dictionary lacks is a question mark with its name.
        {"", {QStringLiteral("G9999")}, true, false, "?<br><br>(STRONGS)<br>", nullptr},
    };
    for (const Case& c : cases) {
        MyTextInfo tap;
        tap.setBible(bible);
        tap.setCaretStr(QString::fromUtf8(c.caret));
        MyVector<QString> strongs;
        for (const QString& s : c.strongs)
            strongs.add(s);
        tap.setStrongV(std::move(strongs));
        const QString html = text(tap, c.withLinks);
        EXPECT_EQ(html.startsWith(QStringLiteral("<html><body>(")), c.list) << c.caret;
        // Both forms are searched: the raw one for a pattern with tags such as
        // "?<br><br>(STRONGS)<br>", the stripped one for words that tags may interrupt.
        EXPECT_TRUE((html.contains(QString::fromUtf8(c.contains)) || strip(html).contains(QString::fromUtf8(c.contains)))) << c.caret << " " << html.toStdString();
        if (c.lacks) {
            EXPECT_FALSE(html.contains(QString::fromUtf8(c.lacks))) << c.caret;
        }
        if (!c.withLinks) {
            EXPECT_FALSE(html.endsWith(QStringLiteral("<br><br><br></body></html>")));
        }
    }
}

// The offer is tested below the limit and then exactly at it, with ten dictionaries in the list.
TEST_F(ToolTipTest, TheDictionaryDownloadOfferEndsWithTenDictionaries)
{
    MyTextInfo few;
    few.setBible(bible);
    few.setStrongV({QStringLiteral("G25")});
    EXPECT_TRUE(text(few).contains(QStringLiteral("#OP;DOWNLOADPANEL;DICT")));

    // The user's notes and commentary count too.
    const int more = 10 - MyDbUtil::getInstance()->dictDbV.size();
    ASSERT_GT(more, 0);
    for (int i = 0; i < more; ++i)
        ModuleKindWriter::dictionary(words(QStringLiteral("W%1").arg(i))).write(folder + QStringLiteral("/w%1.dic").arg(i));
    // Opening again brings the new files into the list, and bible is then fetched from the
    // reopened list instead of being kept from SetUp.
    MyDbUtil::openDatabases();
    ASSERT_EQ(MyDbUtil::getInstance()->dictDbV.size(), 10);
    bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(QStringLiteral("KJV")));
    MyTextInfo many;
    many.setBible(bible);
    many.setStrongV({QStringLiteral("G25")});
    const QString html = text(many);
    // The entry must still be there; otherwise an empty bubble would also pass the check for the
    // missing offer.
    EXPECT_TRUE(strip(html).contains(QStringLiteral("to love")));
    EXPECT_FALSE(html.contains(QStringLiteral("#OP;DOWNLOADPANEL;DICT")));
}

// One value holds two codes joined by "|". They are split and explained separately, with a rule
// between them, and the exact comparison also shows that nothing follows the last one.
TEST_F(ToolTipTest, MorphologyCodesAreExplainedOneByOne)
{
    MyTextInfo tap;
    tap.setMorphV({QStringLiteral("V-PAI-3S|N-NSM")});
    EXPECT_EQ(text(tap, false), QStringLiteral("<html><body>[morph V-PAI-3S]<br><br><hr><br>[morph N-NSM]</body></html>"));
}

TEST_F(ToolTipTest, DictionaryReferences)
{
    // value is the reference as "word/module"; module and key are what the tap must hold
    // afterwards, and note says whether the remark about an inexact hit appears.
    struct Case {
        const char* value;
        const char* module;
        const char* key;
        bool note;
        const char* entry;
    };
    const Case cases[] = {
        {"apple/EN", "EN", "apple", false, "A fruit of the tree."},
        // Found only by its prefix: the note, then the entry that was found.
        {"appl/EN", "EN", "appl", true, "A fruit of the tree."},
        // A module that is not installed: the suitable word dictionary.
        {"love/NOSUCH", "EN", "love", false, "Affection"},
    };
    for (const Case& c : cases) {
        MyTextInfo tap;
        tap.setDictRefV({QString::fromUtf8(c.value)});
        const QString html = text(tap);
        // Fatal on purpose, since the next lines read element 0 of both lists.
        ASSERT_EQ(tap.getTooltipDbV().size(), 1) << c.value;
        EXPECT_EQ(tap.getTooltipDbV().get(0)->getDbModuleCode(), QString::fromUtf8(c.module)) << c.value;
        // For "appl" the key stays as asked although the entry shown is that of apple, and the
        // look-up link checked below repeats the same key.
        EXPECT_EQ(tap.getTooltipKeyV().get(0), QString::fromUtf8(c.key)) << c.value;
        EXPECT_EQ(html.contains(QStringLiteral(": ?)<br><br>")), c.note) << c.value;
        EXPECT_TRUE(strip(html).contains(QString::fromUtf8(c.entry))) << c.value << html.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("#OP;BBLOOKUPALL;") + QString::fromUtf8(c.key))) << c.value;
    }

    // A verse reference goes to the commentary and is offered for comparison.
    MyTextInfo verse;
    // The reference names no module, so the verse alone has to lead to the commentary.
    verse.setDictRefV({verseText(43, 3, 16)});
    const QString html = text(verse);
    ASSERT_EQ(verse.getTooltipDbV().size(), 1);
    EXPECT_EQ(verse.getTooltipDbV().get(0)->getDbModuleCode(), QStringLiteral("MHC"));
    EXPECT_TRUE(strip(html).contains(QStringLiteral("On love and the world.")));
    // The quote directly after the last semicolon means that no Strong numbers follow, unlike in
    // the link of a Strong tap.
    EXPECT_TRUE(html.contains(QStringLiteral("#OP;BBBIBLES;") + verseText(43, 3, 16) + QStringLiteral(";\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("#OP;BBVERSESEARCHALL;") + verseText(43, 3, 16)));
}

TEST_F(ToolTipTest, FootnotesShowTheNoteAndTheVersesItCites)
{
    MyTextInfo tap;
    tap.setBible(bible);
    tap.setVerseParam(VerseParam(1, 1, 1));
    tap.setFootnoteV({QStringLiteral("a")});
    QString html = text(tap);
    EXPECT_TRUE(html.contains(QStringLiteral("<b>") + verseText(1, 1, 1) + QStringLiteral(" / a:</b><br><br>"))) << html.toStdString();
    EXPECT_TRUE(strip(html).contains(QStringLiteral("See "))) << html.toStdString();
    EXPECT_TRUE(html.contains(MyUtil::fordit(QStringLiteral("Verse")) + QStringLiteral(":<br><br>"))) << html.toStdString();
    EXPECT_TRUE(strip(html).contains(QStringLiteral("For God so loved the world.")));
    EXPECT_TRUE(strip(html).contains(QStringLiteral("Verse 18 of the third chapter.")));
    // Verse 15 lies just before the cited range 16 to 18, so its absence shows that the range
    // starts at the right verse.
    EXPECT_FALSE(strip(html).contains(QStringLiteral("Verse 15 of the third chapter.")));
    // Three verses are shown in full, so no ellipsis may follow them.
    EXPECT_FALSE(html.contains(QStringLiteral(" ...<br> ...<br>")));
    EXPECT_TRUE(html.contains(QStringLiteral("#OP;BBBIBLESFOOTNOTE;") + verseText(1, 1, 1)));

    // A whole chapter: its first five verses, then the ellipsis.
    MyTextInfo chapter;
    chapter.setBible(bible);
    chapter.setVerseParam(VerseParam(1, 1, 1));
    chapter.setFootnoteV({QStringLiteral("b")});
    html = text(chapter);
    EXPECT_TRUE(strip(html).contains(QStringLiteral("Verse 5 of the third chapter.")));
    EXPECT_FALSE(strip(html).contains(QStringLiteral("Verse 6 of the third chapter.")));
    EXPECT_TRUE(html.contains(QStringLiteral(" ...<br> ...<br>")));

    // A code the verse lacks: only the heading, the verse still offered.
    MyTextInfo missing;
    missing.setBible(bible);
    missing.setVerseParam(VerseParam(1, 1, 1));
    missing.setFootnoteV({QStringLiteral("a"), QStringLiteral("z")});
    html = text(missing, false);
    // The heading of a note that was found contains " / ", as in the first part of this test. Of
    // the two codes a alone exists, so a count of one means that z added no such heading.
    EXPECT_EQ(count(html, QStringLiteral(" / ")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("<br><br>") + MyUtil::fordit(QStringLiteral("Footnote:")) + QStringLiteral("<br>")));
}

TEST_F(ToolTipTest, BibleReferenceRangesStopAfter102Verses)
{
    // Inside this test the variable hides the fixture function of the same name.
    auto psalms = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(QStringLiteral("PSA")));
    struct Case {
        const char* reference;
        int verses;
        bool ellipsis;
    };
    // A range is written as book, chapter, verse, end chapter, end verse. Verses 1 to 150 are cut
    // after 102 and marked; verses 1 to 102 fit exactly and get no mark; a reference without an
    // end is one verse.
    const Case cases[] = {
        {"19.119.1.119.150", 102, true},
        {"19.119.1.119.102", 102, false},
        {"19.119.5", 1, false},
    };
    for (const Case& c : cases) {
        MyTextInfo tap;
        tap.setBible(psalms);
        tap.setBibleRefV({QString::fromUtf8(c.reference)});
        const QString html = text(tap, false);
        EXPECT_EQ(count(strip(html), QStringLiteral("Psalm verse ")), c.verses) << c.reference;
        EXPECT_EQ(html.contains(QStringLiteral(" ...<br> ...<br>")), c.ellipsis) << c.reference;
    }
}

// Two references drop the comparison link, while the texts of both verses are still shown.
TEST_F(ToolTipTest, OnlyASingleBibleReferenceIsOfferedForComparison)
{
    MyTextInfo one;
    one.setBible(bible);
    one.setBibleRefV({QStringLiteral("43.3.16")});
    EXPECT_TRUE(text(one).contains(QStringLiteral("#OP;BBBIBLES;") + verseText(43, 3, 16)));
    MyTextInfo two;
    two.setBible(bible);
    two.setBibleRefV({QStringLiteral("43.3.16"), QStringLiteral("43.3.17")});
    const QString html = text(two);
    EXPECT_FALSE(html.contains(QStringLiteral("#OP;BBBIBLES;")));
    EXPECT_TRUE(strip(html).contains(QStringLiteral("For God so loved the world."))) << html.toStdString();
    EXPECT_TRUE(strip(html).contains(QStringLiteral("For God sent not his Son")));
}

TEST_F(ToolTipTest, ExtendedReferenceListsStopAfter202Links)
{
    struct Case {
        int references;
        int links;
        bool ellipsis;
    };
    // The mark appears as soon as the limit is reached: 201 links have none, 202 have one although
    // no link is left out, and 203 are cut to 202. In the verse range test above, reaching the
    // limit exactly gives no mark.
    const Case cases[] = {{201, 201, false}, {202, 202, true}, {203, 202, true}};
    for (const Case& c : cases) {
        QStringList refs;
        // Verse 1 of many chapters: nothing to merge.
        for (int i = 0; i < c.references; ++i)
            refs << QStringLiteral("%1.%2.1").arg(i < 150 ? 19 : 23).arg(i < 150 ? i + 1 : i - 149);
        MyTextInfo tap;
        tap.setBible(bible);
        // The references are joined by "|" and the title follows behind five slashes; it must come
        // out as the bold heading.
        tap.setBibleRefExtendedV({refs.join(u'|') + QStringLiteral("/////Title/")});
        const QString html = text(tap, false);
        EXPECT_TRUE(html.startsWith(QStringLiteral("<html><body><b>Title</b> <br>"))) << html.left(300).toStdString();
        EXPECT_EQ(count(html, QStringLiteral("name=\"BIBLEREF;")), c.links) << c.references;
        EXPECT_EQ(html.contains(QStringLiteral(" ...<br> ...")), c.ellipsis) << c.references;
    }
}

TEST_F(ToolTipTest, AVerseListIconShowsOnlyItsCategory)
{
    const QString path = scope.path(QStringLiteral("MyBookmark.db"));
    auto bookmarks = std::make_shared<MyDictDbSQL>(path, true);
    bookmarks->createDb(QStringLiteral("MyBookmark"), QStringLiteral("Verse lists"));
    // The returned id is used for the tap and for the last check, so the test does not depend on
    // how ids are assigned.
    const int id = bookmarks->setItem(-1, QStringLiteral("Family"), 1);
    // The lambda holds its own reference to the database, which therefore stays alive until
    // TearDown clears the hook.
    MyTestSupport::get().toolTipSources.bookmarkDb = [bookmarks] { return bookmarks; };

    MyTextInfo tap;
    tap.setBible(bible);
    // The Strong number is there to be ignored: the exact comparison below leaves no room for its
    // entry.
    tap.setStrongV({QStringLiteral("G25")});
    tap.setSourceObjV({QStringLiteral("MyBookmark"), QString::number(id)});
    const QString html = text(tap, false);
    EXPECT_EQ(html, QStringLiteral("<html><body><b>") + MyUtil::fordit(QStringLiteral("Database")) +
                        QStringLiteral("</b>:<br> ") + MyUtil::fordit(QStringLiteral("Verse_list")) +
                        QStringLiteral("<br><br><b>") + MyUtil::fordit(QStringLiteral("Category")) +
                        QStringLiteral("</b>:<br>Family<br></body></html>"))
        << html.toStdString();
    // The id of the category is the last one in the list, so it is read from the end.
    EXPECT_EQ(tap.getTooltipIdV().get(tap.getTooltipIdV().size() - 1), id);

    MyTextInfo highlight;
    // A highlight as source gives no text at all, and the tap is left without one too.
    highlight.setSourceObjV({QStringLiteral("MyHighlight"), QStringLiteral("7")});
    EXPECT_FALSE(MyBibleDictTextUtilToolTip::getToolTipText(highlight).has_value());
    EXPECT_FALSE(highlight.getTooltipStr().has_value());
}

TEST_F(ToolTipTest, LookUpPagesOfferShortenedForms)
{
    struct Case {
        const char* word;
        QStringList forms;
    };
    // The forms lose one letter at a time: everything, with ten letters, gives six forms from nine
    // letters down to four, love gives lov, and sun gives none.
    const Case cases[] = {
        {"everything", {"everythin", "everythi", "everyth", "everyt", "every", "ever"}},
        {"love", {"lov"}},
        {"sun", {}},
    };
    for (const Case& c : cases) {
        MyTextInfo tap;
        tap.setOperationV({QStringLiteral("BBLOOKUPALL"), QString::fromUtf8(c.word)});
        // Without the closing part, its look-up link for the word itself cannot get among the
        // collected forms.
        const QString html = text(tap, false);
        QStringList forms;
        // Captures the word between the operation and the closing quote. The matches come in page
        // order, so the comparison checks the order of the forms as well.
        static const QRegularExpression link(QStringLiteral("#OP;BBLOOKUPALL;([^\"]*)\""));
        for (auto it = link.globalMatch(html); it.hasNext();)
            forms << it.next().captured(1);
        EXPECT_EQ(forms, c.forms) << c.word;
    }
}

TEST_F(ToolTipTest, TheVerseSearchPageNumbersHitsByTablePosition)
{
    // The hook takes the place of the search and ignores its argument. The second row names a
    // module that is not installed, so it cannot be shown.
    MyTestSupport::get().toolTipSources.searchVerseWithResultList = [](const QString&) {
        auto table = std::make_shared<MySearchDataStore>();
        table->addRow2(QStringLiteral("EN"), 0, QStringLiteral("first hit"));
        table->addRow2(QStringLiteral("GONE"), 1, QStringLiteral("lost"));
        table->addRow2(QStringLiteral("EN"), 2, QStringLiteral("third hit"));
        return table;
    };
    MyTextInfo tap;
    tap.setOperationV({QStringLiteral("BBVERSESEARCHALL"), verseText(43, 3, 16)});
    const QString html = text(tap, false);
    // The total still counts the lost row, and the numbering leaves a gap for it: the page shows 1
    // and 3 under a total of 3.
    EXPECT_TRUE(html.contains(MyUtil::fordit(QStringLiteral("All hits")) + QStringLiteral(": 3<br>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<br>1. ")));
    EXPECT_FALSE(html.contains(QStringLiteral("<br>2. ")));
    EXPECT_TRUE(html.contains(QStringLiteral("<br>3. ")));
    EXPECT_TRUE(strip(html).contains(QStringLiteral("third hit")));
    EXPECT_FALSE(strip(html).contains(QStringLiteral("lost")));
    // The row id 2 of the third hit is the word love in EN; the link adds the searched verse after
    // a tab.
    EXPECT_TRUE(html.contains(QStringLiteral("DICTREF;love/EN\t") + verseText(43, 3, 16)));
}

TEST_F(ToolTipTest, ClosingLinksForTerms)
{
    // A plain word of a Bible view: its entry, the look-up link and, outside
    // English, the translate link in the Bible's language.
    scope.setLanguage(QStringLiteral("hu"));
    MyTextInfo word(bibleView());
    word.setBible(bible);
    word.setCaretStr(QStringLiteral("beginning"));
    QString html = text(word);
    EXPECT_TRUE(strip(html).contains(QStringLiteral("The start of things."))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("#OP;BBLOOKUPALL;beginning\"")));
    // The last part, en, is the language of the Bible and not the hu set above.
    EXPECT_TRUE(html.contains(QStringLiteral("#OP;BBTRANSLATE;beginning;en\"")));

    // Strong numbers G0 and H0 get no look-up link; a verse reference gets
    // both links and no translate link.
    MyTextInfo zero;
    zero.setBible(bible);
    zero.setStrongV({QStringLiteral("G0")});
    // The verse stands beside the number G0, and the closing links must be made for the verse.
    zero.setVerseParam(VerseParam(43, 3, 16));
    html = text(zero);
    EXPECT_FALSE(html.contains(QStringLiteral("#OP;BBLOOKUPALL;G0")));
    EXPECT_TRUE(html.contains(QStringLiteral("#OP;BBVERSESEARCHALL;") + verseText(43, 3, 16)));
    EXPECT_FALSE(html.contains(QStringLiteral("#OP;BBTRANSLATE;") + verseText(43, 3, 16)));

    scope.setLanguage(QStringLiteral("en"));
    MyTextInfo english(bibleView());
    english.setCaretStr(QStringLiteral("beginning"));
    EXPECT_FALSE(text(english).contains(QStringLiteral("#OP;BBTRANSLATE;")));

    // A plain word outside a Bible view or a bubble page adds nothing at all.
    MyTextInfo elsewhere(dictView());
    elsewhere.setCaretStr(QStringLiteral("beginning"));
    EXPECT_FALSE(MyBibleDictTextUtilToolTip::getToolTipText(elsewhere).has_value());
    EXPECT_FALSE(elsewhere.getTooltipStr().has_value());
    // The same word in the same dictionary now gets its entry, because the view belongs to a
    // bubble page.
    MyTextInfo inBubble(dictView(true));
    inBubble.setCaretStr(QStringLiteral("beginning"));
    EXPECT_TRUE(strip(text(inBubble)).contains(QStringLiteral("The start of things.")));
}

TEST_F(ToolTipTest, ComparisonOfBibleTextsShowsEveryTranslationOfTheVerse)
{
    MyTextInfo tap;
    // The parts follow the comparison link: operation, verse, and the place where a Strong tap
    // puts its numbers.
    tap.setOperationV({QStringLiteral("BBBIBLES"), verseText(1, 1, 1), QString()});
    const QString html = text(tap);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<html><body><h4>") + MyUtil::fordit(QStringLiteral("Comparison of Bible texts")) +
                                QStringLiteral("</h4>")));
    // PSA holds nothing but Psalms, so the text of Genesis 1:1 has to come from KJV.
    EXPECT_TRUE(strip(html).contains(QStringLiteral("beginning")));
    // Two Bibles installed: the offer to download more.
    EXPECT_TRUE(html.contains(QStringLiteral("#OP;DOWNLOADPANEL;BIBLE")));
    EXPECT_TRUE(html.contains(QStringLiteral("#OP;BBLOOKUPALL;") + verseText(1, 1, 1)));
}

TEST_F(ToolTipTest, HoverTextFollowsTheSwitchAndTheHeldKeys)
{
    Qt::KeyboardModifiers held;
    // The hook reads held by reference, so assigning the variable in the loop changes the keys
    // that the next call sees.
    MyTestSupport::get().toolTipSources.pressedKeys = [&held] { return held; };
    auto verse = bibleView();
    auto doc = std::make_shared<MyDocument>();
    // Both views share this document. Its text is just "loved", so position 2, used below, falls
    // inside the Strong link.
    doc->fromHtmlFull(nullptr, QStringLiteral("<html><body><a name=\"STRONG;G25\">loved</a></body></html>"));
    verse->myInit(doc);
    auto entry = dictView();
    entry->myInit(doc);

    struct Case {
        bool bible;
        bool fly;
        Qt::KeyboardModifiers keys;
        bool shown;
    };
    // In the Bible view the switch or a held Shift brings up the text. The dictionary view shows
    // it with no key held, and Control suppresses it there even though the switch is on.
    const Case cases[] = {
        {true, true, {}, true},
        {true, false, {}, false},
        {true, false, Qt::ShiftModifier, true},
        {false, true, {}, true},
        {false, true, Qt::ControlModifier, false},
    };
    for (const Case& c : cases) {
        panel->setDisplayBubbleFly(c.fly);
        held = c.keys;
        const auto hover = MyBibleDictTextUtilToolTip::getToolTipText2(c.bible ? *verse : *entry, 2);
        EXPECT_EQ(hover.has_value(), c.shown) << c.bible << c.fly;
        // The loop reaches this check with and without a text, so the content is read only when
        // there is one.
        if (hover) {
            EXPECT_FALSE(hover->contains(QStringLiteral("<hr>")));
        }
    }
}
