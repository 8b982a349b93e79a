/*
 * Compares the SQL texts and column answers of the table definitions with fixed expectations, then
 * checks what opening an existing database file does to its tables. The upgrade tests first
 * prepare a file, through plain SQL or createDb, with a connection made with true, which leaves
 * the schema alone. That connection has to be closed before a second one, made with false, runs
 * the upgrade inside its constructor. The outcome is then read back from the engine itself, as
 * column layouts, single values and sqlite_master counts.
 */
#include "DbTestSupport.h"

#include "util/MyException.h"

TEST(MyDbSQLTable, StatementTexts)
{
    EXPECT_EQ(MyDbSQL::getDbparameterTable().getCreateTable(),
              QStringLiteral("CREATE TABLE dbparameter (\n        name VARCHAR NOT NULL,\n        value VARCHAR)\n"));
    // Index positions count from 0 while the generated names count from 1, so index 0 is
    // IX_sync_deleted_1.
    EXPECT_EQ(MyDbSQL::getSyncDeletedTable().getCreateIndex(0),
              QStringLiteral("CREATE UNIQUE INDEX IX_sync_deleted_1 ON sync_deleted( table_name,  table_unique_code)"));
    EXPECT_EQ(MyDbSQL::getItemTable().getDropTable(), QStringLiteral("DROP TABLE item \n"));
    EXPECT_EQ(MyDbSQL::getModuleTable().getCreateTable(),
              QStringLiteral("CREATE TABLE module (\n        id INTEGER NOT NULL,\n        module_type TEXT,\n"
                             "        mod_up_id INTEGER NOT NULL default 0,\n"
                             "        mod_dev_id INTEGER NOT NULL default 0)\n"));
}

TEST(MyDbSQLTable, ColumnTypesAndUniqueColumns)
{
    const MyDbSQLTable item = MyDbSQL::getItemTable();
    // Both columns are INTEGER in the item table, yet they give 5 and 1, so the code does not
    // follow from the declared type alone.
    EXPECT_EQ(item.getColumnDSType(item.findColumn(QStringLiteral("mod_up_id"))), 5);
    EXPECT_EQ(item.getColumnDSType(item.findColumn(QStringLiteral("mod_dev_id"))), 1);
    EXPECT_EQ(item.getColumnDSType(item.findColumn(QStringLiteral("name"))), 3);
    const MyDbSQLTable file = MyDbSQL::getFileTable();
    EXPECT_EQ(file.getColumnDSType(file.findColumn(QStringLiteral("content"))), 4);
    MyDbSQLTable real(QStringLiteral("r"));
    // The lower-case type is on purpose: type names match in any case. DATE shares code 3 with the
    // text column name above.
    real.addDef(QStringLiteral("x"), QStringLiteral("real"));
    real.addDef(QStringLiteral("y"), QStringLiteral("DATE"));
    EXPECT_EQ(real.getColumnDSType(0), 2);
    EXPECT_EQ(real.getColumnDSType(1), 3);

    const MyDbSQLTable deleted = MyDbSQL::getSyncDeletedTable();
    // The column is table_name in the index, so the lookup ignores case.
    EXPECT_TRUE(deleted.isColumnPartOfUniqueIndex(QStringLiteral("TABLE_NAME")));
    EXPECT_FALSE(item.isColumnPartOfUniqueIndex(QStringLiteral("order_num")));
    // A null name is answered with false and is no error.
    EXPECT_FALSE(item.isColumnPartOfUniqueIndex(QString()));

    MyDbSQLTable old(QStringLiteral("item"));
    old.addDef(QStringLiteral("NAME"), QStringLiteral("TEXT"));
    old.addDef(QStringLiteral("id"), QStringLiteral("INTEGER"));
    old.addDef(QStringLiteral("gone"), QStringLiteral("TEXT"));
    // Only columns found in both tables are listed, matched without regard to case, in the order
    // and spelling of the table asked. Here NAME, id, gone against item gives "id, name": gone has
    // no counterpart and drops out.
    EXPECT_EQ(item.getColumnNames(old), QStringLiteral("id, name"));
    EXPECT_EQ(MyDbSQL::getFileTable().getColumnNames(MyDbSQLTable(QStringLiteral("x"))), QStringLiteral(""));
}

// ------------------------------------------------------------------ upgrades

/// Writes a database file with raw SQL, as an older program left it.
class UpgradeTest : public ::testing::Test {
protected:
    QString path() const { return dir.path() + QStringLiteral("/old.db"); }
    void write(const QString& sql)
    {
        // The connection lives only as long as this call, so the file is closed before the test
        // opens it for the upgrade.
        MyDbSQLRaw raw(path());
        // One call takes several statements separated by semicolons.
        raw.execSQL(sql);
    }
    /// Columns of a table as "name type constraint default".
    QStringList layout(MyDbSQL& db, const char* table)
    {
        MyDbSQLTable t(QString::fromLatin1(table));
        // The columns come from the database file, not from the program's own definitions, so the
        // result shows what an upgrade really left.
        t.fillTableNameFromDb(db);
        QStringList out;
        // An absent default shows as "-". An empty constraint leaves two spaces in a row, which
        // simplified() folds: "name TEXT  -" becomes "name TEXT -".
        for (const auto& c : t.getColumns())
            out << (c.name + QLatin1Char(' ') + c.type + QLatin1Char(' ') + c.constraint + QLatin1Char(' ') +
                    (c.defaultValue.isNull() ? QStringLiteral("-") : c.defaultValue))
                       .simplified();
        return out;
    }
    QString value(MyDbSQL& db, const QString& sql)
    {
        const QVariant v = db.queryValue(sql);
        return v.isValid() ? v.toString() : QStringLiteral("null");
    }

    /// A connection that leaves the file as it is (no schema of its own).
    struct MyDbSQLRaw : MyDictDbSQL {
        // With true the base class runs no upgrade, even on a file that exists already. That lets
        // a test look at an old file without changing it.
        explicit MyDbSQLRaw(const QString& p) : MyDictDbSQL(p, true) {}
    };

    // Destroyed after the locals of the test body, so connections opened there are gone before the
    // folder is removed.
    QTemporaryDir dir;
};

TEST_F(UpgradeTest, OldTablesAreRebuiltKeepingTheirRows)
{
    // The old file holds one case for each repair: a NULL name where NOT NULL is now required, a
    // NULL mod_up_id, no mod_dev_id column, and a Temp_item0 table in the way of the rebuild.
    write(QStringLiteral("CREATE TABLE dbparameter (name VARCHAR, value VARCHAR);"
                         "INSERT INTO dbparameter VALUES ('STRU_VERSION','1.1');"
                         "INSERT INTO dbparameter VALUES (NULL,'orphan');"
                         "CREATE TABLE item (id INTEGER NOT NULL, name TEXT, order_num INTEGER, modify_date varchar,"
                         " mod_up_id INTEGER);"
                         "INSERT INTO item VALUES (1,'It''s',0,'2020-01-01 10:00:00',NULL);"
                         "CREATE TABLE Temp_item0 (junk TEXT);"));
    MyDictDbSQL db(path(), false);
    EXPECT_EQ(db.getStruVersion(), QStringLiteral("1.2"));
    EXPECT_EQ(layout(db, "item"), (QStringList{"id INTEGER NOT NULL -", "name TEXT -", "order_num INTEGER -",
                                               "modify_date VARCHAR -", "mod_up_id INTEGER NOT NULL 0",
                                               "mod_dev_id INTEGER NOT NULL 0"}));
    // In SQL, joining text with NULL gives NULL, so this one value also proves that neither number
    // stayed NULL: the old NULL became 0 and the new column took its default 0.
    EXPECT_EQ(value(db, QStringLiteral("SELECT name || '|' || mod_up_id || '|' || mod_dev_id FROM item")),
              QStringLiteral("It's|0|0"));
    // A text column that became NOT NULL without a default gets "".
    EXPECT_EQ(value(db, QStringLiteral("SELECT count(*) FROM dbparameter WHERE name = ''")), QStringLiteral("1"));
    EXPECT_FALSE(db.isTableExist(QStringLiteral("Temp_item0")));
    EXPECT_TRUE(db.isTableExist(QStringLiteral("sync_deleted")));
    // The old table had no index, so all three were made by the rebuild.
    EXPECT_EQ(value(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND tbl_name='item'")),
              QStringLiteral("3"));
}

TEST_F(UpgradeTest, NewerVersionIsTreatedLikeAnOlderOne)
{
    {
        MyDictDbSQL db(path(), true);
        db.createDb(QStringLiteral("U"), QStringLiteral("U"));
        db.execSQL(QStringLiteral("ALTER TABLE module ADD COLUMN extra TEXT"));
        db.setDbParameter(QStringLiteral("STRU_VERSION"), QStringLiteral("1.3"));
    }
    // Any version other than the current one starts the comparison. From 1.3 the file goes back to
    // 1.2, and the extra column is lost with the rebuild.
    MyDictDbSQL db(path(), false);
    EXPECT_EQ(db.getStruVersion(), QStringLiteral("1.2"));
    EXPECT_EQ(layout(db, "module").size(), 4);
}

TEST_F(UpgradeTest, CurrentFileIsLeftAlone)
{
    {
        MyDictDbSQL db(path(), true);
        db.createDb(QStringLiteral("U"), QStringLiteral("U"));
        db.execSQL(QStringLiteral("ALTER TABLE module ADD COLUMN extra TEXT"));
    }
    MyDictDbSQL db(path(), false);
    // Four defined columns plus extra: with a current version the differing layout is not touched.
    EXPECT_EQ(layout(db, "module").size(), 5);
}

TEST_F(UpgradeTest, DifferentIndexesAloneChangeNothing)
{
    {
        MyDictDbSQL db(path(), true);
        db.createDb(QStringLiteral("U"), QStringLiteral("U"));
        db.execSQL(QStringLiteral("DROP INDEX IX_item_2"));
        db.setDbParameter(QStringLiteral("STRU_VERSION"), QStringLiteral("1.0"));
    }
    MyDictDbSQL db(path(), false);
    EXPECT_EQ(db.getStruVersion(), QStringLiteral("1.2"));
    // Only columns decide whether a table is rebuilt. The version moves from 1.0 to 1.2, but the
    // dropped index does not come back.
    EXPECT_EQ(value(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='IX_item_2'")), QStringLiteral("0"));
    EXPECT_TRUE(db.getUpdateTableRuns(MyDbSQL::getItemTable()).isEmpty());
}

TEST_F(UpgradeTest, RebuildStatements)
{
    write(QStringLiteral("CREATE TABLE module (id INTEGER NOT NULL, module_type TEXT, mod_up_id INTEGER);"
                         "CREATE TABLE Temp_module0 (x TEXT);"));
    MyDbSQLRaw db(path());
    const QStringList runs = db.getUpdateTableRuns(MyDbSQL::getModuleTable());
    // The order matters. The leftover table goes first or the create would fail, and NULLs are
    // replaced before the copy because the new column refuses them. mod_dev_id is missing from the
    // copy and takes its default. The old table must be gone before the rename can use its name,
    // and the indexes follow on the final table.
    EXPECT_EQ(runs, (QStringList{
                        QStringLiteral("DROP TABLE Temp_module0 \n"),
                        MyDbSQL::getModuleTable().getCreateTable(QStringLiteral("Temp_module0")),
                        QStringLiteral("UPDATE module SET mod_up_id = 0 WHERE mod_up_id IS NULL"),
                        QStringLiteral("INSERT INTO Temp_module0(id, module_type, mod_up_id)  SELECT id, module_type, "
                                       "mod_up_id FROM module"),
                        QStringLiteral("DROP TABLE module \n"),
                        QStringLiteral("ALTER TABLE Temp_module0 RENAME TO module"),
                        QStringLiteral("CREATE UNIQUE INDEX IX_highlight_module_1 ON module( id)"),
                        QStringLiteral("CREATE INDEX IX_highlight_module_2 ON module( mod_up_id)"),
                    }));
}

TEST_F(UpgradeTest, FailedUpgradeLeavesTheFileAsItWasAndFailsTheOpening)
{
    // The new id column is NOT NULL without a default, and unlike a text column it gets no
    // substitute, so the row with the NULL id makes the upgrade fail.
    write(QStringLiteral("CREATE TABLE dbparameter (name VARCHAR NOT NULL, value VARCHAR);"
                         "INSERT INTO dbparameter VALUES ('STRU_VERSION','1.1');"
                         "CREATE TABLE item (id INTEGER, name TEXT);"
                         "INSERT INTO item VALUES (NULL,'no id');"));
    EXPECT_THROW(MyDictDbSQL(path(), false), MyException);
    // Opening with false would run the failing upgrade again, so the check needs the raw
    // connection.
    MyDbSQLRaw raw(path());
    EXPECT_EQ(value(raw, QStringLiteral("SELECT value FROM dbparameter WHERE name='STRU_VERSION'")), QStringLiteral("1.1"));
    EXPECT_EQ(layout(raw, "item"), (QStringList{"id INTEGER -", "name TEXT -"}));
    EXPECT_FALSE(raw.isTableExist(QStringLiteral("Temp_item0")));
    EXPECT_FALSE(raw.isTableExist(QStringLiteral("file")));
}

namespace {
/// A database whose table list holds a statement the engine refuses.
class BrokenSchemaDb : public MyDictDbSQL {
public:
    explicit BrokenSchemaDb(const QString& path) : MyDictDbSQL(path, true) {}
    // The base constructor would not reach this override, since virtual calls there stay in the
    // base class. createDb runs on the finished object and does see the extra table.
    QList<MyDbSQLTable> getTableDefs() override
    {
        QList<MyDbSQLTable> defs = MyDictDbSQL::getTableDefs();
        MyDbSQLTable bad(QStringLiteral("bad"));
        bad.addDef(QStringLiteral("x"), QStringLiteral("INTEGER"), QStringLiteral("NOT NULL"));
        // The table itself is valid. SQLite refuses the index, because its column does not exist.
        bad.addIndex(QStringLiteral("INDEX"), QStringLiteral("IX_bad"), {QStringLiteral("no_such_column")});
        defs << bad;
        return defs;
    }
};
} // namespace

TEST_F(UpgradeTest, FailedCreateLeavesNoTables)
{
    BrokenSchemaDb db(path());
    EXPECT_THROW(db.createDb(QStringLiteral("X"), QStringLiteral("X")), MyException);
    // sqlite_master lists tables and indexes alike, so 0 means that the regular tables were undone
    // together with the bad one.
    EXPECT_EQ(value(db, QStringLiteral("SELECT count(*) FROM sqlite_master")), QStringLiteral("0"));
}
