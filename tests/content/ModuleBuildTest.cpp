/*
 * Builds modules from sample texts and excerpts, writes them to a temporary folder and opens them
 * again with the program's own database classes. The usual path is source text, converter,
 * ModuleBuilder, file on disk, then ModuleCheck for the item texts and MyBibleDbFile or
 * MyDictDbFile for the look-ups. Two tests skip the converters and lay out a dictionary by hand to
 * try out text storage and word splitting. Since the checks read the written file, they cover the
 * stored layout as well as the builder.
 */
#include "ContentFixtures.h"

#include "content/ModuleBuilder.h"
#include "content/ModuleCheck.h"
#include "content/OsisBibleConverter.h"
#include "content/OsisCommentaryConverter.h"
#include "content/StoredWords.h"
#include "content/TeiStrongsConverter.h"

#include "db/MyBibleDb.h"
#include "db/MyDbItem.h"
#include "db/MyDictDbFile.h"
#include "search/MySearchDataStore.h"
#include "util/MyDataStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using content::BuiltModule;
using content::ModuleBuilder;
using content::ModuleCheck;
using content::ModuleInfo;

namespace {

// The literals hold Hebrew, Greek and accented letters as UTF-8 bytes, which a Latin-1 conversion
// would garble.
QString q(const char* text)
{
    return QString::fromUtf8(text);
}

// A null feature leaves the feature list empty. The other fields are fixed values that the Bible
// test looks up again as parameters of the written file.
ModuleInfo info(const char* name, const char* abbreviation, const char* feature = nullptr)
{
    ModuleInfo i;
    i.name = q(name);
    i.abbreviation = q(abbreviation);
    i.description = q("Test module");
    i.language = q("en");
    i.version = q("1.5");
    i.distributionLicense = q("Public Domain");
    if (feature)
        i.features.append(q(feature));
    return i;
}

// The file lives in the caller's temporary folder, which is deleted with the QTemporaryDir object,
// so dir has to outlive every use of the returned path.
QString writeModule(const QTemporaryDir& dir, const BuiltModule& built)
{
    const QString path = dir.filePath(built.fileName);
    built.module.write(path);
    return path;
}

// Integer lists are stored encoded in one cell; decoding them through the database class lets the
// tests compare plain numbers.
QList<qint64> listAt(MyDbFile& db, MyDataStore* store, int row, int column)
{
    return db.getIntegerList(store->getValueAt2(row, column), "a test list");
}

} // namespace

// Every text comes back from the program's reader exactly as it went in,
// whatever blanks, tags, entities and punctuation it holds, and its words are
// found by a search.
TEST(ModuleBuild, TextsReadBackExactly)
{
    // The position in this list is the item number that the searches below expect, so a new text
    // belongs at the end or the numbers must be changed too.
    const QStringList texts = {
        q("In the beginning God created the heaven and the earth."),
        q("<FR>And Jesus said, Follow me.<Fr>"),
        q("the <FI>man <Fi>said (unto them) [sic] {so} and - then -dash"),
        q("word \u2014 word , lone punctuation ; here"),
        q("( spaced bracket ) and \"quoted\" text"),
        q("  two leading blanks and two  inside and trailing  "),
        q("Tom &amp; Jerry &lt;tag&gt; &#8212; &amp;amp;"),
        q("<a href=\"#sH175\">H175</a>; see <b>bold</b><br><br>next line"),
        q("the LORD's word, \u00c9l dijo: \u00c1NGEL de Jehov\u00e1."),
        q("\u05d0\u05dc\u05d4\u05d9\u05dd \u1f00\u03b3\u03ac\u03c0\u03b7"),
        q("<title>Genesis</title>Genesis is a name"),
        q(""),
        q("."),
    };
    // The layout gets one entry for each text, in the same order, so that entry and text share
    // their index.
    ModuleKindWriter::Dictionary layout;
    layout.params = {{q("DICT_TYPE"), q("T")}};
    for (qsizetype i = 0; i < texts.size(); ++i)
        layout.entries.append({q("entry"), int(i + 1), QString(), QVariant()});
    // The module has to exist before storeTexts can put the texts into it, so the count of word
    // forms is filled in afterwards.
    BuiltModule built{q("T"), q("T.dic"), ModuleKindWriter::dictionary(layout), texts, 0};
    built.wordForms = ModuleBuilder::storeTexts(built.module, texts);

    QTemporaryDir dir;
    const QString path = writeModule(dir, built);
    // The comparison returns a list of differences; an empty list means that the file gives back
    // the texts held in built.
    EXPECT_EQ(ModuleCheck::compareItemTexts(path, built), QStringList());

    MyDictDbFile dict(path);
    struct Search {
        const char* word;
        int item;
    };
    // Words are stored without their punctuation and tags, a capitalised word
    // in lower case.
    const Search searches[] = {{"beginning", 0}, {"jesus", 1}, {"follow", 1}, {"man", 2},
                               {"LORD's", 8},    {"jerry", 6}, {"él", 8},     {"ÁNGEL", 8}};
    for (const Search& s : searches) {
        const auto words = dict.searchWords(q(s.word), 1);
        ASSERT_EQ(words.size(), 1) << s.word;
        // The stored form must match exactly: "Jerry" is kept as "jerry", but words with several
        // capitals, such as "LORD's" and "ÁNGEL", keep them.
        EXPECT_EQ(words.get(0).text, q(s.word));
        EXPECT_TRUE(dict.getItemIdListOfWordId(int(words.get(0).id)).contains(s.item)) << s.word;
    }
    dict.close();
}

TEST(ModuleBuild, BibleTablesFromTheSource)
{
    // The abbreviation differs from the name here, and the file name and module code checked below
    // follow the abbreviation.
    const content::BibleText kjv = content::OsisBibleConverter::convert(
        info("engKJV2006eb", "KJV", "StrongsNumbers"), contenttest::loadImp(q("kjv.imp")));
    const BuiltModule built = ModuleBuilder::bible(kjv);
    EXPECT_EQ(built.fileName, q("KJV.bbl"));
    QTemporaryDir dir;
    const QString path = writeModule(dir, built);
    EXPECT_EQ(ModuleCheck::compareItemTexts(path, built), QStringList());

    MyBibleDbFile bible(path);
    EXPECT_EQ(bible.getBibleModuleCode(), q("KJV"));
    EXPECT_EQ(bible.getDbParameter(q("MODULE_NAME")), q("Test module"));
    EXPECT_EQ(bible.getDbParameter(q("LANGUAGE")), q("en"));
    EXPECT_EQ(bible.getDbParameter(q("VERSION")), q("1.5"));
    EXPECT_EQ(bible.getDbParameter(q("LICENSE_TEXT")), q("Public Domain"));
    EXPECT_TRUE(bible.isStrongExist());
    EXPECT_TRUE(bible.isTitleExist());
    EXPECT_TRUE(bible.isFormatTextExist());

    // The row number found here is also the row in the Strong and title stores and the number
    // listed in the Strong index, so one look-up serves the checks that follow.
    const int row = bible.searchStartRowID(1, 1, 1);
    ASSERT_GE(row, 0);
    EXPECT_EQ(ModuleCheck::verseText(path, 1, 1, 1), q("In the beginning God created the heaven and the earth."));
    // Codes and word numbers are parallel lists. Words count from 1: "beginning" is word 3 and
    // carries 7225, "God" is word 4 with 430, and 853 sits on word 8, "and".
    MyDataStore* strong = bible.getStrongDS();
    EXPECT_EQ(listAt(bible, strong, row, bible.getStrongCodesColumn()),
              QList<qint64>({7225, 430, 1254, 8064, 853, 776}));
    EXPECT_EQ(listAt(bible, strong, row, bible.getWordNumbersColumn()), QList<qint64>({3, 4, 5, 7, 8, 10}));
    // The Strong index leads from a number to the verses that carry it.
    MyDataStore* count = bible.getStrongCountDS();
    // The index holds codes as bare numbers without the H or G letter, hence the comparison with
    // 7225.
    bool found = false;
    for (int r = 0; r < count->getRowCount(); ++r)
        if (count->getValueAt2(r, bible.getStrongCountCodeColumn()).toInt() == 7225)
            found = listAt(bible, count, r, bible.getStrongCountRowIdsColumn()).contains(row);
    EXPECT_TRUE(found);
    EXPECT_EQ(bible.getTitleDS()->getStringValueAt(row, q("BOOKTITLE")), q("The First Book of Moses, called Genesis"));
    bible.close();
}

// A Bible whose source has notes but no Strong numbers keeps its notes and
// has no Strong columns.
TEST(ModuleBuild, BibleWithNotesOnly)
{
    const content::BibleText web = content::OsisBibleConverter::convert(info("engWEB2015eb", "WEB"),
                                                                        contenttest::loadImp(q("web.imp")));
    // The expected value is worked out from the converted verses, so the check on the Strong
    // columns follows the excerpt and not a fixed answer.
    bool hasStrongs = false;
    for (const auto& verse : web.verses)
        hasStrongs = hasStrongs || !verse.stored().strongCodes.isEmpty();
    const BuiltModule built = ModuleBuilder::bible(web);
    QTemporaryDir dir;
    const QString path = writeModule(dir, built);
    EXPECT_EQ(ModuleCheck::compareItemTexts(path, built), QStringList());
    MyBibleDbFile bible(path);
    EXPECT_EQ(bible.isStrongExist(), hasStrongs);
    EXPECT_TRUE(bible.isFootNoteExist());
    EXPECT_TRUE(bible.isFootNoteTextExist());
    // Counts the verses that have a note text, so a file with note columns but no content would
    // fail.
    int notes = 0;
    for (int row = 0; row < bible.getItemRowCount(); ++row)
        notes += bible.getFootNoteTexts(row).isEmpty() ? 0 : 1;
    EXPECT_GT(notes, 0);
    // Luke 17:36 is a verse without words; its note is the verse start's, and
    // so every word's note moves one entry on.
    EXPECT_TRUE(bible.isFootNoteBeforeText());
    // The row must exist although the verse has no words; its description is then an empty string.
    const int omitted = bible.searchStartRowID(42, 17, 36);
    ASSERT_GE(omitted, 0);
    EXPECT_EQ(bible.getDbItemDescription(omitted), QString());
    EXPECT_EQ(bible.getFootNoteCodes(omitted), q("a"));
    EXPECT_TRUE(bible.getFootNoteTexts(omitted).startsWith(q("Some Greek manuscripts add")));
    // "God" is the fourth word of Genesis 1:1, at entry 3 when counting from 0. With entry 0 taken
    // by the verse start it moves to entry 4, hence four tabs.
    EXPECT_EQ(bible.getFootNoteCodes(bible.searchStartRowID(1, 1, 1)), q("\t\t\t\ta"));
    bible.close();
}

TEST(ModuleBuild, StrongDictionariesLookUpByNumber)
{
    struct Case {
        const char* fixture;
        const char* feature;
        const char* code;
        const char* found;
        const char* missing;
    };
    // The missing code puts the other testament's letter before a number, so a look-up that
    // ignored the letter would wrongly find H430 for G430.
    const Case cases[] = {
        {"strongshebrew.imp", "HebrewDef", "StrongsHebrew", "H430", "G430"},
        {"strongsgreek.imp", "GreekDef", "StrongsGreek", "G1", "H1"},
    };
    for (const Case& c : cases) {
        // With an empty abbreviation the name takes its place in the file name and the module
        // code, as the checks below expect.
        const content::DictionaryText text = content::TeiStrongsConverter::convert(
            info(c.code, "", c.feature), contenttest::loadImp(q(c.fixture)));
        const BuiltModule built = ModuleBuilder::strongDictionary(text);
        EXPECT_EQ(built.fileName, q(c.code) + q(".dic"));
        // A fresh folder for each dictionary is removed at the end of the round, after the file
        // has been closed.
        QTemporaryDir dir;
        const QString path = writeModule(dir, built);
        EXPECT_EQ(ModuleCheck::compareItemTexts(path, built), QStringList()) << c.code;
        MyDictDbFile dict(path);
        EXPECT_EQ(dict.getDictModuleCode(), q(c.code));
        EXPECT_TRUE(dict.isHebrewOrGreek());
        EXPECT_FALSE(dict.isHebrewAndGreek());
        EXPECT_TRUE(dict.isHtmlText());
        EXPECT_EQ(dict.getDictCategoryType(), q("STRONG"));
        // The look-up gives an item id of 0 or more, or -1 when the code is not there. The id is
        // asserted because the next checks use it to fetch the entry.
        const int id = dict.lookupDictID(q(c.found));
        ASSERT_GE(id, 0) << c.found;
        EXPECT_EQ(dict.getDictLookupCodeStr(id), q(c.found));
        EXPECT_FALSE(dict.getDbItem(id)->getName().isEmpty());
        EXPECT_EQ(dict.lookupDictID(q(c.missing)), -1) << c.missing;
        dict.close();
    }
}

TEST(ModuleBuild, CommentaryFoundByVerse)
{
    // MHCC comes without an abbreviation, so the file is named after the module.
    const content::CommentaryText mhcc =
        content::OsisCommentaryConverter::convert(info("MHCC", ""), contenttest::loadImp(q("mhcc.imp")));
    const BuiltModule built = ModuleBuilder::commentary(mhcc);
    EXPECT_EQ(built.fileName, q("MHCC.cmt"));
    QTemporaryDir dir;
    const QString path = writeModule(dir, built);
    EXPECT_EQ(ModuleCheck::compareItemTexts(path, built), QStringList());
    MyDictDbFile dict(path);
    EXPECT_TRUE(dict.isCommentary());
    EXPECT_EQ(dict.getDbModuleType(), q("CMT"));
    // The dictionary choice of verse look-ups matches on the stored category.
    EXPECT_EQ(dict.getDbParameter(q("DICT_CATEGORY_TYPE")), q("CMT"));
    // Items count from 0, so 1 is the second entry, whose verse run starts at chapter 1, verse 3.
    const auto parent = dict.getCommentaryVerseParam(1);
    ASSERT_TRUE(parent.has_value());
    EXPECT_EQ(parent->chapter, 1);
    EXPECT_EQ(parent->verse, 3);
    // Genesis 1:4 lies in the run 1:3-5 of the second entry, which comes with its text.
    const auto entries = dict.searchItemVerseParam(1, 1, 4, 0);
    ASSERT_EQ(entries->getRowCount(), 1);
    // The row id found by verse is the same number that fetches the entry's text by item, which
    // the next line relies on.
    EXPECT_EQ(entries->getValueAt(0, q("ROWID")).toInt(), 1);
    EXPECT_EQ(entries->getStringValueAt(0, q("TEXT")), dict.getDbItemDescription(1));
    // Verse 6 lies just past the run 3-5, so this checks its upper end.
    EXPECT_EQ(dict.searchItemVerseParam(1, 1, 6, 0)->getRowCount(), 0);
    dict.close();
}

TEST(ModuleBuild, FileNamesStayInTheFolder)
{
    // Characters unfit for a file name each become an underscore: the two dots and the slash of
    // "../x y" give three, the blank gives one. Without any name the file is called "module".
    EXPECT_EQ(ModuleBuilder::fileName(q("RV1909"), q(".bbl")), q("RV1909.bbl"));
    EXPECT_EQ(ModuleBuilder::fileName(q("../x y"), q(".dic")), q("___x_y.dic"));
    EXPECT_EQ(ModuleBuilder::fileName(QString(), q(".cmt")), q("module.cmt"));
}

// The word lists split at every searchable delimiter inside a run, so the
// words joined by a dash or a colon are found; a Spanish module also splits
// at the ¡ that its language needs.
TEST(ModuleBuild, WordsSplitAtTheDelimitersOfTheirLanguage)
{
    // As in the first test, the position of a text is the item number expected in the tables
    // below.
    const QStringList texts = {
        q("fraternal:--love as brethren"),
        q("Beth-el and El-elohe-Israel"),
        q("the cities\u2014Israel went"),
        q("the light.\u201dJesus said"),
        q("the king\u2019s sons\u2019 house"),
        q("dijo: \u00a1Se\u00f1or!"),
    };
    struct Search {
        const char* word;
        QList<int> items;
    };
    struct Case {
        const char* language;
        QList<Search> searches;
    };
    // "israel" has to be found both after a hyphen (item 1) and after a dash (item 2). The
    // apostrophe inside "king’s" does not split, while the one that ends "sons’" is dropped. In
    // English "¡" stays part of "¡señor"; in Spanish it is split off and becomes a word of its
    // own.
    const Case cases[] = {
        {"en",
         {{"love", {0}}, {"fraternal", {0}}, {"el", {1}}, {"israel", {1, 2}}, {"cities", {2}}, {"jesus", {3}},
          {"king\u2019s", {4}}, {"sons", {4}}, {"\u00a1se\u00f1or", {5}}}},
        {"es", {{"se\u00f1or", {5}}, {"\u00a1", {5}}, {"israel", {1, 2}}}},
    };
    for (const Case& c : cases) {
        ModuleInfo i = info("T", "T");
        i.language = q(c.language);
        ModuleKindWriter::Dictionary layout;
        // The language reaches the module through these parameters alone. storeTexts receives just
        // the module and the texts, so without them both rounds would split in the same way.
        layout.params = ModuleBuilder::commonParams(i, q("DICT_TYPE"));
        for (qsizetype k = 0; k < texts.size(); ++k)
            layout.entries.append({q("entry"), int(k + 1), QString(), QVariant()});
        BuiltModule built{q("T"), q("T.dic"), ModuleKindWriter::dictionary(layout), texts, 0};
        built.wordForms = ModuleBuilder::storeTexts(built.module, texts);
        QTemporaryDir dir;
        const QString path = writeModule(dir, built);
        EXPECT_EQ(ModuleCheck::compareItemTexts(path, built), QStringList()) << c.language;
        MyDictDbFile dict(path);
        for (const Search& s : c.searches) {
            const auto words = dict.searchWords(q(s.word), 1);
            ASSERT_EQ(words.size(), 1) << c.language << " " << s.word;
            // Compared without regard to case, because a word such as "El" may be stored in the
            // form in which it appeared.
            EXPECT_EQ(words.get(0).text.toLower(), q(s.word).toLower()) << c.language;
            // The whole list is compared, so an item too many or a different order fails as well
            // as a missing one.
            QList<int> items;
            for (const auto id : dict.getItemIdListOfWordId(int(words.get(0).id)).list)
                items << int(id);
            EXPECT_EQ(items, s.items) << c.language << " " << s.word;
        }
        dict.close();
    }
    // English needs no additional delimiter, so its result is empty; callers have to expect that.
    EXPECT_EQ(ModuleBuilder::extraSearchableDelims(q("es")), q("\u00a1"));
    EXPECT_EQ(ModuleBuilder::extraSearchableDelims(q("en")), QString());
}
