/*
 * Runs inserts, renames and deletes through setItem and deleteItem and compares the stored
 * order_num values with positions counted afresh from a query sorted by name and id. Steps listed
 * in tables are carried out by apply, and expectNumbered compares after them. Other tests change
 * rows by direct SQL followed by initCache, or roll a transaction back, to see that no remembered
 * order outlives the rows it came from.
 */
#include "DbTestSupport.h"

#include "db/MyDbTransaction.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <vector>

// Items keep order_num as their gap-free position by name (bytes), then id,
// after every insert, rename and delete, however few rows a write renumbers.

namespace {

struct Step {
    enum Kind { Insert, Rename, Delete } kind;
    int id;           ///< the item renamed or deleted
    const char* name; ///< UTF-8; the new name of an insert or rename
    int orderNum = -1;
};

struct Case {
    const char* what;
    bool mixed; ///< starts from the items m, c, x, a, q (ids 1 to 5)
    std::vector<Step> steps;
};

Step ins(const char* name) { return {Step::Insert, 0, name}; }
Step ren(int id, const char* name, int orderNum = -1) { return {Step::Rename, id, name, orderNum}; }
Step del(int id) { return {Step::Delete, id, ""}; }

// Inserted in this order, m is item 1 and q item 5. By name they run a, c, m, q, x, which gives
// 1=2, 2=1, 3=4, 4=0, 5=3.
const char* const kMixed[] = {"m", "c", "x", "a", "q"};

} // namespace

class ItemOrderTest : public UserDbTest {
protected:
    void SetUp() override
    {
        UserDbTest::SetUp();
        // The name index of the program's own databases, as they are opened.
        db->execSQL(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_item_name ON item (name, id)"));
    }

    void apply(const Step& s)
    {
        const QString name = QString::fromUtf8(s.name);
        if (s.kind == Step::Insert)
            db->setItem(0, name, -1);
        else if (s.kind == Step::Rename)
            db->setItem(s.id, name, s.orderNum);
        else
            db->deleteItem(s.id);
    }

    /// "id=order_num" of every item by id, and what reading all items by
    /// name and id and counting from 0 gives.
    std::pair<QStringList, QStringList> stateAndExpected()
    {
        // SQLite sorts here, so the expected order follows its own comparison of names, NULL and
        // blobs included.
        const QStringList ids = column(QStringLiteral("SELECT id FROM item ORDER BY name, id"));
        QStringList expected;
        for (int i = 0; i < ids.size(); ++i)
            expected << ids[i] + QLatin1Char('=') + QString::number(i);
        // Ids are compared as numbers to match ORDER BY id below; as text, 10=0 would come before
        // 2=1.
        std::sort(expected.begin(), expected.end(),
                  [](const QString& a, const QString& b) { return a.section(QLatin1Char('='), 0, 0).toInt() < b.section(QLatin1Char('='), 0, 0).toInt(); });
        return {column(QStringLiteral("SELECT id || '=' || ifnull(order_num, 'null') FROM item ORDER BY id")), expected};
    }

    void expectNumbered(const std::string& where)
    {
        const auto [state, expected] = stateAndExpected();
        EXPECT_EQ(state, expected) << where;
    }

    void fillMixed()
    {
        for (const char* name : kMixed)
            db->setItem(0, QString::fromLatin1(name), -1);
    }
};

TEST_F(ItemOrderTest, EveryWriteLeavesTheOrderOfAWholeRenumbering)
{
    // A number given to a rename must not win over the name: ren(1, "b", 0) asks for 0, but a
    // comes before b, so item 1 gets 1. In the bytes case U+1F600 (first byte f0) sorts after
    // U+FFFD (ef), while its first UTF-16 unit, d83d, would sort before fffd; the result is 3=0,
    // 4=1, 2=2, 1=3.
    const Case cases[] = {
        {"inserts in name order", false, {ins("a"), ins("b"), ins("c"), ins("d")}},
        {"inserts in reverse order", false, {ins("d"), ins("c"), ins("b"), ins("a")}},
        {"equal names go by id", false, {ins("b"), ins("a"), ins("b"), ins("a"), ins("b")}},
        {"capitals before small letters", false, {ins("b"), ins("B"), ins("a"), ins("A"), ins("")}},
        {"quotes and blanks", false, {ins("it's"), ins("it s"), ins("'"), ins("it''s")}},
        {"bytes, not UTF-16 units", false, {ins("\xf0\x9f\x98\x80"), ins("\xef\xbf\xbd"), ins("z"), ins("\xc3\x89")}},
        {"mixed then inserts at the front, middle and end", true, {ins("0"), ins("n"), ins("zz")}},
        {"rename forwards", true, {ren(4, "y")}},
        {"rename backwards", true, {ren(3, "b")}},
        {"rename to its own name", true, {ren(1, "m")}},
        {"rename to another item's name", true, {ren(5, "c"), ren(2, "q")}},
        {"rename with an order number", true, {ren(1, "b", 0), ren(2, "z", 42), ren(3, "d", 3)}},
        {"rename past the last and before the first", true, {ren(3, "zzz"), ren(4, "0")}},
        {"rename across the UTF-16 order", true, {ren(1, "\xef\xbf\xbd"), ren(2, "\xf0\x9f\x98\x80"), ren(1, "\xf4\x8f\xbf\xbf")}},
        {"rename an item that is not there", true, {ren(99, "b")}},
        {"delete the first", true, {del(4)}},
        {"delete the middle", true, {del(1)}},
        {"delete the last", true, {del(3)}},
        {"delete an item that is not there", true, {del(99)}},
        {"delete all", true, {del(1), del(2), del(3), del(4), del(5)}},
        {"delete then insert where it was", true, {del(1), ins("m"), ins("m")}},
        {"mixed writes", true, {ins("b"), ren(6, "zz"), del(2), ins("c"), ren(7, "a"), del(4), ren(5, "a"), ins("")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The steps name items by id, so ids have to begin at 1 again in the emptied table. The
        // delete goes past deleteItem, hence initCache before the next write.
        db->execSQL(QStringLiteral("DELETE FROM item"));
        db->initCache();
        if (c.mixed)
            fillMixed();
        expectNumbered("after the fill");
        int n = 0;
        for (const Step& s : c.steps) {
            apply(s);
            // Checked after each step, as a later write could put right what an earlier one left
            // wrong.
            expectNumbered("after step " + std::to_string(++n));
        }
    }
}

TEST_F(ItemOrderTest, OnlyRowsThatMoveAreWritten)
{
    for (const char* name : {"b", "d", "f", "h", "j"})
        db->setItem(0, QString::fromLatin1(name), -1); // ids 1..5
    db->execSQL(QStringLiteral("CREATE TEMP TABLE written (id INTEGER)"));
    // The trigger fires for an UPDATE that sets order_num even to the same value, so needless
    // writes show up too. An INSERT does not fire it.
    db->execSQL(QStringLiteral("CREATE TEMP TRIGGER count_writes AFTER UPDATE OF order_num ON item "
                               "BEGIN INSERT INTO written VALUES (new.id); END"));
    struct Write {
        Step step;
        QStringList written; ///< ids whose order_num the write set, by id
    };
    // The writes build on one another. Once e is in, the order is b, d, e, f, h, j, z. Renaming d
    // to i gives items 7, 3, 4 and 2 the places 1 to 4, while b, j and z keep 0, 5 and 6.
    const Write writes[] = {
        {ins("z"), {}},                  // 6 at the end already has its place
        {ins("e"), {"3", "4", "5", "6", "7"}}, // 7 and the rows after it
        {ren(2, "i"), {"2", "3", "4", "7"}},   // d..h shift down, 2 takes i's place
        {ren(2, "i"), {}},
        {del(1), {"2", "3", "4", "5", "6", "7"}},
        {del(6), {}},
    };
    for (const Write& w : writes) {
        db->execSQL(QStringLiteral("DELETE FROM written"));
        apply(w.step);
        EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT id FROM written ORDER BY id")), w.written)
            << w.step.kind << " " << w.step.id << " " << w.step.name;
        expectNumbered(w.step.name);
    }
}

TEST_F(ItemOrderTest, RowsWrittenByOtherCodeAreRenumberedWholeAtTheNextWrite)
{
    fillMixed();
    // Another writer (the sync) adds rows with its own numbers and resets the caches.
    db->execSQL(QStringLiteral("INSERT INTO item (id, name, order_num) VALUES (10, 'b', 0), (11, 'zz', 7), (12, 'n', NULL)"));
    db->execSQL(QStringLiteral("UPDATE item SET order_num = 3 WHERE id = 4"));
    db->initCache();
    // The new name sorts last, so its insert alone moves no other row. The right numbers, from 4=0
    // and 10=1 to 13=8, need the whole table renumbered.
    db->setItem(0, QStringLiteral("zzz"), -1);
    expectNumbered("after an insert at the end");
}

TEST_F(ItemOrderTest, RolledBackWritesLeaveNoStaleOrder)
{
    fillMixed();
    {
        MyDbTransaction transaction(*db);
        db->execSQL(QStringLiteral("UPDATE item SET order_num = order_num + 10"));
        db->reorderItems();
        db->setItem(0, QStringLiteral("b"), -1);
        db->execSQL(QStringLiteral("UPDATE item SET order_num = 0"));
    } // rolled back
    // No initCache here: an order remembered from inside the transaction, with b still in it,
    // would give zz 6 instead of 5.
    db->setItem(0, QStringLiteral("zz"), -1);
    expectNumbered("after the rollback and an insert");
    {
        MyDbTransaction transaction(*db);
        db->setItem(0, QStringLiteral("a0"), -1);
    }
    db->execSQL(QStringLiteral("UPDATE item SET order_num = 9 WHERE id = 1"));
    db->initCache();
    // Item 2 stays at place 1 as cc, so item 1 gets from 9 back to 2 only if rows outside the
    // rename are renumbered.
    db->setItem(2, QStringLiteral("cc"), -1);
    expectNumbered("after a second rollback and a rename");
}

TEST_F(ItemOrderTest, NullAndBlobNamesSortAsTheEngineSortsThem)
{
    fillMixed();
    db->setItem(0, QString(), -1);
    expectNumbered("after a null name");
    db->setItem(0, QStringLiteral("b"), -1);
    db->setItem(2, QString(), -1);
    expectNumbered("after a rename to null");
    // SQLite sorts NULL before text and text before blobs, so this name goes after zz although its
    // first byte is 0.
    db->execSQL(QStringLiteral("INSERT INTO item (id, name, order_num) VALUES (20, x'00ff', NULL)"));
    db->initCache();
    db->setItem(0, QStringLiteral("zz"), -1);
    expectNumbered("after a blob name");
    db->deleteItem(20);
    db->deleteItem(6);
    db->setItem(0, QStringLiteral("d"), -1);
    expectNumbered("after the odd names left");
}

TEST_F(ItemOrderTest, WithoutTheNameIndexTheOrderIsTheSame)
{
    // Dropped before the first write, so all of them run without it. Item 3 then shares the name a
    // with item 4 and goes first by id: 3=0, 4=1, 6=2, 2=3, 5=4.
    db->execSQL(QStringLiteral("DROP INDEX IX_item_name"));
    fillMixed();
    db->setItem(0, QStringLiteral("b"), -1);
    db->setItem(3, QStringLiteral("a"), -1);
    db->deleteItem(1);
    expectNumbered("without the index");
}

TEST_F(ItemOrderTest, OwnDatabasesGetTheNameIndexAtOpen)
{
    // A file of its own, made without openOwnDb: the index that SetUp adds to MyNote.db cannot be
    // counted here.
    const QString file = path("MyBookmark.db");
    {
        MyDictDbSQL plain(file, true);
        plain.createDb(QStringLiteral("MyBookmark"), QStringLiteral("MyBookmark"));
        plain.close();
    }
    auto opened = MyDbSQL::openOwnDb<MyDictDbSQL>(file, QStringLiteral("MyBookmark"));
    EXPECT_EQ(opened->queryValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'IX_item_name'")).toInt(), 1);
    opened->close();
}
