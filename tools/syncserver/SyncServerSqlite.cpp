// The SQLite back end: one connection per thread on one file in WAL mode.
// Readers never wait; writers queue on a mutex of the process, since
// SQLite's own wait for a busy file sleeps in growing steps and lets
// writers starve under load. One server process per file.
#include "SyncServerStore.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

/// Copies the write-ahead log into the file on a thread of its own: done in
/// the commit that fills the log, it held every writer up for its fsyncs.
class Checkpointer {
public:
    explicit Checkpointer(const QString& path) : m_path(path.toUtf8()) { m_thread = std::thread([this] { run(); }); }
    ~Checkpointer() noexcept
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    /// After every commit, on the writer's connection (writers take turns).
    static int afterCommit(void* self, sqlite3*, const char*, int pages)
    {
        auto* c = static_cast<Checkpointer*>(self);
        // The log starts again from its beginning once a checkpoint has copied all of it.
        if (pages < c->m_askedAt.load(std::memory_order_relaxed))
            c->m_askedAt.store(0, std::memory_order_relaxed);
        // Every 1000 pages, SQLite's own default for an automatic checkpoint;
        // not after every commit while a checkpoint is still copying.
        if (pages >= c->m_askedAt.load(std::memory_order_relaxed) + 1000) {
            c->m_askedAt.store(pages, std::memory_order_relaxed);
            {
                std::lock_guard lock(c->m_mutex);
                c->m_due = true;
            }
            c->m_wake.notify_one();
        }
        return SQLITE_OK;
    }

private:
    void run()
    {
        sqlite3* db = nullptr;
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            m_wake.wait(lock, [this] { return m_due || m_stopping; });
            if (m_stopping)
                break;
            m_due = false;
            lock.unlock();
            if (!db && sqlite3_open_v2(m_path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
                sqlite3_close(db);
                db = nullptr;
            }
            // Passive: it never waits for a writer or a reader, and what it leaves waits for the next one.
            if (db)
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
        lock.unlock();
        sqlite3_close(db);
    }

    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_due = false;
    bool m_stopping = false;
    // The log's length at the last request; writers take turns, so relaxed will do.
    std::atomic<int> m_askedAt{0};
    std::thread m_thread;
};

/// The database file as the server opened it. A file removed (or replaced)
/// under a running server still takes writes through the connections open on
/// it, and they are lost when the last one closes: every write looks first,
/// and looks again before it is answered.
class FileIdentity {
public:
    explicit FileIdentity(const QString& path) : m_path(path.toLocal8Bit()) { }
    /// Takes the file's identity; the schema has created it by then.
    void take()
    {
        struct stat st { };
        if (::stat(m_path.constData(), &st) != 0)
            throw SyncStoreError("the database file " + m_path.toStdString() + " cannot be read");
        m_device = st.st_dev;
        m_inode = st.st_ino;
        m_taken = true;
    }
    bool taken() const { return m_taken; }
    /// Throws a lost-database error when the path no longer names the file that was opened.
    void check() const
    {
        if (!m_taken)
            return;
        struct stat st { };
        if (::stat(m_path.constData(), &st) != 0 || st.st_dev != m_device || st.st_ino != m_inode || st.st_nlink == 0)
            throw SyncStoreError::lostDatabase("the database file " + m_path.toStdString() +
                                               " was removed or replaced while the server ran");
    }

private:
    QByteArray m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::atomic<bool> m_taken{false};
};

class SqliteConnection final : public SyncServerStore::Connection {
public:
    SqliteConnection(const QString& path, std::mutex& writers, std::shared_ptr<Checkpointer> checkpointer,
                     std::shared_ptr<const FileIdentity> file)
        : m_writers(writers), m_checkpointer(std::move(checkpointer)), m_file(std::move(file))
    {
        // Only the first connection creates the file: a later one would make an empty database in place of a removed
        // one.
        m_file->check();
        const int create = m_file->taken() ? 0 : SQLITE_OPEN_CREATE;
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                       SQLITE_OPEN_READWRITE | create | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close(m_db);
            m_file->check();
            throw SyncStoreError("cannot open the database file " + path.toStdString());
        }
        sqlite3_busy_timeout(m_db, 10000);
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // In place of the automatic checkpoint.
        sqlite3_wal_hook(m_db, &Checkpointer::afterCommit, m_checkpointer.get());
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
            else if (p.typeId() == QMetaType::QByteArray) {
                // Bytes are UTF-8 text already; the list outlives the statement's use of them.
                const auto* v = static_cast<const QByteArray*>(p.constData());
                rc = sqlite3_bind_text(stmt, i + 1, v->constData(), int(v->size()), SQLITE_STATIC);
            } else {
                const QByteArray v = p.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
            check(rc, "bind");
        }
        // A write outside a transaction queues like a transaction does.
        std::unique_lock<std::mutex> writing;
        if (!m_inTransaction && !sqlite3_stmt_readonly(stmt)) {
            writing = std::unique_lock(m_writers);
            m_file->check();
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
        if (writing.owns_lock())
            m_file->check();
        return out;
    }

    void begin() override
    {
        m_writing = std::unique_lock(m_writers);
        m_inTransaction = true;
        try {
            m_file->check();
            exec(QStringLiteral("BEGIN IMMEDIATE"));
        } catch (...) {
            end();
            throw;
        }
    }
    void commit() override
    {
        try {
            exec(QStringLiteral("COMMIT"));
            m_file->check();
        } catch (...) {
            end();
            throw;
        }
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
    // Shared: connections may outlive the store's own members.
    std::shared_ptr<Checkpointer> m_checkpointer;
    std::shared_ptr<const FileIdentity> m_file;
    std::unique_lock<std::mutex> m_writing;
    bool m_inTransaction = false;
};

class SqliteStore final : public SyncServerStore {
public:
    explicit SqliteStore(const QString& path) : m_path(path), m_file(std::make_shared<FileIdentity>(path))
    {
        prepareSchema();
        m_file->take();
    }
    bool isPostgres() const override { return false; }

    // Group commit: one file takes one writer at a time, so the transactions
    // that queue meanwhile commit together once it is free. The first thread
    // in the queue runs the whole group; each caller returns after the commit
    // that holds its work.
    void transaction(const Work& work) override
    {
        Waiter me(&work);
        std::unique_lock lock(m_queueMutex);
        m_queue.push_back(&me);
        while (!me.done) {
            if (m_leading) {
                me.wake.wait(lock);
                continue;
            }
            m_leading = true;
            std::vector<Waiter*> group;
            while (!m_queue.empty() && group.size() < kMaxGroup) {
                group.push_back(m_queue.front());
                m_queue.pop_front();
            }
            lock.unlock();
            std::vector<const Work*> works;
            for (Waiter* w : group)
                works.push_back(w->work);
            std::vector<std::exception_ptr> errors;
            transactionOfMany(works, errors);
            lock.lock();
            for (size_t i = 0; i < group.size(); ++i) {
                group[i]->error = errors[i];
                group[i]->done = true;
                if (group[i] != &me)
                    group[i]->wake.notify_one();
            }
            m_leading = false;
            // The next group is led by the first that waits for it.
            if (!m_queue.empty())
                m_queue.front()->wake.notify_one();
        }
        lock.unlock();
        if (me.error)
            std::rethrow_exception(me.error);
    }

protected:
    std::unique_ptr<Connection> connect() override
    {
        return std::make_unique<SqliteConnection>(m_path, m_writers, m_checkpointer, m_file);
    }

private:
    struct Waiter {
        explicit Waiter(const Work* w) : work(w) {}
        const Work* work;
        std::condition_variable wake;
        std::exception_ptr error;
        bool done = false;
    };
    // Bounds how long the first of a group waits for the last.
    static constexpr size_t kMaxGroup = 64;

    QString m_path;
    std::shared_ptr<FileIdentity> m_file;
    std::mutex m_writers;
    std::shared_ptr<Checkpointer> m_checkpointer = std::make_shared<Checkpointer>(m_path);
    std::mutex m_queueMutex;
    std::deque<Waiter*> m_queue;
    bool m_leading = false;
};

} // namespace

std::unique_ptr<SyncServerStore> openSqliteSyncStore(const QString& path) { return std::make_unique<SqliteStore>(path); }
