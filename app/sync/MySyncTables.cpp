/*
 * Registers the tables of four user databases under prefixed short names and runs row maintenance
 * across them. The constructor fills syncTableV, and the operations reach the data through an
 * entry's own db handle, so entries of one database share it and its cache. Rows are changed
 * behind that cache, so each operation calls initCache() once its statements have run. Two stored
 * properties tie this to the sync run: a flag that holds back a repeated orphan repair, and
 * DEV_UP_ID, which wiping the local data resets.
 */
#include "sync/MySyncTables.h"

#include "db/MyDbSQL.h"
#include "db/MyDbSQLTable.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "dict/MyDictPanelUtil.h"
#include "highlight/MyHighlight.h"
#include "prgutil/AppUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "util/MyUtil.h"

namespace {

qint64 toInt(const QVariant& value) { return value.isValid() ? value.toLongLong() : 0; }

// Reads the whole first column into a list before returning, so callers can delete from the same
// table while they walk the result.
QList<qint64> ids(MyDbSQL& db, const QString& sql)
{
    QList<qint64> out;
    for (const QVariantList& row : db.queryRows(sql).rows)
        out << toInt(row.value(0));
    return out;
}

} // namespace

MySyncTables::MySyncTables()
{
    addMyNote();
    addMyCommentary();
    addMyBookmark();
    addMyHighlight();
}

// The short name is prefix plus code, so NOTE_ and IC give NOTE_IC. The prefix keeps the item
// tables of the four databases apart, and fixItemInconsistency() looks for two of these exact
// names.
void MySyncTables::add(const std::shared_ptr<MyDictDbSQL>& db, const QString& prefix, const QString& code,
                       const MyDbSQLTable& definition, bool ownId)
{
    auto table = std::make_shared<MySyncTable>(db, prefix + code, definition);
    table->hasOwnId = ownId;
    syncTableV.add(table);
}

void MySyncTables::addMyNote()
{
    const auto db = AppUtil::getNoteDb();
    const QString p = QStringLiteral("NOTE_");
    add(db, p, QStringLiteral("I"), MyDbSQL::getItemTable());
    add(db, p, QStringLiteral("F"), MyDbSQL::getFileTable());
    // Content rows are keyed by the id of their item, so they have no id of their own to renumber.
    add(db, p, QStringLiteral("IC"), MyDbSQL::getItemContentTable(), false);
    add(db, p, QStringLiteral("IP"), MyDbSQL::getItemPropertyTypeTable());
    add(db, p, QStringLiteral("P"), MyDbSQL::getPropertyTypeTable());
}

void MySyncTables::addMyCommentary()
{
    const auto db = AppUtil::getCommentaryDb();
    const QString p = QStringLiteral("CMT_");
    add(db, p, QStringLiteral("C"), MyDbSQL::getCommentaryTable(), false);
    add(db, p, QStringLiteral("I"), MyDbSQL::getItemTable());
    add(db, p, QStringLiteral("F"), MyDbSQL::getFileTable());
    add(db, p, QStringLiteral("IC"), MyDbSQL::getItemContentTable(), false);
    add(db, p, QStringLiteral("IP"), MyDbSQL::getItemPropertyTypeTable());
    add(db, p, QStringLiteral("P"), MyDbSQL::getPropertyTypeTable());
}

void MySyncTables::addMyBookmark()
{
    const auto db = MyHighlight::getBookmarkDb();
    const QString p = QStringLiteral("BM_");
    add(db, p, QStringLiteral("I"), MyDbSQL::getItemTable());
    add(db, p, QStringLiteral("IV"), MyDbSQL::getItemVerseTable());
    add(db, p, QStringLiteral("IP"), MyDbSQL::getItemPropertyTypeTable());
    add(db, p, QStringLiteral("P"), MyDbSQL::getPropertyTypeTable());
}

void MySyncTables::addMyHighlight()
{
    const auto db = MyHighlight::getHighlightDb();
    const QString p = QStringLiteral("HL_");
    add(db, p, QStringLiteral("I"), MyDbSQL::getItemTable());
    add(db, p, QStringLiteral("IH"), MyDbSQL::getItemHighlightTable());
    add(db, p, QStringLiteral("M"), MyDbSQL::getModuleTable());
}

// Changes the row's key first, then whatever names it, chosen by table name; a table outside the
// four branches needs only the first step. Without a database or a unique column it returns false
// before touching anything.
bool MySyncTables::renumberTableID(const MySyncTable& table, qint64 oldId, qint64 newId)
{
    if (!table.db || table.uniqueColumnV.isEmpty())
        return false;
    MyDictDbSQL& db = *table.db;
    const QString column = table.uniqueColumnV.first();
    try {
        MyDbTransaction transaction(db);
        db.moveRowId(table.tableName, column, oldId, newId);
        // Setting mod_up_id to 0 along with the new id makes the referring row count as changed
        // here, see MySync::hasChangesHere(). The names are fixed texts from the calls below; the
        // ids are bound.
        const auto move = [&](const char* referring, const char* referringColumn) {
            const QString c = QLatin1String(referringColumn);
            db.execSQL(QStringLiteral("UPDATE ") + QLatin1String(referring) + QStringLiteral(" SET ") + c +
                           QStringLiteral(" = ?, mod_up_id = 0 WHERE ") + c + QStringLiteral(" = ?"),
                       {newId, oldId});
        };
        const QString& name = table.tableName;
        if (name == QLatin1String("item")) {
            for (const char* referring : {"commentary", "item_content", "item_highlight", "item_property", "item_verse"})
                move(referring, "item_id");
        } else if (name == QLatin1String("module")) {
            move("item_highlight", "module_id");
            move("item_verse", "module_id");
        } else if (name == QLatin1String("property")) {
            move("item_property", "property_id");
        } else if (name == QLatin1String("file")) {
            const QString oldRef = QStringLiteral("\"myfile://%1\"").arg(oldId);
            const QString newRef = QStringLiteral("\"myfile://%1\"").arg(newId);
            const MyResultSet rows = db.queryRows(QStringLiteral("SELECT item_id, data FROM item_content WHERE data LIKE ?"),
                                                  {QLatin1Char('%') + oldRef + QLatin1Char('%')});
            for (const QVariantList& row : rows.rows) {
                QString data = row.value(1).toString();
                db.setItemContent(static_cast<int>(toInt(row.value(0))), data.replace(oldRef, newRef));
            }
        }
        transaction.commit();
    } catch (...) {
        // The caller shows the sync error; the cause goes to the log.
        MyUtil::errorLog2(QStringLiteral("Sync"), MyUtil::getExceptionMessage(std::current_exception()), nullptr);
        // The cache is rebuilt after a failure too, as it could still hold ids from the undone
        // statements.
        db.initCache();
        return false;
    }
    db.initCache();
    // The last-used list names notes by id; it must keep pointing at this one.
    if (table.tableName == QLatin1String("item"))
        MyUtil::runGuarded([&] { MyDictPanelUtil::moveLastUsedDictEntry(db.getDictModuleCode(), oldId, newId); });
    return true;
}

// The flag is set only at the end, so a throw leaves it unset and the next call starts over; rows
// already removed no longer match the queries. MySync::uploadRows() puts it back to N when a batch
// fails.
void MySyncTables::fixItemInconsistency()
{
    auto sys = AppUtil::getSysDataDb();
    if (sys->getProperty(QStringLiteral("SYNC_WAS_FIXITEMINCONSISTENCY2"), QStringLiteral("N")) == QLatin1String("Y"))
        return;
    // A kind with this many orphans is more likely a damaged database than
    // leftovers; it is left for the user to look at.
    constexpr int kMaxOrphans = 10;
    for (const auto& table : syncTableV) {
        // One entry per database is enough to reach it, so the content tables stand for the note
        // and commentary databases.
        if (table->shortTableName != QLatin1String("NOTE_IC") && table->shortTableName != QLatin1String("CMT_IC"))
            continue;
        MyDictDbSQL& db = *table->db;
        const QList<qint64> contents =
            ids(db, QStringLiteral("SELECT item_id FROM item_content WHERE item_id NOT IN (SELECT id FROM item)"));
        // Each kind is judged alone: 9 orphans are deleted, 10 are left.
        if (contents.size() < kMaxOrphans)
            for (qint64 id : contents)
                db.deleteItemContent(static_cast<int>(id), true);
        const auto deleteRecorded = [&db](const QString& name, const QString& column, const QList<qint64>& orphans) {
            if (orphans.size() >= kMaxOrphans)
                return;
            for (qint64 id : orphans) {
                // The deletion record is copied from the row itself, so this has to run before the
                // DELETE. A row with mod_dev_id 0 is removed without a record.
                db.execSQL(QStringLiteral("INSERT OR REPLACE INTO sync_deleted (table_name, table_unique_code) SELECT ?, ") +
                               column + QStringLiteral(" FROM ") + name + QStringLiteral(" WHERE ") + column +
                               QStringLiteral(" = ? and mod_dev_id <> 0"),
                           {name, id});
                db.execSQL(QStringLiteral("DELETE FROM ") + name + QStringLiteral(" WHERE ") + column + QStringLiteral(" = ?"),
                           {id});
            }
        };
        deleteRecorded(QStringLiteral("item_property"), QStringLiteral("id"),
                       ids(db, QStringLiteral("SELECT id FROM item_property WHERE item_id NOT IN (SELECT id FROM item)")));
        if (table->shortTableName == QLatin1String("CMT_IC"))
            deleteRecorded(QStringLiteral("commentary"), QStringLiteral("item_id"),
                           ids(db, QStringLiteral("SELECT item_id FROM commentary WHERE item_id NOT IN (SELECT id FROM item)")));
        db.initCache();
    }
    sys->setProperty(QStringLiteral("SYNC_WAS_FIXITEMINCONSISTENCY2"), QStringLiteral("Y"));
}

void MySyncTables::deleteLocalData()
{
    for (const auto& table : syncTableV) {
        table->db->execSQL(QStringLiteral("DELETE FROM ") + table->tableName);
        table->db->execSQL(QStringLiteral("DELETE FROM sync_deleted"));
        table->db->initCache();
    }
    auto sys = AppUtil::getSysDataDb();
    bool ok = false;
    const qint64 devUpId = sys->getProperty(QStringLiteral("DEV_UP_ID"), QStringLiteral("0")).toLongLong(&ok);
    // Only a positive number is reset; 0, a negative value or unreadable text stays as it is.
    if (ok && devUpId > 0)
        sys->setProperty(QStringLiteral("DEV_UP_ID"), QStringLiteral("0"));
    // A failed refresh is shown as a message instead of thrown, so it does not pass for a failed
    // deletion.
    MyUtil::post([] {
        try {
            AppUIUtil::refreshPanels();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}
