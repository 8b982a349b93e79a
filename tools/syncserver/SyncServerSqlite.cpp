// The SQLite back end: one connection per thread on one file in WAL mode;
// writers take the file's lock at the start of their transaction and wait
// for each other, readers never wait.
#include "SyncServerStore.h"

#include <sqlite3.h>

namespace {

class SqliteConnection final : public SyncServerStore::Connection {
public:
    explicit SqliteConnection(const QString& path)
    {
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close(m_db);
            throw SyncStoreError("cannot open the database file " + path.toStdString());
        }
        sqlite3_busy_timeout(m_db, 10000);
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    ~SqliteConnection() noexcept override { sqlite3_close(m_db); }

    QList<SyncServerStore::Row> rows(const QString& sql, const QVariantList& params) override
    {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        check(sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr), "prepare");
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
            check(rc, "bind");
        }
        QList<SyncServerStore::Row> out;
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                break;
            check(rc, "step");
            SyncServerStore::Row row;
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

    void begin() override { exec(QStringLiteral("BEGIN IMMEDIATE")); }
    void commit() override { exec(QStringLiteral("COMMIT")); }
    void rollback() noexcept override { sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    void check(int rc, const char* what)
    {
        if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
            return;
        const bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        throw SyncStoreError(std::string(what) + ": " + sqlite3_errmsg(m_db), busy);
    }

    sqlite3* m_db = nullptr;
};

class SqliteStore final : public SyncServerStore {
public:
    explicit SqliteStore(const QString& path) : m_path(path) { prepareSchema(); }
    bool isPostgres() const override { return false; }

protected:
    std::unique_ptr<Connection> connect() override { return std::make_unique<SqliteConnection>(m_path); }

private:
    QString m_path;
};

} // namespace

std::unique_ptr<SyncServerStore> openSqliteSyncStore(const QString& path) { return std::make_unique<SqliteStore>(path); }
