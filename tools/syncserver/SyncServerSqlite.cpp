// The SQLite back end: one connection per thread on one file in WAL mode.
// Readers never wait; writers queue on a mutex of the process, since
// SQLite's own wait for a busy file sleeps in growing steps and lets
// writers starve under load. One server process per file.
#include "SyncServerStore.h"

#include <sqlite3.h>

#include <mutex>
#include <unordered_map>

namespace {

class SqliteConnection final : public SyncServerStore::Connection {
public:
    SqliteConnection(const QString& path, std::mutex& writers) : m_writers(writers)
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
    ~SqliteConnection() noexcept override
    {
        for (auto& [sql, stmt] : m_statements)
            sqlite3_finalize(stmt);
        sqlite3_close(m_db);
    }

    QList<SyncServerStore::Row> rows(const QString& sql, const QVariantList& params) override
    {
        // Statements are prepared once per connection: the server repeats a handful.
        sqlite3_stmt*& stmt = m_statements[sql];
        if (!stmt) {
            const QByteArray text = sql.toUtf8();
            const int rc = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
            if (rc != SQLITE_OK) {
                m_statements.erase(sql);
                check(rc, "prepare");
            }
        }
        struct Reset {
            sqlite3_stmt* s;
            ~Reset()
            {
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
            }
        } reset{stmt};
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
        // A write outside a transaction queues like a transaction does.
        std::unique_lock<std::mutex> writing;
        if (!m_inTransaction && !sqlite3_stmt_readonly(stmt))
            writing = std::unique_lock(m_writers);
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

    void begin() override
    {
        m_writing = std::unique_lock(m_writers);
        m_inTransaction = true;
        try {
            exec(QStringLiteral("BEGIN IMMEDIATE"));
        } catch (...) {
            end();
            throw;
        }
    }
    void commit() override
    {
        exec(QStringLiteral("COMMIT"));
        end();
    }
    void rollback() noexcept override
    {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        end();
    }

private:
    void check(int rc, const char* what)
    {
        if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
            return;
        const bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        throw SyncStoreError(std::string(what) + ": " + sqlite3_errmsg(m_db), busy);
    }

    void end()
    {
        m_inTransaction = false;
        if (m_writing.owns_lock())
            m_writing.unlock();
    }

    sqlite3* m_db = nullptr;
    std::unordered_map<QString, sqlite3_stmt*> m_statements;
    std::mutex& m_writers;
    std::unique_lock<std::mutex> m_writing;
    bool m_inTransaction = false;
};

class SqliteStore final : public SyncServerStore {
public:
    explicit SqliteStore(const QString& path) : m_path(path) { prepareSchema(); }
    bool isPostgres() const override { return false; }

protected:
    std::unique_ptr<Connection> connect() override { return std::make_unique<SqliteConnection>(m_path, m_writers); }

private:
    QString m_path;
    std::mutex m_writers;
};

} // namespace

std::unique_ptr<SyncServerStore> openSqliteSyncStore(const QString& path) { return std::make_unique<SqliteStore>(path); }
