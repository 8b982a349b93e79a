#include "TestPrinters.h"

#include "ModuleSearchFixture.h"

#include "support/DefaultContent.h"

#include "db/MyDb.h"
#include "db/MyDbFile.h"
#include "db/MyDictDb.h"

#include <QRegularExpression>

#include <algorithm>

// Searches find every verse that holds the words as the texts write them:
// compounds and their parts, phrases across the translators' italics,
// apostrophes at a word's end and the module's own delimiters.

namespace {
using StoredWordsSearch = ModuleSearchTest;
} // namespace

TEST_F(StoredWordsSearch, QueriesFindTheWordsAsTheTextsWriteThem)
{
    write("cmp.bbl", QString::fromUtf8(R"(
param BIBLE_TYPE = CMP
param LANGUAGE = en
1.1.1 Jacob came to Beth-el, he and all the people.
1.1.2 And called it El-elohe-Israel.
1.1.3 And God saw the light, that <FI>it was<Fi> good.
1.1.4 And the evening and the morning <FI>were<Fi> the first day.
1.1.5 His sons’ wives and the king’s house.
1.1.6 The sons of Israel; the father-in-law came.
1.1.7 It was good to be here.
1.1.8 Out of the cities—Israel went.
)"));
    // Spanish opens an exclamation with ¡, which only the module's own list holds.
    write("esp.bbl", QString::fromUtf8(R"(
param BIBLE_TYPE = ESP
param LANGUAGE = es
param SEARCHABLE_DELIMS = %1¡
1.1.1 Y dijo: ¡Señor, ayúdame!
1.1.2 El Señor es bueno.
)").arg(MyDb::defaultSearchableDelims()));
    struct Case {
        const char* code;
        const char* query;
        QList<int> rows;
    };
    const Case cases[] = {
        // A compound is found as its parts in that order, and each part alone.
        {"CMP", "Beth-el", {0}},
        {"CMP", "el", {0, 1}},
        {"CMP", "Israel", {1, 5, 7}},
        {"CMP", "father-in-law", {5}},
        {"CMP", "law", {5}},
        {"CMP", "cities", {7}},
        {"CMP", "\"Beth-el\"", {0}},
        // A phrase goes on across a style mark.
        {"CMP", "'it was good'", {2, 6}},
        {"CMP", "'morning were the first'", {3}},
        {"CMP", "'saw the light that it'", {2}},
        // ... and so does a phrase inside a verse distance.
        {"CMP", "'it was good' <VERSE 1> 'the first day'", {2, 3}},
        // Apostrophes at a word's end are stored apart from it, inside it not.
        {"CMP", "sons’", {4}},
        {"CMP", "sons", {4, 5}},
        {"CMP", "king’s", {4}},
        {"CMP", "king", {4}},
        // An unclosed or empty straight quote holds no phrase.
        {"CMP", "sons'", {4, 5}},
        {"CMP", "sons ''", {4, 5}},
        {"CMP", "''", {}},
        // The module's own delimiters split the query as they split its texts.
        {"ESP", "Señor", {0, 1}},
        {"ESP", "¡Señor", {0}},
        {"ESP", "'dijo señor'", {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(QString::fromLatin1(c.code), QString::fromUtf8(c.query)), c.rows) << c.query;
}

namespace {

/// The words of a verse text counted apart from the program: its markup
/// dropped, a word a run of letters and digits (an apostrophe between two
/// letters inside it), in lower case.
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+(?:['\\x{2019}][\\p{L}]+)*"));
    QString plain = text;
    plain.replace(tag, QStringLiteral(" "));
    QStringList out;
    for (auto it = word.globalMatch(plain); it.hasNext();)
        out << it.next().captured().toLower();
    return out;
}

/// A whole word, also with its possessive ending (LORD’s), as whole-word
/// searches take it.
bool sameWord(const QString& x, const QString& w)
{
    return x == w || x == w + QString::fromUtf16(u"’s") || x == w + QStringLiteral("'s");
}

bool holdsRun(const QStringList& words, const QStringList& run)
{
    for (qsizetype i = 0; i + run.size() <= words.size(); ++i) {
        qsizetype k = 0;
        while (k < run.size() && sameWord(words.at(i + k), run.at(k)))
            ++k;
        if (k == run.size())
            return true;
    }
    return false;
}

} // namespace

TEST_F(StoredWordsSearch, DefaultKingJamesVersionAgreesWithItsOwnTexts)
{
    if (!defaultcontent::install(MyDbUtil::getDatabasePath(), {QStringLiteral("KJV.bbl")}))
        GTEST_SKIP() << "the default content cannot be built here";
    const auto kjv = std::dynamic_pointer_cast<MyDbFile>(MyDbUtil::getBibleDb(QStringLiteral("KJV")));
    ASSERT_TRUE(kjv);
    QList<QStringList> verses;
    for (int row = 0; row < kjv->getItemRowCount(); ++row)
        verses << wordsOf(kjv->getDbItemDescription(row));

    struct Case {
        const char* query;
        QStringList run; // the words in this order
    };
    const Case cases[] = {
        {"Beth-el", {"beth", "el"}},
        {"Beer-sheba", {"beer", "sheba"}},
        {"father-in-law", {"father", "in", "law"}},
        {"'I am the LORD'", {"i", "am", "the", "lord"}},
        {"'it was good'", {"it", "was", "good"}},
        {"'and it was so'", {"and", "it", "was", "so"}},
        {"'Holy Ghost'", {"holy", "ghost"}},
        {"sheba", {"sheba"}},
        {"Baal", {"baal"}},
        {"Israel", {"israel"}},
        {"Jesus", {"jesus"}},
        {"shepherd", {"shepherd"}},
        {"king", {"king"}},
        {"God", {"god"}},
    };
    for (const Case& c : cases) {
        int expected = 0;
        for (const QStringList& words : verses)
            expected += holdsRun(words, c.run) ? 1 : 0;
        EXPECT_GT(expected, 0) << c.query;
        EXPECT_EQ(run(QStringLiteral("KJV"), QString::fromUtf8(c.query)).size(), expected) << c.query;
    }
}

// A word right after ":--" in the usage lists of Strong's Greek dictionary
// ("fraternal:--love as brethren") is found like any other.
TEST_F(StoredWordsSearch, DefaultGreekDictionaryFindsEveryEntryOfAWord)
{
    if (!defaultcontent::install(MyDbUtil::getDatabasePath(), {QStringLiteral("StrongsGreek.dic")}))
        GTEST_SKIP() << "the default content cannot be built here";
    const auto greek = std::dynamic_pointer_cast<MyDbFile>(MyDbUtil::getDictDb(QStringLiteral("StrongsGreek")));
    ASSERT_TRUE(greek);
    static const QRegularExpression entity(QStringLiteral("&[#\\w]+;"));
    QList<int> expected;
    for (int row = 0; row < greek->getItemRowCount(); ++row) {
        QString text = greek->getDbItemDescription(row);
        text.replace(entity, QStringLiteral(" "));
        const QStringList words = wordsOf(text);
        if (std::any_of(words.cbegin(), words.cend(), [](const QString& w) { return w.startsWith(u"love"); }))
            expected << row;
    }
    ASSERT_GT(expected.size(), 10);
    EXPECT_EQ(run(QStringLiteral("StrongsGreek"), QStringLiteral("love"), "WORDSTART", false), expected);
}

// The real Strong's dictionaries write their headwords in Greek and Hebrew script, the Greek ones
// with accents; the entry texts give only transliterations. So a word in Greek or Hebrew letters is
// found in the headwords, and without accents an unaccented query finds the accented headword.
TEST_F(StoredWordsSearch, DefaultStrongHeadwordsAreFoundWithoutAccents)
{
    if (!defaultcontent::install(MyDbUtil::getDatabasePath(),
                                 {QStringLiteral("StrongsHebrew.dic"), QStringLiteral("StrongsGreek.dic")}))
        GTEST_SKIP() << "the default content cannot be built here";
    struct Case {
        const char* module;
        const char* number;
        const char* query;
    };
    const Case cases[] = {{"StrongsHebrew", "H157", "אהב"}, {"StrongsGreek", "G26", "αγαπη"}};
    for (const auto& c : cases) {
        const auto db = MyDbUtil::getDictDb(QString::fromLatin1(c.module));
        auto* dict = dynamic_cast<MyDictDb*>(db.get());
        ASSERT_TRUE(dict) << c.module;
        const int entry = dict->lookupDictID(QString::fromLatin1(c.number));
        ASSERT_GE(entry, 0) << c.number;
        auto param = MySearchParam::fromEmpty();
        param->searchWhere = QStringLiteral("WHEREENTRY");
        param->searchAccents = QStringLiteral("WITHOUTACCENTS");
        MySearching searching(db, QString::fromUtf8(c.query), param);
        awaitTask(searching.doSearch());
        QList<int> rows;
        for (int r = 0; r < searching.searchDS->getRowCount(); ++r)
            rows << *searching.searchDS->getIntegerValueAt2(r, MySearchDataStore::COL_ROWID);
        EXPECT_TRUE(rows.contains(entry)) << c.query << ": " << rows.size() << " rows";
    }
}
