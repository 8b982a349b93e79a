/*
 * Writes small Bible, commentary and dictionary files, opens them through the file module opener
 * and runs complete searches on them. A query and a record of choices go into MySearching,
 * doSearch fills its data store, and the tests compare the row ids and cells found there with
 * answers worked out from the texts below. The fixture keeps the latest search, so the cell checks
 * after a run always concern that run. The expected ids depend on the order of the generated
 * verses and entries.
 */
#include "TestPrinters.h"

#include "support/AwaitTask.h"
#include "support/FakeNativeServices.h"
#include "support/ModuleTestScope.h"

#include "search/MySearchDataStore.h"
#include "search/MySearchKey.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"

#include "bible/VerseParam.h"
#include "db/MyBibleDb.h"
#include "db/MyDbFileModuleOpener.h"
#include "db/MyDictDbFile.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "util/MyCalcException.h"

#include <QDir>

#include <gtest/gtest.h>

// Whole searches over generated module files with known answers.

namespace {

using Entry = ModuleKindWriter::Entry;

/// Rows 0-3 Genesis 1:1-4, 4-5 Exodus 1:1-2, 6-7 Matthew 1:1-2, 8-9 John 3:16-17.
ModuleKindWriter::Bible testBible()
{
    // Row ids follow the order of these lines, starting at 0. A verse added in the middle shifts
    // the expected rows of the queries below and the indexes used for the Strong codes.
    ModuleKindWriter::Bible bible = ModuleKindWriter::Bible::fromText(QStringLiteral(R"(
param BIBLE_TYPE = TST
param LANGUAGE = en
1.1.1 In the beginning God created the heaven and the earth.
1.1.2 And the earth was without form, and void.
1.1.3 And God said, Let there be light: and there was light.
1.1.4 And God saw the light, that it was good.
2.1.1 Faith and hope are here.
2.1.2 Nothing in this verse.
40.1.1 The book of the generation of Jesus Christ.
40.1.2 Faith, hope, charity.
43.3.16 For God so loved the world.
43.3.17 Hope remains.
)"));
    bible.strong = true;
    // In(1) the(2) beginning(3) God(4)
    bible.verses[0].strongCodes = {7225, 430};
    // Runs parallel to strongCodes, with words counted from 1: code 7225 belongs to word 3,
    // beginning, and code 430 to word 4, God.
    bible.verses[0].wordNumbers = {3, 4};
    // For(1) God(2) so(3) loved(4)
    bible.verses[8].strongCodes = {2316, 25};
    // The codes carry no letter, yet the letter of a query counts: G2316 finds this verse of John,
    // while G430 does not find 430 in Genesis 1:1.
    bible.verses[8].wordNumbers = {2, 4};
    return bible;
}

/// A second Bible for module prefixes: lamp in Exodus 1:5, which the test
/// Bible lacks, and in John 3:17.
ModuleKindWriter::Bible otherBible()
{
    // The prefix <OTH> refers to BIBLE_TYPE. John 3:17 is row 2 here but row 9 in the test Bible,
    // so a hit can be carried over only by its verse, not by its row id.
    return ModuleKindWriter::Bible::fromText(QStringLiteral(R"(
param BIBLE_TYPE = OTH
param LANGUAGE = en
1.1.1 Im Anfang schuf Gott.
2.1.5 A lamp in Egypt.
43.3.17 The lamp remains.
)"));
}

/// A Bible whose Strong index is damaged: a Strong-number search in it fails.
ModuleKindWriter::Module damagedBible()
{
    ModuleKindWriter::Bible bible = ModuleKindWriter::Bible::fromText(QStringLiteral(R"(
param BIBLE_TYPE = BAD
param LANGUAGE = en
1.1.1 In the beginning God.
)"));
    bible.strong = true;
    bible.verses[0].strongCodes = {430};
    bible.verses[0].wordNumbers = {4};
    ModuleKindWriter::Module module = ModuleKindWriter::bible(bible);
    // The module is first built in full and then has text put into one cell of STRONG_COUNT. It
    // can therefore still be opened, and the failure comes only when a Strong number is searched.
    module.table(QStringLiteral("STRONG_COUNT")).rows[0][1] = ModuleValue::ustring(QStringLiteral("x"));
    return module;
}

/// Hebrew H430 and H7225 in rows 0-1, Greek G25 and G2316 in rows 2-3.
ModuleKindWriter::Dictionary strongDictionary()
{
    ModuleKindWriter::Dictionary d;
    // The start ids are row numbers in the entries below: Hebrew begins at row 0 and Greek at row
    // 2. Another Hebrew entry would also need a higher Greek start id.
    d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("STRONGS")},
                {QStringLiteral("HEBREW_DICT_START_ID"), 0},
                {QStringLiteral("GREEK_DICT_START_ID"), 2}};
    d.entries = {
        Entry{QString::fromUtf8("אֱלֹהִים"), 430, QStringLiteral("God, gods"), {}},
        Entry{QString::fromUtf8("רֵאשִׁית"), 7225, QStringLiteral("beginning"), {}},
        Entry{QString::fromUtf8("ἀγαπάω"), 25, QStringLiteral("to love"), {}},
        Entry{QString::fromUtf8("θεός"), 2316, QStringLiteral("God"), {}},
    };
    return d;
}

/// Verse-keyed commentary entries on John 3:16, John 3:17 and Genesis 1:1.
ModuleKindWriter::Dictionary commentary()
{
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("MHC")}};
    d.entries = {
        Entry{QStringLiteral("a"), {}, QStringLiteral("On love and the world."), {}},
        Entry{QStringLiteral("b"), {}, QStringLiteral("On the Son."), {}},
        Entry{QStringLiteral("c"), {}, QStringLiteral("On the beginning of love."), {}},
    };
    // Matches the entries by position, so the third entry, row 2, belongs to Genesis 1:1.
    d.verseParents = {QStringLiteral("43.3.16"), QStringLiteral("43.3.17"), QStringLiteral("1.1.1")};
    return d;
}

/// An English dictionary whose headwords and texts hold pointed Hebrew and accented Greek, as Strong's do.
ModuleKindWriter::Dictionary headwordDictionary()
{
    ModuleKindWriter::Dictionary d;
    // The language is declared as English although the headwords are Hebrew and Greek. That
    // mismatch is what the folding test needs.
    d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("HEADWORDS")}, {QStringLiteral("LANGUAGE"), QStringLiteral("en")}};
    d.entries = {
        Entry{QString::fromUtf8("אָהַב"), {}, QString::fromUtf8("אָהַב a primitive root; to have affection for"), {}},
        Entry{QString::fromUtf8("ἀγάπη"), {}, QString::fromUtf8("ἀγάπη love, affection"), {}},
    };
    return d;
}

// Here fruit stands in the texts of rows 0 and 2 but is no headword, while tree is the headword of
// row 2 and stands in the text of row 0. This lets a test tell a headword match from a text hit.
ModuleKindWriter::Dictionary wordDictionary()
{
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("EN")}};
    d.entries = {
        Entry{QStringLiteral("apple"), {}, QStringLiteral("A fruit of the tree."), {}},
        Entry{QStringLiteral("love"), {}, QStringLiteral("Affection; see charity."), {}},
        Entry{QStringLiteral("tree"), {}, QStringLiteral("A plant that bears fruit."), {}},
    };
    return d;
}

// Returns a new record each time, because a search writes its query and module code into the
// record it is given. Only the range and the word mode vary; the rest keeps the defaults.
std::shared_ptr<MySearchParam> params(const char* interval = "ENTIRE", const char* type = "WORDSTART")
{
    auto p = MySearchParam::fromEmpty();
    p->searchInterval = QString::fromLatin1(interval);
    p->searchType = QString::fromLatin1(type);
    return p;
}

// Owns the generated modules and the latest search. Each call of run replaces that search, and
// cell and number read from it, so they need a successful run first.
class MySearchingModules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The paths come first because the folder is taken from them. The opener and the files
        // must be in place before getBibleDb asks for TST.
        MyDbUtil::initPaths();
        MyDbFileModuleOpener::install();
        const QString folder = MyDbUtil::getDatabasePath();
        QDir().mkpath(folder);
        ModuleKindWriter::bible(testBible()).write(folder + QStringLiteral("/tst.bbl"));
        ModuleKindWriter::bible(otherBible()).write(folder + QStringLiteral("/oth.bbl"));
        damagedBible().write(folder + QStringLiteral("/bad.bbl"));
        ModuleKindWriter::dictionary(strongDictionary()).write(folder + QStringLiteral("/strongs.dic"));
        ModuleKindWriter::dictionary(commentary()).write(folder + QStringLiteral("/mhc.cmt"));
        ModuleKindWriter::dictionary(wordDictionary()).write(folder + QStringLiteral("/en.dic"));
        ModuleKindWriter::dictionary(headwordDictionary()).write(folder + QStringLiteral("/headwords.dic"));
        bible = MyDbUtil::getBibleDb(QStringLiteral("TST"));
        ASSERT_TRUE(bible);
        // An error collected while the modules were written or opened stops the test here, where
        // the cause is visible, and not later as a wrong list of rows.
        ASSERT_TRUE(scope.errors.isEmpty()) << scope.errors.join(u'\n').toStdString();
    }
    // The search goes first because it holds shared pointers to modules. The open databases are
    // released next, and the opener is removed last.
    void TearDown() override
    {
        searching.reset();
        MyDbUtil::releaseInstance();
        AppUtil::releaseDatabases();
        MyDbUtil::setModuleOpener(nullptr);
    }

    /// The hit rows' ids in table order.
    QList<int> run(const std::shared_ptr<MyDb>& db, const QString& query,
                   std::shared_ptr<MySearchParam> param = MySearchParam::fromEmpty())
    {
        // The constructor parses the query and can throw. In that case the assignment does not
        // happen and the previous search stays in place.
        searching = std::make_unique<MySearching>(db, query, param);
        // The data store is read only after the task has ended. A failure of the searched module
        // leaves run as an exception.
        awaitTask(searching->doSearch());
        QList<int> rows;
        // Each result row must have an id, since the optional is dereferenced without a test. The
        // ids are not sorted here, so comparisons also check their order.
        for (int r = 0; r < searching->searchDS->getRowCount(); ++r)
            rows << *searching->searchDS->getIntegerValueAt2(r, MySearchDataStore::COL_ROWID);
        return rows;
    }
    // Searches the test Bible, which most tests use.
    QList<int> run(const QString& query, std::shared_ptr<MySearchParam> param = MySearchParam::fromEmpty())
    {
        return run(bible, query, std::move(param));
    }
    // The row is a position in the result, not a row id of the module.
    QString cell(int row, int column) const { return searching->searchDS->getStringValueAt2(row, column); }
    // An empty optional means that the cell holds no number.
    std::optional<int> number(int row, int column) const
    {
        return searching->searchDS->getIntegerValueAt2(row, column);
    }

    // Members are destroyed in reverse order, so the search and the Bible go before the scope, and
    // the services go last.
    FakeNativeServices services;
    ModuleTestScope scope;
    std::shared_ptr<MyDb> bible;
    std::unique_ptr<MySearching> searching;
};

} // namespace

TEST_F(MySearchingModules, BibleQueriesWithKnownAnswers)
{
    // The rows are expected exactly in this order, and an empty list means that the query runs
    // without an error but finds nothing.
    struct Case {
        const char* query;
        QList<int> rows;
        const char* interval;
        const char* type;
    };
    // God stands in 0, 2, 3 and 8 and light in 2 and 3, so God NOT light leaves 0 and 8. A
    // proximity condition keeps the hits of both sides: with +1 the second word must follow the
    // first, so hope in 7 pairs with loved in 8, and with -1 it must precede it, so hope in 9
    // pairs with 8. The distance is counted in rows across book borders: faith in row 4, Exodus
    // 1:1, reaches God in rows 2 and 3 of Genesis.
    const Case cases[] = {
        {"God", {0, 2, 3, 8}, "ENTIRE", "WORDSTART"},
        {"god", {0, 2, 3, 8}, "ENTIRE", "WORDSTART"},
        {"light", {2, 3}, "ENTIRE", "WORDSTART"},
        {"lig*t", {2, 3}, "ENTIRE", "WORDSTART"},
        {"eart?", {0, 1}, "ENTIRE", "WORDEXACT"},
        {"ear", {}, "ENTIRE", "WORDEXACT"},
        {"ear", {0, 1}, "ENTIRE", "WORDSTART"},
        {"arth", {0, 1}, "ENTIRE", "WORDPORTION"},
        {"faith hope", {4, 7}, "ENTIRE", "WORDSTART"},
        {"faith | loved", {4, 7, 8}, "ENTIRE", "WORDSTART"},
        {"God NOT light", {0, 8}, "ENTIRE", "WORDSTART"},
        // Phrases: words next to each other in this order, across punctuation.
        {"'God said'", {2}, "ENTIRE", "WORDSTART"},
        {"'said God'", {}, "ENTIRE", "WORDSTART"},
        {"'light that'", {3}, "ENTIRE", "WORDSTART"},
        {"'faith hope charity'", {7}, "ENTIRE", "WORDSTART"},
        {"'God created heaven'", {}, "ENTIRE", "WORDSTART"},
        {"'light'", {2, 3}, "ENTIRE", "WORDSTART"},
        // Strong numbers, with and without a letter.
        {"H430", {0}, "ENTIRE", "WORDSTART"},
        {"G2316", {8}, "ENTIRE", "WORDSTART"},
        {"G25", {8}, "ENTIRE", "WORDSTART"},
        {"G430", {}, "ENTIRE", "WORDSTART"},
        {"H430 beginning", {0}, "ENTIRE", "WORDSTART"},
        // Ranges.
        {"faith", {4, 7}, "ENTIRE", "WORDSTART"},
        {"faith", {4}, "OLD", "WORDSTART"},
        {"faith", {7}, "NEW", "WORDSTART"},
        // A lone negation searches against the whole range.
        {"NOT God", {1, 4, 5, 6, 7, 9}, "ENTIRE", "WORDSTART"},
        {"NOT God", {6, 7, 9}, "NEW", "WORDSTART"},
        {"NOT hope", {0, 1, 2, 3, 5}, "OLD", "WORDSTART"},
        // Proximity: hope in 4, 7 and 9, loved in 8.
        {"hope <VERSE 1> loved", {7, 8, 9}, "ENTIRE", "WORDSTART"},
        {"hope <VERSE +1> loved", {7, 8}, "ENTIRE", "WORDSTART"},
        {"hope <VERSE -1> loved", {8, 9}, "ENTIRE", "WORDSTART"},
        {"faith <VERSE 2> God", {2, 3, 4, 7, 8}, "ENTIRE", "WORDSTART"},
        {"faith <VERSE 2> God", {2, 3, 4}, "OLD", "WORDSTART"},
        // A verse reference finds that verse.
        {"John 3:16", {8}, "ENTIRE", "WORDSTART"},
        {"", {}, "ENTIRE", "WORDSTART"},
    };
    // Each case gets its own record, so nothing that a search writes into it reaches the next
    // case.
    for (const auto& c : cases) {
        EXPECT_EQ(run(QString::fromUtf8(c.query), params(c.interval, c.type)), c.rows)
            << c.query << " / " << c.interval << " / " << c.type;
    }
}

TEST_F(MySearchingModules, BibleRowsCarryTheVerse)
{
    // The hit must exist before its cells are read, so a wrong result ends the test here.
    ASSERT_EQ(run("loved"), QList<int>{8});
    EXPECT_EQ(cell(0, MySearchDataStore::COL_DBTYPE), "TST");
    EXPECT_EQ(number(0, MySearchDataStore::COL_BOOK), 43);
    EXPECT_EQ(number(0, MySearchDataStore::COL_CHAPTER), 3);
    EXPECT_EQ(number(0, MySearchDataStore::COL_VERSE), 16);
    EXPECT_EQ(cell(0, MySearchDataStore::COL_TAG), "BIBLE:en");
    // The result row names the verse but does not carry its text.
    EXPECT_TRUE(cell(0, MySearchDataStore::COL_TEXT).isNull());
    // The search has filled in the record: the module code came from the searched Bible and the
    // text from the query.
    EXPECT_EQ(searching->searchParam->bibleType, "TST");
    EXPECT_EQ(searching->searchParam->searchText, "loved");
}

TEST_F(MySearchingModules, ModulePrefixCountsForTheSameVerse)
{
    // lamp: Exodus 1:5 (not in TST) and John 3:17 (row 9 of TST).
    EXPECT_EQ(run("<OTH>lamp"), QList<int>{9});
    // Holds the searched Bible and the one named by the prefix. Without a prefix there is just
    // one.
    EXPECT_EQ(searching->searchDbV.size(), 2);
    // The case of the prefix does not matter, and it applies to the word it is attached to: lamp
    // comes from OTH, while hope is found in row 9 of TST.
    EXPECT_EQ(run("<oth>lamp hope"), QList<int>{9});
    EXPECT_EQ(run("<OTH>lamp faith"), QList<int>{});
    // The verse TST lacks gives no row that a window near the start could reach.
    EXPECT_EQ(run("<OTH>lamp <VERSE 1> beginning"), QList<int>{});
    // The lamp of John 3:17 counts as row 9 of TST, which lies one row from loved in row 8.
    EXPECT_EQ(run("<OTH>lamp <VERSE 1> loved"), (QList<int>{8, 9}));
    // A prefix naming no installed Bible ends the parse.
    EXPECT_THROW(MySearching(bible, "<NONE>lamp", MySearchParam::fromEmpty()), MyCalcException);
    // Both exceptions come from the constructor, before any search has run.
    EXPECT_THROW(MySearching(bible, "<O TH>lamp", MySearchParam::fromEmpty()), MyCalcException);
}

TEST_F(MySearchingModules, AFailingPrefixedBibleLeavesTheRestOfTheSearch)
{
    // The failing side of the OR adds no rows, so the hits of light in 2 and 3 remain. The failure
    // itself is kept in moduleErrors under the code of the module.
    EXPECT_EQ(run("<BAD>H430 | light"), (QList<int>{2, 3}));
    // The list must not be empty when first is called on the next line.
    ASSERT_EQ(searching->moduleErrors.size(), 1);
    EXPECT_TRUE(searching->moduleErrors.first().startsWith("BAD: ")) << searching->moduleErrors.first().toStdString();
    // The searched module's own failure is the search's failure.
    const auto bad = MyDbUtil::getBibleDb(QStringLiteral("BAD"));
    ASSERT_TRUE(bad);
    // The same query fails as a whole when the damaged Bible is itself the searched module.
    EXPECT_ANY_THROW(run(bad, "H430"));
}

TEST_F(MySearchingModules, StrongDictionaryLooksUpNumbersOnly)
{
    const auto strongs = MyDbUtil::getDictDb(QStringLiteral("STRONGS"));
    ASSERT_TRUE(strongs);
    auto where = MySearchParam::fromEmpty();
    // The number leads straight to its entry, the first Greek one in row 2, and gives a single
    // LOOKUP row.
    EXPECT_EQ(run(strongs, "G25", where), QList<int>{2});
    EXPECT_EQ(cell(0, MySearchDataStore::COL_TAG), "LOOKUP");
    EXPECT_EQ(cell(0, MySearchDataStore::COL_DBTYPE), "STRONGS");
    EXPECT_EQ(searching->searchParam->dictType, "STRONGS");
    // A word is searched in the entries instead. It finds rows 0 and 3, and none of them is tagged
    // as a lookup.
    const QList<int> god = run(strongs, "God", MySearchParam::fromEmpty());
    EXPECT_EQ(god, (QList<int>{0, 3}));
    for (int r = 0; r < god.size(); ++r)
        EXPECT_EQ(cell(r, MySearchDataStore::COL_TAG), "STRONG");
}

TEST_F(MySearchingModules, CommentaryRowsHaveTheirVerse)
{
    const auto mhc = MyDbUtil::getDictDb(QStringLiteral("MHC"));
    ASSERT_TRUE(mhc);
    EXPECT_EQ(run(mhc, "love"), (QList<int>{0, 2}));
    EXPECT_EQ(cell(0, MySearchDataStore::COL_TAG), "CMT");
    // Position 1 of the result is entry 2, whose verse is 1.1.1.
    EXPECT_EQ(number(1, MySearchDataStore::COL_BOOK), 1);
    EXPECT_EQ(number(1, MySearchDataStore::COL_CHAPTER), 1);
    EXPECT_EQ(number(1, MySearchDataStore::COL_VERSE), 1);
    // A verse reference names its entry first.
    const QList<int> john = run(mhc, "John 3:17");
    ASSERT_FALSE(john.isEmpty());
    // Only the first row is fixed, because ordinary hits may follow the entry of the verse.
    EXPECT_EQ(john.first(), 1);
    EXPECT_EQ(cell(0, MySearchDataStore::COL_TAG), "LOOKUP");
    EXPECT_EQ(number(0, MySearchDataStore::COL_VERSE), 17);
}

TEST_F(MySearchingModules, DictionaryHeadwordComesFirstThenHits)
{
    const auto en = MyDbUtil::getDictDb(QStringLiteral("EN"));
    ASSERT_TRUE(en);
    EXPECT_EQ(run(en, "fruit"), (QList<int>{0, 2}));
    // No headword is called fruit, so the result starts with an ordinary hit.
    EXPECT_EQ(cell(0, MySearchDataStore::COL_TAG), "WORD");
    // The entry the query names stands first, and again among the hits.
    EXPECT_EQ(run(en, "tree"), (QList<int>{2, 0}));
    // Position 0 is the headword tree, row 2, and position 1 is row 0, whose text mentions a tree.
    EXPECT_EQ(cell(0, MySearchDataStore::COL_TAG), "LOOKUP");
    EXPECT_EQ(cell(1, MySearchDataStore::COL_TAG), "WORD");
    // A negation is formed within every entry of the dictionary.
    EXPECT_EQ(run(en, "NOT fruit"), (QList<int>{1}));
    // The negation needs the set of all entries: 0, 1 and 2 without the fruit rows 0 and 2 leave
    // 1.
    EXPECT_EQ(searching->fullIntervallHashMap->map.size(), 3u);
}

TEST_F(MySearchingModules, HebrewAndGreekWordsOfAnotherLanguagesDictionaryFoldWithoutAccents)
{
    const auto dict = MyDbUtil::getDictDb(QStringLiteral("HEADWORDS"));
    ASSERT_TRUE(dict);
    struct Case {
        const char* query;
        const char* where;
        const char* accents;
        QList<int> rows;
    };
    // Without accents both the query and the stored text are folded, so ἀγάπη and αγαπη find the
    // same entry. With accents the unpointed אהב does not match the pointed headword or text.
    const Case cases[] = {
        // Without accents points and marks do not count, in the text and in the headwords.
        {"אהב", "WHERETEXT", "WITHOUTACCENTS", {0}},
        {"אהב", "WHEREENTRY", "WITHOUTACCENTS", {0}},
        {"αγαπη", "WHERETEXT", "WITHOUTACCENTS", {1}},
        {"αγαπη", "WHEREENTRY", "WITHOUTACCENTS", {1}},
        {"ἀγάπη", "WHERETEXT", "WITHOUTACCENTS", {1}},
        // With accents the points are part of the word.
        {"אהב", "WHERETEXT", "WITHACCENTS", {}},
        {"אָהַב", "WHERETEXT", "WITHACCENTS", {0}},
    };
    for (const auto& c : cases) {
        auto param = MySearchParam::fromEmpty();
        param->searchWhere = QString::fromLatin1(c.where);
        param->searchAccents = QString::fromLatin1(c.accents);
        // The entry a query names exactly comes first as well; only the hits count here.
        QList<int> rows;
        // A row can appear both as a lookup and as a hit. Keeping only its first appearance turns
        // a result of 0, 0 into 0.
        for (const int row : run(dict, QString::fromUtf8(c.query), param))
            if (!rows.contains(row))
                rows << row;
        EXPECT_EQ(rows, c.rows) << c.query << " / " << c.where << " / " << c.accents;
    }
}
