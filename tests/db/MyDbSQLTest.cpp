/*
 * Exercises a database connection from opening to closing: quoting, queries, transactions and
 * stored settings, against real files in temporary folders. Settings pass through a cache in the
 * connection object, and queries are kept for another run, so several tests change the data from
 * outside or change the schema between two reads. The number of open transactions is shared by all
 * connections of the process, which is why the transaction tests compare it with its value at
 * their start and must leave it as they found it.
 */
#include "DbTestSupport.h"

#include "db/MyDbTransaction.h"
#include "util/MyException.h"

#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

TEST(MyDbSQLQuote, QuotesTextAndNull)
{
    struct Case {
        QString in;
        const char* out;
    };
    // A null QString becomes the bare word null, other text goes between single quotes with inner
    // quotes doubled. Backslash and line break pass unchanged, as SQLite has no backslash escapes.
    const Case cases[] = {{QString(), "null"},
                          {QStringLiteral(""), "''"},
                          {QStringLiteral("O'Neil"), "'O''Neil'"},
                          {QStringLiteral("a\\b\nc"), "'a\\b\nc'"}};
    for (const auto& c : cases)
        EXPECT_EQ(MyDbSQL::quote2(c.in), QString::fromUtf8(c.out)) << c.out;
}

TEST(MyDbSQLOpen, MissingFileWithoutCreateFails)
{
    QTemporaryDir dir;
    EXPECT_THROW(MyDictDbSQL(dir.path() + QStringLiteral("/missing.db"), false), MyException);
    // SQLite by itself can create a missing file on opening, so the failed attempt must also leave
    // nothing behind.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/missing.db")));
}

TEST(MyDbSQLOpen, CreateMakesFoldersAndAnEmptyDatabaseWithoutUpgrade)
{
    QTemporaryDir dir;
    // Neither a nor b exists yet, so the connection has to make both folders before SQLite can
    // create the file.
    const QString path = dir.path() + QStringLiteral("/a/b/new.db");
    MyDictDbSQL db(path, true);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(db.isClosed());
    EXPECT_FALSE(db.isTableExist(QStringLiteral("dbparameter")));
    db.close();
    EXPECT_TRUE(db.isClosed());
    // A closed connection refuses queries and does not open itself again.
    EXPECT_THROW(db.queryRows(QStringLiteral("SELECT 1")), MyException);
}

TEST(MyDbSQLOpen, FileThatIsNoDatabaseFails)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/junk.db");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    // SQLite checks the file header at the first access, not on opening. The constructor therefore
    // has to read from the file to fail here.
    EXPECT_THROW(MyDictDbSQL(path, false), MyException);
}

TEST(MyDbSQLOpen, ReopeningAnOwnDatabaseLeavesItsFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/MyNote.db");
    // An unreadable file gives an empty array, which is why the first result is checked for being
    // non-empty before it serves as the reference.
    const auto readFile = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        auto db = MyDbSQL::openOwnDb<MyDictDbSQL>(path, QStringLiteral("MyNote"));
        db->setItem(0, QStringLiteral("Note"), -1);
        // In WAL mode changes may still sit in a side file. Closing the last connection moves them
        // into the main file, so the bytes read next are complete.
        db->close();
    }
    const QByteArray before = readFile();
    ASSERT_FALSE(before.isEmpty());
    // Each start opens it: a start that only reads writes nothing (and waits for no disk flush).
    for (int start = 0; start < 2; ++start) {
        auto db = MyDbSQL::openOwnDb<MyDictDbSQL>(path, QStringLiteral("MyNote"));
        EXPECT_EQ(db->queryValue(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        EXPECT_EQ(db->queryValue(QStringLiteral("SELECT count(*) FROM item")).toInt(), 1);
        db->close();
        // Compared inside EXPECT_TRUE so that a failure does not print two whole database files.
        EXPECT_TRUE(readFile() == before) << "start " << start << " wrote to the file";
    }
}

TEST_F(UserDbTest, QueryWithoutRowsKeepsItsColumns)
{
    const auto table = db->query(QStringLiteral("SELECT id, name FROM item WHERE 0=1"));
    EXPECT_EQ(table->getRowCount(), 0);
    // Column names come from the statement, not from a first row, so callers can look them up in
    // an empty result.
    EXPECT_EQ(table->getColumnNumber(QStringLiteral("name")), 1);
}

TEST_F(UserDbTest, QueryTypesAndTrimmedNames)
{
    // The list gives one type code per column, the same codes that getColumnDSType returns: 1
    // integer, 3 text, 4 binary. The alias has spaces around it to show that names are trimmed.
    const auto table = db->query(QStringLiteral("SELECT 5 AS \" n \", 'x' AS t, NULL AS z, x'0102' AS b"), {1, 3, 3, 4});
    ASSERT_EQ(table->getRowCount(), 1);
    EXPECT_EQ(table->getColumnNumber(QStringLiteral("n")), 0);
    EXPECT_EQ(table->getIntegerValueAt2(0, 0), 5);
    EXPECT_EQ(table->getStringValueAt2(0, 1), QStringLiteral("x"));
    // NULL read as text stays a null string and does not turn into the word null.
    EXPECT_TRUE(table->getStringValueAt2(0, 2).isNull());
    EXPECT_EQ(table->getValueAt2(0, 3).toByteArray(), QByteArray("\x01\x02", 2));
}

TEST_F(UserDbTest, BoundValuesNeverBecomeSql)
{
    // Pasted into a quoted literal, this text would end it and drop the table. It serves as name
    // and as value, so both are shown to be bound.
    const QString hostile = QStringLiteral("x'); DROP TABLE item; --");
    db->setDbParameter(hostile, hostile);
    EXPECT_TRUE(db->isTableExist(QStringLiteral("item")));
    db->initCache();
    EXPECT_EQ(db->getDbParameter(hostile), hostile);
}

// ---------------------------------------------------------------- transactions

class TransactionTest : public UserDbTest {
protected:
    void TearDown() override { ASSERT_EQ(MyDbSQL::getOpenedTransactions(), start) << "a test left a transaction open"; }
    // Set when the fixture is built, before the test body runs. Each test gets a fresh fixture and
    // so its own starting value.
    int start = MyDbSQL::getOpenedTransactions();
};

TEST_F(TransactionTest, SecondBeginOnTheSameDatabaseFailsAndTracesTheCounter)
{
    db->beginTransaction();
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(db->beginTransaction(), MyException);
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("beginTransaction openedTransactions:1"));
    // The refused begin is not counted, and the first transaction stays open and can still be
    // committed.
    EXPECT_EQ(MyDbSQL::getOpenedTransactions(), start + 1);
    db->commitTransaction();
}

TEST_F(TransactionTest, TwoDatabasesHoldTransactionsAtOnce)
{
    MyDictDbSQL other(path("other.db"), true);
    db->beginTransaction();
    other.beginTransaction();
    // The counter is shared, but the limit of one transaction holds for each database separately.
    EXPECT_EQ(MyDbSQL::getOpenedTransactions(), start + 2);
    other.commitTransaction();
    db->commitTransaction();
}

TEST_F(TransactionTest, CommitWithoutTransactionFailsAndKeepsTheCounter)
{
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(db->commitTransaction(), MyException);
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("commitTransaction openedTransactions:0"));
    // A refused commit must not lower the counter, or it would fall below the number of
    // transactions really open.
    EXPECT_EQ(MyDbSQL::getOpenedTransactions(), start);
}

TEST_F(TransactionTest, FailingRollbackIsSwallowedAndLeavesTheCounter)
{
    db->beginTransaction();
    db->commitTransaction();
    db->beginTransaction();
    db->execSQL(QStringLiteral("COMMIT;")); // the transaction ends behind the counter's back
    // SQLite has no transaction left to roll back. The error is kept from the caller, and the
    // counter stays one too high.
    EXPECT_NO_THROW(db->rollbackTransaction());
    EXPECT_EQ(MyDbSQL::getOpenedTransactions(), start + 1);
    ::testing::internal::CaptureStdout();
    // The engine is free, so this begin works despite the counter. The trace shows the 1 left over
    // from before, and the commit below takes back only what this begin added.
    db->beginTransaction();
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("beginTransaction openedTransactions:1"));
    db->commitTransaction();
    // A begin by plain SQL is not counted, but the commit after it is, so the pair lowers the
    // counter by one, back to start. Without it TearDown would fail.
    db->execSQL(QStringLiteral("BEGIN;")); // bring the shared counter back for the other tests
    db->commitTransaction();
}

TEST_F(TransactionTest, GuardLeftByAnExceptionWritesNothing)
{
    db->setItem(0, QStringLiteral("kept"), -1);
    try {
        MyDbTransaction transaction(*db);
        db->setItem(0, QStringLiteral("lost"), -1);
        db->setItemContent(2, QStringLiteral("text"));
        // The throw destroys the guard before the handler runs, so the rollback is done by the
        // time the rows are checked.
        db->execSQL(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
        transaction.commit();
        // FAIL() records the failure and returns from the test without throwing, so the handler
        // below cannot hide it.
        FAIL() << "the statement should have failed";
    } catch (const MyException&) {
    }
    EXPECT_EQ(column(QStringLiteral("SELECT name FROM item ORDER BY id")), QStringList{QStringLiteral("kept")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM item_content")), QStringLiteral("0"));
}

TEST_F(TransactionTest, GuardCommits)
{
    {
        MyDbTransaction transaction(*db);
        db->setItem(0, QStringLiteral("a"), -1);
        transaction.commit();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM item")), QStringLiteral("1"));
}

TEST_F(TransactionTest, GuardWhoseBeginFailsLeavesTheOuterTransaction)
{
    MyDbTransaction outer(*db);
    db->setItem(0, QStringLiteral("a"), -1);
    // An object whose constructor throws is never destroyed, so the inner guard cannot roll back
    // the outer transaction, and the commit below still saves the item.
    EXPECT_THROW(MyDbTransaction inner(*db), MyException);
    outer.commit();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM item")), QStringLiteral("1"));
}

// -------------------------------------------------------------------- settings

TEST_F(UserDbTest, MissingSettingIsAskedOnceThenCached)
{
    // The null answer is cached as well, so a missing setting costs one query and not one per
    // read.
    EXPECT_TRUE(db->getDbParameter(QStringLiteral("X")).isNull());
    // Written behind the object's back: the cached answer stands.
    MyDictDbSQL other(path("MyNote.db"), false);
    other.setDbParameter(QStringLiteral("X"), QStringLiteral("1"));
    EXPECT_TRUE(db->getDbParameter(QStringLiteral("X")).isNull());
    // The default replaces the cached null for this call only.
    EXPECT_EQ(db->getProperty(QStringLiteral("X"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    // Writing through the same object renews its cached answer, unlike the write through the other
    // connection.
    db->setDbParameter(QStringLiteral("X"), QStringLiteral("2"));
    EXPECT_EQ(db->getDbParameter(QStringLiteral("X")), QStringLiteral("2"));
}

TEST_F(UserDbTest, SettingsWriteReadDelete)
{
    db->setDbParameter(QStringLiteral("Q"), QStringLiteral("it's"));
    EXPECT_EQ(db->getProperty(QStringLiteral("Q")), QStringLiteral("it's"));
    // Names are case-sensitive: q is a second setting and leaves Q alone.
    db->setDbParameter(QStringLiteral("q"), QStringLiteral("lower"));
    EXPECT_EQ(db->getProperty(QStringLiteral("Q")), QStringLiteral("it's"));
    EXPECT_EQ(db->getProperty(QStringLiteral("q")), QStringLiteral("lower"));
    // A null value keeps the row and stores NULL in it. Reading with a default then treats the
    // setting like a missing one.
    db->setDbParameter(QStringLiteral("Q"), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dbparameter WHERE name='Q' AND value IS NULL")),
              QStringLiteral("1"));
    EXPECT_EQ(db->getProperty(QStringLiteral("Q"), QStringLiteral("d")), QStringLiteral("d"));
    db->removeProperty(QStringLiteral("q"));
    EXPECT_TRUE(db->getDbParameter(QStringLiteral("q")).isNull());
}

TEST_F(UserDbTest, BoolAndDoubleSettings)
{
    struct Case {
        const char* stored;
        std::optional<bool> expected;
    };
    // Spaces around the word and its case do not matter. A stored word that is not recognised
    // counts as false, not as missing.
    const Case cases[] = {{" Yes ", true}, {"TRUE", true}, {"1", true}, {"no", false}, {"maybe", false}};
    for (const auto& c : cases) {
        db->setProperty(QStringLiteral("B"), QString::fromUtf8(c.stored));
        EXPECT_EQ(db->getBoolProperty(QStringLiteral("B")), c.expected) << c.stored;
    }
    // The default is text and goes through the same reading as a stored value. Without one, a
    // missing setting gives nullopt, so callers can tell it from false.
    EXPECT_EQ(db->getBoolProperty(QStringLiteral("NONE"), QStringLiteral("NO")), false);
    EXPECT_EQ(db->getBoolProperty(QStringLiteral("NONE")), std::nullopt);
    db->setProperty(QStringLiteral("D"), QStringLiteral("0.75"));
    EXPECT_DOUBLE_EQ(db->getDoubleProperty(QStringLiteral("D")), 0.75);
    db->setProperty(QStringLiteral("D"), QStringLiteral("word"));
    // Unreadable and missing numbers both give 0.0, so a caller cannot tell them from a stored
    // zero.
    EXPECT_DOUBLE_EQ(db->getDoubleProperty(QStringLiteral("D")), 0.0);
    EXPECT_DOUBLE_EQ(db->getDoubleProperty(QStringLiteral("ABSENT")), 0.0);
}

TEST_F(UserDbTest, AQueryRunAgainSeesWhatChangedMeanwhile)
{
    db->execSQL(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    const QString all = QStringLiteral("SELECT * FROM t ORDER BY a");
    const QString one = QStringLiteral("SELECT a FROM t WHERE a = ?");
    EXPECT_TRUE(column(all).isEmpty());
    db->execSQL(QStringLiteral("INSERT INTO t VALUES (1), (2)"));
    EXPECT_EQ(column(all), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(db->queryRows(one, {2}).rows.size(), 1);
    // No value of the last run stays bound.
    EXPECT_THROW(db->queryRows(one), MyException);
    EXPECT_EQ(db->queryRows(one, {1}).rows.size(), 1);

    // A column added through another connection shows in the same query, in its names and rows.
    {
        MyDictDbSQL other(path("MyNote.db"), false);
        other.execSQL(QStringLiteral("ALTER TABLE t ADD COLUMN b TEXT DEFAULT 'x'"));
    }
    const MyResultSet widened = db->queryRows(all);
    EXPECT_EQ(widened.columnNames, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_EQ(widened.rows.size(), 2);
    EXPECT_EQ(widened.rows[0].size(), 2);
    // A kept query does not hold the table.
    db->execSQL(QStringLiteral("DROP TABLE t"));
    // The kept query now names a table that is gone. It has to fail now, yet work again once the
    // table is back.
    EXPECT_THROW(db->queryRows(all), MyException);
    db->execSQL(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    db->execSQL(QStringLiteral("INSERT INTO t VALUES (7)"));
    EXPECT_EQ(column(all), QStringList({QStringLiteral("7")}));
    // The same through this connection: the kept query takes the new column.
    db->execSQL(QStringLiteral("ALTER TABLE t ADD COLUMN c INTEGER DEFAULT 5"));
    const MyResultSet added = db->queryRows(all);
    EXPECT_EQ(added.columnNames, QStringList({QStringLiteral("a"), QStringLiteral("c")}));
    ASSERT_EQ(added.rows.size(), 1);
    // The row with 7 was there before the column, so its 5 comes from the column default.
    EXPECT_EQ(added.rows[0].value(1).toInt(), 5);
    // Inside a transaction it sees the transaction's rows, and after the rollback no longer.
    db->beginTransaction();
    db->execSQL(QStringLiteral("INSERT INTO t (a) VALUES (8)"));
    EXPECT_EQ(column(all), QStringList({QStringLiteral("7"), QStringLiteral("8")}));
    db->rollbackTransaction();
    EXPECT_EQ(column(all), QStringList({QStringLiteral("7")}));

    // More queries than are kept, then the first one again.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1").arg(i)), QString::number(i));
    // The 40 different texts have pushed this query out, so it is prepared anew and must give the
    // same row.
    EXPECT_EQ(column(all), QStringList({QStringLiteral("7")}));
}
