/*
 * Leaves half-made databases in a folder of their own, opens them through the program and expects
 * the schema and settings of a database made without interruption. For each entry of kOwnDbs the
 * test takes a Snapshot in the fresh folder, then builds three kinds of leftover with plain SQLite
 * calls and file copies. The documents folder in services decides where the program looks, so it
 * is set, and initPaths called, before a database is opened.
 */
#include "DbTestSupport.h"
#include "OwnDbs.h"

#include "db/MySysDataDbSQL.h"
#include "highlight/MyHighlight.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "support/FakeNativeServices.h"
#include "util/MyUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <functional>

namespace {

/// What a reader of the file sees: its schema and its settings.
struct Snapshot {
    // Rows of other tables are left out, so a user's row in item does not count as a difference.
    QStringList schema;
    QStringList settings;
    bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* os)
{
    *os << "schema:\n  " << s.schema.join(QStringLiteral("\n  ")).toStdString() << "\nsettings:\n  "
        << s.settings.join(QStringLiteral("\n  ")).toStdString();
}

QStringList column(MyDbSQL& db, const char* sql)
{
    QStringList out;
    for (const QVariantList& row : db.queryRows(QString::fromLatin1(sql)).rows)
        out << row.value(0).toString();
    return out;
}

Snapshot snapshot(MyDbSQL& db)
{
    // Sorting by name makes the order of creation irrelevant. Text joined to NULL is NULL in
    // SQLite, so without ifnull an automatic index, which has no sql, would lose its name too.
    return {column(db, "SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_master ORDER BY name"),
            column(db, "SELECT name || '=' || ifnull(value, 'null') FROM dbparameter ORDER BY name")};
}

/// Runs statements on a plain connection, apart from the program's objects.
void rawExec(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class InterruptedCreationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MyUtil::setErrorLogName(services.documents.filePath(QStringLiteral("errorlog.txt")));
        useFolder(fresh);
    }
    void TearDown() override { releaseAll(); }

    /// Makes folder the documents folder of the program.
    void useFolder(const QTemporaryDir& folder)
    {
        // Databases of the old folder are released before the paths move. The config path is asked
        // for after initPaths has seen the new folder.
        releaseAll();
        services.standardFolders.documents = folder.path();
        MyDbUtil::initPaths();
        QDir().mkpath(MyDbUtil::getConfigPath());
    }
    QString configFile(const char* file) const { return MyDbUtil::getConfigPath() + QLatin1String(file); }

    FakeNativeServices services;
    QTemporaryDir fresh;
    QTemporaryDir left;
};

/// Copies a creation caught in its transaction: the file with the pages
/// written so far and the journal that undoes them.
void leaveCutOffCreation(const QString& stage, const QString& target, const QList<MyDbSQLTable>& defs)
{
    // Nothing here commits. File and journal are copied while the transaction is open, since
    // closing the connection rolls it back and removes the journal. No process holds a lock on the
    // copy, so SQLite takes its journal for that of a crashed write and rolls the file back, here
    // to an empty one.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(stage).constData(), &db), SQLITE_OK);
    // A small page cache makes the engine write pages into the file before the commit.
    QString sql = QStringLiteral("PRAGMA cache_size = 1; BEGIN EXCLUSIVE;");
    for (const MyDbSQLTable& def : defs) {
        sql += def.getCreateTable() + QLatin1Char(';');
        for (int i = 0; i < def.getIndexCount(); ++i)
            sql += def.getCreateIndex(i) + QLatin1Char(';');
    }
    ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_GT(QFileInfo(stage).size(), 0) << "no page reached the file before the commit";
    ASSERT_TRUE(QFile::copy(stage, target));
    ASSERT_TRUE(QFile::copy(stage + QStringLiteral("-journal"), target + QStringLiteral("-journal")));
    sqlite3_close(db);
}

} // namespace

TEST_F(InterruptedCreationTest, CutOffCreationIsFinishedAndReadsLikeAFreshOne)
{
    enum class Left { CutOffTransaction, EmptyDatabase, TablesWithoutSettings };
    const struct {
        Left left;
        const char* what;
    } cases[] = {{Left::CutOffTransaction, "killed inside the creating transaction"},
                 {Left::EmptyDatabase, "an empty database"},
                 {Left::TablesWithoutSettings, "tables without the settings, with a row of the user"}};

    for (const OwnDb& own : kOwnDbs) {
        // The rounds of the previous database moved the documents folder, so it goes back to fresh
        // here.
        useFolder(fresh);
        const Snapshot expected = snapshot(*own.open());
        const QList<MyDbSQLTable> defs = own.open()->getTableDefs();
        releaseAll();
        const QString freshFile = configFile(own.file);

        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(own.file) + ": " + c.what);
            QTemporaryDir folder;
            services.standardFolders.documents = folder.path();
            MyDbUtil::initPaths();
            QDir().mkpath(MyDbUtil::getConfigPath());
            const QString file = configFile(own.file);
            switch (c.left) {
            case Left::CutOffTransaction:
                leaveCutOffCreation(folder.filePath(QStringLiteral("stage.db")), file, defs);
                break;
            case Left::EmptyDatabase:
                // Dropping the table leaves a valid header without tables; a file never written to
                // would have 0 bytes.
                rawExec(file, QStringLiteral("CREATE TABLE t (a); DROP TABLE t;"));
                break;
            case Left::TablesWithoutSettings:
                // What an earlier version left: the upgrade made the tables and only STRU_VERSION.
                ASSERT_TRUE(QFile::copy(freshFile, file));
                rawExec(file, QStringLiteral("DELETE FROM dbparameter WHERE name <> 'STRU_VERSION';"
                                             "INSERT INTO item (id, name, order_num) VALUES (1, 'kept', 0);"));
                break;
            }
            // A failed assertion in a helper returns from the helper only. A file it left missing
            // or empty has size 0 and ends the test here.
            ASSERT_GT(QFileInfo(file).size(), 0);

            auto db = own.open();
            EXPECT_EQ(snapshot(*db), expected);
            if (c.left == Left::TablesWithoutSettings) {
                EXPECT_EQ(db->queryValue(QStringLiteral("SELECT name FROM item WHERE id = 1")).toString(),
                          QStringLiteral("kept"));
            }
            // The cast gives null for a database of another type, which then skips these two
            // checks.
            if (auto* dict = dynamic_cast<MyDictDbSQL*>(db.get())) {
                EXPECT_EQ(dict->getDictModuleCode(), QLatin1String(own.name));
                EXPECT_EQ(dict->isCommentary(), own.commentary);
            }
            // The test's own handle goes before releaseAll, so that the next open starts without
            // it.
            db.reset();
            releaseAll();
            EXPECT_EQ(snapshot(*own.open()), expected) << "the finished file must stay as it is";
            releaseAll();
        }
    }
}
