/*
 * Performs writes on a store and compares the change objects that reach a listener with what each
 * write touched. The fixture's listener appends to one shared vector; a test clears it after its
 * preparations, runs a write or a transaction and takes the result with only(), which empties the
 * vector again. Store methods, raw SQL, moved ids, rollbacks, very large changes and a throwing
 * listener are covered. The cases of a table run in order on the same database, so later ones rely
 * on rows and ids that earlier ones left behind.
 */
#include "DbTestSupport.h"

#include "db/MyDbTransaction.h"
#include "db/MyUserDataEvents.h"
#include "util/MyUtil.h"

#include <functional>
#include <vector>

// Every write of the user-data tables announces itself: what it touched, once
// per transaction, and nothing when it is rolled back.

namespace {

using Verses = MyUserDataChange::Verses;

// Collects the announcements of the store under test, and turns the lists they carry into strings
// that are easy to compare and to read in a failure.
class UserDataEvents : public UserDbTest {
protected:
    void SetUp() override
    {
        UserDbTest::SetUp();
        // Registered after the base set-up, so nothing announced during that is collected.
        heard = MyUserDataEvents::instance().listen([this](const MyUserDataChange& c) { changes.push_back(c); });
    }
    /// The one change heard since the last call; fails when there were others.
    MyUserDataChange only()
    {
        // The swap empties the shared vector even when the number is wrong, so one failing case
        // does not spill into the next. With no announcement an empty change is returned, and the
        // caller's comparisons fail instead of reading past the end.
        std::vector<MyUserDataChange> got;
        got.swap(changes);
        EXPECT_EQ(got.size(), 1u) << "announcements";
        return got.empty() ? MyUserDataChange() : got.front();
    }
    static QSet<QString> set(std::initializer_list<const char*> names)
    {
        QSet<QString> out;
        for (const char* n : names)
            out.insert(QLatin1String(n));
        return out;
    }
    // Sorted, so the order in which a change lists its verses does not matter. Psalm 23:1-3
    // becomes "19:23:1-3".
    static QStringList verses(const QList<Verses>& list)
    {
        QStringList out;
        for (const Verses& v : list)
            out << QStringLiteral("%1:%2:%3-%4").arg(v.book).arg(v.chapter).arg(v.verse).arg(v.verseEnd);
        out.sort();
        return out;
    }
    // Gives strings such as "KJV:120" in the order of the change, without sorting.
    static QStringList rows(const MyUserDataChange& c)
    {
        QStringList out;
        for (const auto& r : c.highlightRows)
            out << r.moduleCode + QLatin1Char(':') + QString::number(r.row);
        return out;
    }

    std::vector<MyUserDataChange> changes;
    // Members are destroyed in reverse order, so the subscription goes before the vector that its
    // listener fills.
    MyUserDataEvents::Subscription heard;
};

} // namespace

TEST_F(UserDataEvents, EveryStoreWriteAnnouncesWhatItTouched)
{
    // A verse list at John 3:16 with a category, and a commentary entry on John 1:1.
    const int list = db->setItem(0, QStringLiteral("Promises"), -1);
    db->setItemVerse(list, -1, 43, 3, 16, 16);
    const int entry = db->setItem(0, QStringLiteral("In the beginning"), -1);
    db->setCommentary(entry, 43, 1, 1);
    const int kjv = db->getModuleTypeId(QStringLiteral("KJV"), true);
    // These three ids are filled in by cases that create a row and read by later ones. The lambdas
    // capture them by reference, so they see the value at the time they run.
    int category = 0;
    int highlight = 0;
    int psalm = 0;
    // Forgets the announcements of the preparations above.
    changes.clear();

    struct Case {
        const char* write;
        std::function<void()> run;
        QSet<QString> tables;
        QSet<int> items;
        QList<Verses> verses;
        QStringList highlightRows;
    };
    // The order matters. The expected ids are fixed while this table is built, so {entry + 1}
    // holds because the first case creates the next item. By the time the list itself is deleted,
    // earlier cases have taken away its category and highlights, which is why just item and
    // item_verse are expected there.
    const Case cases[] = {
        {"new item", [&] { db->setItem(0, QStringLiteral("Faith"), -1); }, set({"item"}), {entry + 1}, {}, {}},
        {"renamed item",
         [&] { db->setItem(list, QStringLiteral("Promises kept"), -1); },
         set({"item"}),
         {list},
         {},
         {}},
        {"verse row",
         [&] { psalm = db->setItemVerse(list, -1, 19, 23, 1, 3); },
         set({"item_verse"}),
         {list},
         {{19, 23, 1, 3}},
         {}},
        {"list renumbered", [&] { db->reorderItemVerses(list); }, set({"item_verse"}), {}, {}, {}},
        {"verse row deleted", [&] { db->deleteItemVerse(psalm); }, set({"item_verse"}), {list}, {{19, 23, 1, 3}}, {}},
        {"new category",
         [&] {
             // No item has the new category yet, so no verse is expected. The id is kept for the
             // cases that assign and restyle it.
             category = db->setPropertyType(0, QStringLiteral("Gold"), 6, QStringLiteral("star_red"), 0, QString(), -1);
         },
         set({"property"}),
         {},
         {},
         {}},
        {"category given",
         [&] { db->setItemProperty(list, category); },
         set({"item_property"}),
         {list},
         {{43, 3, 16, 16}},
         {}},
        {"category's look",
         [&] {
             // The category now belongs to the list, so a new icon affects John 3:16, the list's
             // remaining verse. The Psalm 23 row was deleted two cases before the category was
             // created.
             db->setPropertyType(category, QStringLiteral("Gold"), 6, QStringLiteral("star_blue"), 0, QString(), 0);
         },
         set({"property"}),
         {},
         {{43, 3, 16, 16}},
         {}},
        {"categories taken",
         [&] { db->deleteItemProperties(list); },
         set({"item_property"}),
         {list},
         {{43, 3, 16, 16}},
         {}},
        {"commentary moved",
         [&] { db->setCommentary(entry, 43, 1, 2); },
         set({"commentary"}),
         {entry},
         {{43, 1, 1, 1}, {43, 1, 2, 2}},
         {}},
        {"content",
         [&] { db->setItemContent(entry, QStringLiteral("The Word")); },
         set({"item_content"}),
         {entry},
         {},
         {}},
        {"content deleted", [&] { db->deleteItemContent(entry, true); }, set({"item_content"}), {entry}, {}, {}},
        {"commentary deleted",
         [&] { db->deleteCommentary(entry, true); },
         set({"commentary"}),
         {entry},
         {{43, 1, 2, 2}},
         {}},
        {"module number", [&] { db->getModuleTypeId(QStringLiteral("WEB"), true); }, set({"module"}), {}, {}, {}},
        {"highlight",
         [&] { highlight = db->setItemHighlight(list, kjv, 120, 0, 5, 1, QStringLiteral("#ffdcb8")); },
         set({"item_highlight"}),
         {list},
         {},
         {QStringLiteral("KJV:120")}},
        {"highlight's range",
         [&] { db->setItemHighlightPos(highlight, 2, 5); },
         set({"item_highlight"}),
         {},
         {},
         {QStringLiteral("KJV:120")}},
        {"highlight deleted",
         [&] { db->deleteItemHighlight(highlight); },
         set({"item_highlight"}),
         {},
         {},
         {QStringLiteral("KJV:120")}},
        {"item's highlights deleted",
         [&] {
             // This case needs a highlight to delete, as the one at row 120 is already gone.
             // Clearing the vector afterwards drops the announcement of the insertion, so only()
             // sees the deletion alone.
             db->setItemHighlight(list, kjv, 121, -1, -1, 3, QStringLiteral("true"));
             changes.clear();
             db->deleteItemHighlights(list);
         },
         set({"item_highlight"}),
         {list},
         {},
         {QStringLiteral("KJV:121")}},
        {"item deleted", [&] { db->deleteItem(list); }, set({"item", "item_verse"}), {list}, {{43, 3, 16, 16}}, {}},
        {"unused files deleted",
         [&] {
             // Adds a file that no content refers to. The raw insert may announce the file table
             // itself, so the vector is cleared before the deletion under test.
             db->execSQL(QStringLiteral("INSERT INTO file (id, name) VALUES (4, 'a.png')"));
             changes.clear();
             db->deleteUnusedFiles();
         },
         set({"file"}),
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        c.run();
        const MyUserDataChange change = only();
        EXPECT_EQ(change.database, QStringLiteral("MyNote"));
        EXPECT_EQ(change.filePath, db->getFilePath());
        EXPECT_EQ(change.tables, c.tables);
        // Store methods know which rows they touch, so none of them may fall back to reporting a
        // whole table as changed.
        EXPECT_TRUE(change.tablesWithUnknownRows.isEmpty())
            << change.tablesWithUnknownRows.values().join(u' ').toStdString();
        EXPECT_EQ(change.itemIds, c.items);
        EXPECT_EQ(verses(change.verses), verses(c.verses));
        EXPECT_EQ(rows(change), c.highlightRows);
    }
}

TEST_F(UserDataEvents, AMovedIdIsAnnouncedWithItsTransaction)
{
    const int note = db->setItem(0, QStringLiteral("Grace"), -1);
    changes.clear();
    {
        MyDbTransaction transaction(*db);
        db->moveRowId(QStringLiteral("item"), QStringLiteral("id"), note, 40);
        // The item was given no content, so this statement matches no row; that is why item is the
        // one table expected below.
        db->execSQL(QStringLiteral("UPDATE item_content SET item_id = ? WHERE item_id = ?"), {40, note});
        EXPECT_TRUE(changes.empty()) << "announced before the commit";
        transaction.commit();
    }
    const MyUserDataChange change = only();
    EXPECT_EQ(change.moved, (QList<MyUserDataChange::Move>{{QStringLiteral("item"), note, 40}}));
    EXPECT_EQ(change.tables, set({"item"}));

    // No row of that id: nothing moved, nothing to tell.
    db->moveRowId(QStringLiteral("item"), QStringLiteral("id"), 999, 1000);
    EXPECT_TRUE(changes.empty());
}

TEST_F(UserDataEvents, ATransactionAnnouncesOnceAtCommitAndARollbackNothing)
{
    {
        MyDbTransaction transaction(*db);
        const int list = db->setItem(0, QStringLiteral("Psalms"), -1);
        db->setItemVerse(list, -1, 19, 23, 1, 1);
        db->setItemContent(list, QStringLiteral("text"));
        EXPECT_TRUE(changes.empty()) << "announced before the commit";
        transaction.commit();
    }
    // Three writes to three tables arrive merged into one change.
    const MyUserDataChange change = only();
    EXPECT_EQ(change.tables, set({"item", "item_verse", "item_content"}));
    EXPECT_EQ(change.verses, (QList<Verses>{{19, 23, 1, 1}}));

    // Rolled back, by an exception or by leaving the guard without a commit.
    try {
        // The exception leaves the block before any commit, so the guard's destructor has to roll
        // back while the stack unwinds.
        MyDbTransaction transaction(*db);
        db->setItem(0, QStringLiteral("Gone"), -1);
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    {
        MyDbTransaction transaction(*db);
        db->setItemVerse(1, -1, 1, 1, 1, 1);
    }
    EXPECT_TRUE(changes.empty());
    // What a rollback took back is not announced with the next commit either.
    db->setItemContent(1, QStringLiteral("again"));
    // The tables of the two rolled-back transactions, item and item_verse, must be missing here:
    // what they had gathered was dropped and not carried over to this commit.
    EXPECT_EQ(only().tables, set({"item_content"}));
}

TEST_F(UserDataEvents, AStatementNoStoreDescribesAnnouncesItsTableAsChangedThroughout)
{
    // Creates the item with id 1, which the SQL statements below name directly.
    db->setItem(0, QStringLiteral("Grace"), -1);
    db->setItemContent(1, QStringLiteral("text"));
    db->setCommentary(1, 43, 1, 1);
    changes.clear();
    struct Case {
        const char* sql;
        const char* table; ///< null: nothing to announce
    };
    // The statement is judged by its effect and its columns. Upper-case ITEM still counts as item,
    // and a comma inside a string does not split the column list. Setting verse together with
    // mod_up_id is announced, but setting just mod_up_id and mod_dev_id is not. The deletion from
    // item_verse has a row to remove because the cases before it wrote row 5.
    const Case cases[] = {
        {"INSERT INTO item_verse (id, item_id, book, chapter, verse) VALUES (5, 1, 43, 1, 1)", "item_verse"},
        {"INSERT OR REPLACE INTO item_verse (id, item_id, book, chapter, verse) VALUES (5, 1, 43, 1, 2)", "item_verse"},
        {"update ITEM set name = 'a, b', order_num = 3 where id = 1", "item"},
        {"UPDATE commentary SET verse = 4, mod_up_id = 0 WHERE item_id = 1", "commentary"},
        {"DELETE FROM item_verse", "item_verse"},
        {"REPLACE INTO module (id, module_type) VALUES (9, 'WEB')", "module"},
        // Nothing changed.
        {"DELETE FROM item_highlight WHERE id = 42", nullptr},
        {"UPDATE property SET name = 'x' WHERE id = 42", nullptr},
        // The sync's bookkeeping, which no screen shows.
        {"UPDATE item SET mod_dev_id = 7 WHERE id = 1", nullptr},
        {"UPDATE item_content SET mod_up_id = 3, mod_dev_id = 7 WHERE item_id = 1", nullptr},
        {"INSERT OR REPLACE INTO sync_deleted (table_name, table_unique_code) VALUES ('item', '1')", nullptr},
        {"INSERT OR REPLACE INTO dbparameter (name, value) VALUES ('X', 'Y')", nullptr},
        {"SELECT count(*) FROM item", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        db->execSQL(QString::fromLatin1(c.sql));
        // Any announcement is an error here. The vector is cleared all the same, so that an
        // unexpected one is not counted against the next case.
        if (!c.table) {
            EXPECT_TRUE(changes.empty());
            changes.clear();
            continue;
        }
        // The table stands in both sets: it changed, and which of its rows changed is not known.
        const MyUserDataChange change = only();
        EXPECT_EQ(change.tables, set({c.table}));
        EXPECT_EQ(change.tablesWithUnknownRows, set({c.table}));
    }
}

TEST_F(UserDataEvents, MoreVersesThanARedrawUsesCountAsTheWholeTable)
{
    const int list = db->setItem(0, QStringLiteral("Psalm 119"), -1);
    changes.clear();
    {
        MyDbTransaction transaction(*db);
        // All 600 rows go into one transaction and so into one change, which is above the 500
        // verses that a change may list.
        for (int verse = 1; verse <= 600; ++verse)
            db->setItemVerse(list, -1, 19, 119, verse, verse);
        transaction.commit();
    }
    EXPECT_TRUE(only().touchesUnknownRows(QStringLiteral("item_verse")));
    // Deleting the list takes its 600 verse rows along, so the same limit applies to a single call
    // without a transaction of the test's own.
    db->deleteItem(list);
    const MyUserDataChange change = only();
    EXPECT_TRUE(change.touchesUnknownRows(QStringLiteral("item_verse")));
    EXPECT_LE(change.verses.size(), 500);
}

TEST_F(UserDataEvents, AListenerThatFailsKeepsNeitherTheStoreNorTheOthersFromGoingOn)
{
    QStringList shown;
    MyUtil::setErrorPresenter([&shown](const QString&, const QString& message, bool) { shown << message; });
    // Registered after the fixture's listener and before the next one, so there is a healthy
    // listener on both sides of it.
    const auto failing =
        MyUserDataEvents::instance().listen([](const MyUserDataChange&) { throw std::runtime_error("redraw failed"); });
    bool laterHeard = false;
    const auto later =
        MyUserDataEvents::instance().listen([&laterHeard](const MyUserDataChange&) { laterHeard = true; });
    // The item is already stored when the listeners are called, so a failing redraw must not look
    // like a failed write to the caller.
    EXPECT_NO_THROW(db->setItem(0, QStringLiteral("Grace"), -1));
    // The presenter refers to a local list, so it is removed before that list goes out of scope.
    MyUtil::setErrorPresenter(nullptr);
    EXPECT_EQ(only().tables, set({"item"}));
    EXPECT_TRUE(laterHeard);
    // The failure is not swallowed either: it is shown once.
    EXPECT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_EQ(db->getItemRowCount(), 1);
}
