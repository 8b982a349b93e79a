/*
 * Checks the table that getDictStrongRows builds for one verse: a row for each Strong number of
 * the verse and a last row for the words after them. SetUp installs a dictionary and a Bible that
 * names it, and tests that need other settings add a module of their own under another code. The
 * holder carries data both ways: the tapped word goes in through value, and the selected row and
 * the dictionary come back through intValue and value2. The checks then read the cells of the
 * table by row and column.
 */
#include "TextViewFixture.h"

#include "db/MyDictDb.h"
#include "search/MySearchDataStore.h"
#include "util/MyReturn.h"

#include <gtest/gtest.h>

namespace {

// In(1) the(2) beginning(3: H7225 H1254) God(4: H430) created(5: H9999, not in the dictionary) the earth
ModuleKindWriter::Bible strongBible(const QString& code, const QString& language, const QString& dict)
{
    auto bible = ModuleKindWriter::Bible::fromText(QStringLiteral("param BIBLE_TYPE = %1\nparam LANGUAGE = %2\n"
                                                                  "param DEFAULT_STRONG_DICT_TYPE = %3\n"
                                                                  "1.1.1 In the beginning God created the earth\n"
                                                                  "1.1.2 And God said\n")
                                                       .arg(code, language, dict));
    bible.strong = true;
    // The two lists run in step: wordNumbers[i] is the word, counted from 1, that strongCodes[i]
    // belongs to. 7225 and 1254 both carry 3 and so share "beginning". The word index that rows()
    // takes counts from 0 instead.
    bible.verses[0].strongCodes = {7225, 1254, 430, 9999};
    bible.verses[0].wordNumbers = {3, 3, 4, 5};
    bible.verses[1].strongCodes = {430};
    bible.verses[1].wordNumbers = {2};
    return bible;
}

class StrongRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.addDictionary(TextViewFixture::strongDictionary(), QStringLiteral("strongs.dic"));
        f.addBible(strongBible(QStringLiteral("STR"), QStringLiteral("en"), QStringLiteral("STRONGS")),
                   QStringLiteral("str.bbl"));
    }
    std::shared_ptr<MySearchDataStore> rows(const QString& code, int wordIndex, MyReturn& holder,
                                            const VerseParam& verse = VerseParam(1, 1, 1))
    {
        // An index of -1 stands for no tapped word. It must be set before the call, which writes
        // its own results into the same holder.
        holder.value = wordIndex;
        return MyBibleDictTextUtil::getDictStrongRows(f.bible(code), verse, holder);
    }
    static QString text(MySearchDataStore& t, int r) { return t.getStringValueAt2(r, MySearchDataStore::COL_TEXT); }
    // An absent cell reads as -2, so it can't be mistaken for the -1 that a row without a
    // dictionary entry holds.
    static int rowId(MySearchDataStore& t, int r) { return t.getIntegerValueAt2(r, MySearchDataStore::COL_ROWID).value_or(-2); }

    TextViewFixture f;
};

TEST_F(StrongRows, OneRowPerNumberAndAClosingRow)
{
    MyReturn holder;
    auto table = rows(QStringLiteral("STR"), -1, holder);
    ASSERT_TRUE(table);
    // Four numbers and the closing row for "the earth" make five.
    ASSERT_EQ(table->getRowCount(), 5);
    auto dict = std::dynamic_pointer_cast<MyDictDb>(MyDbUtil::getDictDb(QStringLiteral("STRONGS")));
    ASSERT_TRUE(dict);
    // Compares pointers, so getDictDb has to hand out the same object on each call. The holder
    // must store exactly a shared_ptr to MyDb, as value() gives a null pointer for a type it can't
    // convert.
    EXPECT_EQ(holder.value2.value<std::shared_ptr<MyDb>>(), MyDbUtil::getDictDb(QStringLiteral("STRONGS")));
    EXPECT_EQ(holder.intValue, -1);

    // The words before the first numbered word head its row; the second number
    // of the same word shows "&nbsp;+".
    EXPECT_TRUE(text(*table, 0).contains(QStringLiteral("<u>(In the) <br></u><b><u>beginning</u></b> <br>")))
        << text(*table, 0).toStdString();
    EXPECT_TRUE(text(*table, 0).contains(QStringLiteral("beginning")));
    EXPECT_EQ(rowId(*table, 0), dict->lookupDictID(QStringLiteral("H7225")));
    EXPECT_TRUE(text(*table, 1).contains(QStringLiteral("<b><u>&nbsp;+</u></b>")));
    EXPECT_EQ(rowId(*table, 1), dict->lookupDictID(QStringLiteral("H1254")));
    EXPECT_TRUE(text(*table, 1).contains(QStringLiteral("to&nbsp;create"))) << text(*table, 1).toStdString();
    // The first pair of tags is empty because no word stands between "beginning" (3) and "God"
    // (4).
    EXPECT_TRUE(text(*table, 2).contains(QStringLiteral("<u></u><b><u>God</u></b>"))) << text(*table, 2).toStdString();
    // A number the dictionary lacks keeps its row without an entry.
    EXPECT_TRUE(text(*table, 3).contains(QStringLiteral("<u></u><b><u>created</u></b> <br>")))
        << text(*table, 3).toStdString();
    EXPECT_EQ(rowId(*table, 3), -1);
    // The words after the last numbered word close the list.
    EXPECT_TRUE(text(*table, 4).contains(QStringLiteral("<u>(the earth) </u>"))) << text(*table, 4).toStdString();
    EXPECT_EQ(rowId(*table, 4), -1);
    // The row without an entry and the closing row carry the same type, tag and HTML frame as the
    // others.
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(table->getStringValueAt2(r, MySearchDataStore::COL_DBTYPE), QStringLiteral("STRONGS"));
        EXPECT_EQ(table->getStringValueAt2(r, MySearchDataStore::COL_TAG), QStringLiteral("WITH_TEXT_INIT"));
        EXPECT_TRUE(text(*table, r).startsWith(QStringLiteral("<html><body>")));
    }
}

// A footnote's mark after the last numbered word is no word: the closing row holds the words alone.
TEST_F(StrongRows, FootnoteMarksAreNoWords)
{
    auto bible = strongBible(QStringLiteral("FNB"), QStringLiteral("en"), QStringLiteral("STRONGS"));
    bible.footnoteTexts = true;
    // Six tabs lead to the seventh field, that of "earth", which comes after the last numbered
    // word, "created" (5).
    bible.verses[0].footnoteCodes = QStringLiteral("\t\t\t\t\t\ta,b");
    bible.verses[0].footnoteTexts = QStringLiteral("\t\t\t\t\t\tOr, the land");
    f.addBible(bible, QStringLiteral("fnb.bbl"));
    MyReturn holder;
    auto table = rows(QStringLiteral("FNB"), -1, holder);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->getRowCount(), 5);
    EXPECT_TRUE(text(*table, 4).contains(QStringLiteral("<u>(the earth) </u>"))) << text(*table, 4).toStdString();
}

TEST_F(StrongRows, TappedWordSelectsTheFirstRowAtOrAfterIt)
{
    struct Case {
        int wordIndex;
        int row;
    };
    // Word pieces: In 0, the 1, beginning 2, God 3, created 4, the 5, earth 6.
    const Case cases[] = {{0, 0}, {2, 0}, {3, 2}, {4, 3}, {5, 4}, {6, 4}, {-1, -1}, {42, -1}};
    // Word 0 has no number, so the search goes on to "beginning" and row 0. Word 2 owns rows 0 and
    // 1 and gets the first. Word 5 lies past all numbers and gets closing row 4, while 42 lies
    // past the verse and gets -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wordIndex);
        MyReturn holder;
        // The table comes back even when the index selects no row.
        ASSERT_TRUE(rows(QStringLiteral("STR"), c.wordIndex, holder));
        EXPECT_EQ(holder.intValue, c.row);
    }
}

TEST_F(StrongRows, HebrewBibleIsNotUnderlined)
{
    // The text and numbers equal those of STR, so only the language can account for the missing
    // underline.
    f.addBible(strongBible(QStringLiteral("HEB"), QStringLiteral("he"), QStringLiteral("STRONGS")),
               QStringLiteral("heb.bbl"));
    MyReturn holder;
    auto table = rows(QStringLiteral("HEB"), -1, holder);
    ASSERT_TRUE(table);
    for (int r = 0; r < table->getRowCount(); ++r)
        EXPECT_FALSE(text(*table, r).contains(QStringLiteral("<u>")));
}

TEST_F(StrongRows, DictionaryOfTheWrongLanguageIsNotUsed)
{
    auto greek = TextViewFixture::strongDictionary(QStringLiteral("GRK"));
    // This replaces the whole parameter list of the dictionary, while the verse asked for is in
    // Genesis, where the numbers are Hebrew.
    greek.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("GRK")}, {QStringLiteral("GREEK_DICT_START_ID"), 0}};
    f.addDictionary(greek, QStringLiteral("grk.dic"));
    f.addBible(strongBible(QStringLiteral("OTG"), QStringLiteral("en"), QStringLiteral("GRK")), QStringLiteral("otg.bbl"));
    MyReturn holder;
    EXPECT_FALSE(rows(QStringLiteral("OTG"), 2, holder));
    // Comparing the whole list also proves that the download was asked for just once.
    EXPECT_EQ(f.downloadsAsked, QStringList{QStringLiteral("DICT")});
    // Word 2 would select row 0 in STR, so -1 shows that nothing was selected here.
    EXPECT_EQ(holder.intValue, -1);
    EXPECT_FALSE(holder.value2.isValid());
}

} // namespace
