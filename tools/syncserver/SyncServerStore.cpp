#include "SyncServerStore.h"

#include <sqlite3.h>

#include <stdexcept>

namespace {

void check(sqlite3* db, int rc, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

} // namespace

SyncServerStore::SyncServerStore(const QString& path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.toStdString());
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    for (const char* sql : {
             "CREATE TABLE IF NOT EXISTS account (id INTEGER PRIMARY KEY, email TEXT NOT NULL UNIQUE COLLATE NOCASE,"
             " fullname TEXT, pw_hash TEXT, email_random TEXT)",
             "CREATE TABLE IF NOT EXISTS token (account_id INTEGER NOT NULL, token_hash TEXT NOT NULL,"
             " UNIQUE(account_id, token_hash))",
             "CREATE TABLE IF NOT EXISTS device (id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL, host TEXT)",
             "CREATE TABLE IF NOT EXISTS run (up_id INTEGER PRIMARY KEY, random TEXT NOT NULL, account_id INTEGER NOT NULL,"
             " device_id INTEGER NOT NULL, position INTEGER NOT NULL, cursor INTEGER NOT NULL)",
             "CREATE TABLE IF NOT EXISTS row (account_id INTEGER NOT NULL, short_table TEXT NOT NULL, unique_code TEXT NOT NULL,"
             " deleted INTEGER NOT NULL DEFAULT 0, form TEXT NOT NULL, seq INTEGER NOT NULL, run_up_id INTEGER NOT NULL,"
             " PRIMARY KEY(account_id, short_table, unique_code))",
             "CREATE INDEX IF NOT EXISTS row_seq ON row(account_id, seq)",
             "CREATE TABLE IF NOT EXISTS id_counter (short_table TEXT PRIMARY KEY, next_id INTEGER NOT NULL)",
             "CREATE TABLE IF NOT EXISTS sequence (id INTEGER PRIMARY KEY CHECK (id = 1), value INTEGER NOT NULL)",
             "INSERT OR IGNORE INTO sequence (id, value) VALUES (1, 0)",
             "CREATE TABLE IF NOT EXISTS outbox (id INTEGER PRIMARY KEY, email TEXT NOT NULL, created TEXT NOT NULL, text TEXT NOT NULL)"})
        exec(QString::fromLatin1(sql));
}

SyncServerStore::~SyncServerStore() { sqlite3_close(m_db); }

QList<SyncServerStore::Row> SyncServerStore::rows(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    check(m_db, sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr), "prepare");
    struct Finalize {
        sqlite3_stmt* s;
        ~Finalize() { sqlite3_finalize(s); }
    } finalize{stmt};
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& p = params.at(i);
        int rc = SQLITE_OK;
        if (!p.isValid() || p.isNull())
            rc = sqlite3_bind_null(stmt, i + 1);
        else if (p.typeId() == QMetaType::Int || p.typeId() == QMetaType::LongLong || p.typeId() == QMetaType::Bool)
            rc = sqlite3_bind_int64(stmt, i + 1, p.toLongLong());
        else {
            const QByteArray v = p.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        check(m_db, rc, "bind");
    }
    QList<Row> out;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            break;
        check(m_db, rc, "step");
        Row row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                row << QVariant(qint64(sqlite3_column_int64(stmt, c)));
                break;
            case SQLITE_NULL:
                row << QVariant();
                break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
            }
        }
        out << row;
    }
    return out;
}

void SyncServerStore::exec(const QString& sql, const QVariantList& params) { rows(sql, params); }

QVariant SyncServerStore::value(const QString& sql, const QVariantList& params)
{
    const auto found = rows(sql, params);
    return found.isEmpty() || found.first().isEmpty() ? QVariant() : found.first().first();
}

qint64 SyncServerStore::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

void SyncServerStore::transaction(const std::function<void()>& work)
{
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        work();
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

qint64 SyncServerStore::nextSeq()
{
    exec(QStringLiteral("UPDATE sequence SET value = value + 1 WHERE id = 1"));
    return value(QStringLiteral("SELECT value FROM sequence WHERE id = 1")).toLongLong();
}
