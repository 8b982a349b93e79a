#include "TestPrinters.h"

#include "support/AwaitTask.h"

#include "search/MySearchDataStore.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"

#include "db/MyDictDbSQL.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Searches over a user dictionary held in SQLite.

namespace {

class MySearchingUserDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_shared<MyDictDbSQL>(dir.path() + QStringLiteral("/MyNote.db"), true);
        db->createDb(QStringLiteral("MyNote"), QStringLiteral("MyNote"));
    }
    void TearDown() override { db->close(); }

    int addNote(const QString& name, const QString& content)
    {
        const int id = db->setItem(0, name, 0);
        db->setItemContent(id, content);
        return id;
    }

    /// Row ids in table order, and the tags.
    QList<int> run(const QString& query, std::shared_ptr<MySearchParam> param = MySearchParam::fromEmpty())
    {
        searching = std::make_unique<MySearching>(db, query, param);
        awaitTask(searching->doSearch());
        QList<int> rows;
        for (int r = 0; r < searching->searchDS->getRowCount(); ++r)
            rows << *searching->searchDS->getIntegerValueAt2(r, MySearchDataStore::COL_ROWID);
        return rows;
    }
    QString tag(int row) { return searching->searchDS->getStringValueAt2(row, MySearchDataStore::COL_TAG); }

    QTemporaryDir dir;
    std::shared_ptr<MyDictDbSQL> db;
    std::unique_ptr<MySearching> searching;
};

} // namespace

TEST_F(MySearchingUserDb, WordsAnywhereInTheEntryIgnoringCase)
{
    const int love = addNote("n1", "<p>God is LOVE</p>");
    const int beloved = addNote("n2", "my beloved son");
    addNote("n3", "faith alone");
    EXPECT_EQ(run("love"), (QList<int>{love, beloved}));
    // A user database without an EBOOK setting counts as an e-book.
    EXPECT_EQ(tag(0), "EBOOK");
    EXPECT_EQ(searching->searchDS->getStringValueAt2(0, MySearchDataStore::COL_DBTYPE), "MyNote");
    // Every word mode asks for the word anywhere in the text.
    auto exact = MySearchParam::fromEmpty();
    exact->searchType = "WORDEXACT";
    EXPECT_EQ(run("love", exact), (QList<int>{love, beloved}));
}

TEST_F(MySearchingUserDb, NonAsciiLettersIgnoreCaseToo)
{
    const int lower = addNote("n1", QString::fromUtf16(u"király dávid háza"));
    const int upper = addNote("n2", QString::fromUtf16(u"DÁVID KIRÁLY"));
    const int greek = addNote("n3", QString::fromUtf16(u"ὁ λόγος σὰρξ ἐγένετο"));
    addNote("n4", "David");
    EXPECT_EQ(run(QString::fromUtf16(u"Dávid")), (QList<int>{lower, upper}));
    EXPECT_EQ(run(QString::fromUtf16(u"λόγος")), (QList<int>{greek}));
}

TEST_F(MySearchingUserDb, LikeCharactersOfTheQueryAreLiteral)
{
    const int underscore = addNote("n1", "snake_case");
    addNote("n2", "snakeXcase");
    addNote("n3", "100 percent");
    EXPECT_EQ(run("snake_case"), (QList<int>{underscore}));
    EXPECT_EQ(run("sna*case"), (QList<int>{underscore, underscore + 1}));
}

TEST_F(MySearchingUserDb, PhrasesNegationAndLookup)
{
    const int a = addNote("Faith", "hope and faith");
    const int b = addNote("Other", "faith without works");
    const int c = addNote("Third", "nothing here");
    // No word positions in SQLite: a phrase only needs its words in the entry.
    EXPECT_EQ(run("'faith hope'"), (QList<int>{a}));
    // A negation is formed within every entry of the database.
    EXPECT_EQ(run("NOT hope"), (QList<int>{b, c}));
    // The entry the query names comes first, tagged LOOKUP, and again as a hit.
    EXPECT_EQ(run("faith"), (QList<int>{a, a, b}));
    EXPECT_EQ(tag(0), "LOOKUP");
    EXPECT_EQ(tag(1), "EBOOK");
}
