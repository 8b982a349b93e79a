#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

/// A failure of the database. The text names what failed, never a value.
struct SyncStoreError : std::runtime_error {
    SyncStoreError(const std::string& what, bool retry = false) : std::runtime_error(what), retryable(retry) {}
    /// The database gave up the transaction to let another one through; running it again may succeed.
    bool retryable;
    /// The database is gone (its file removed or replaced): nothing written from now on would be kept.
    bool lost = false;
    static SyncStoreError lostDatabase(const std::string& what)
    {
        SyncStoreError e(what);
        e.lost = true;
        return e;
    }
};

/// The server's state behind one interface with two back ends: an SQLite
/// file (one server process) or a PostgreSQL database that several
/// stateless server processes share. Statements are written once, in the SQL
/// both understand, with "?" for bound values. Thread-safe: every thread
/// leases a connection of its own from the pool.
class SyncServerStore {
public:
    using Row = QVariantList;

    /// One connection of the pool; used by one thread at a time.
    class Connection {
    public:
        virtual ~Connection() noexcept = default;
        /// Integers come back as qint64, texts as QString, NULL as an invalid QVariant.
        /// A QByteArray parameter is bound as text that is UTF-8 already.
        virtual QList<Row> rows(const QString& sql, const QVariantList& params = {}) = 0;
        void exec(const QString& sql, const QVariantList& params = {}) { rows(sql, params); }
        /// The first column of the first row; invalid when there is none.
        QVariant value(const QString& sql, const QVariantList& params = {});
        virtual void begin() = 0;
        virtual void commit() = 0;
        virtual void rollback() noexcept = 0;
    };

    /// "postgresql://…" (or "postgres://…") opens PostgreSQL through libpq;
    /// anything else is the path of an SQLite file, created when missing.
    /// Creates or upgrades the tables. Throws SyncStoreError.
    static std::unique_ptr<SyncServerStore> open(const QString& database);
    virtual ~SyncServerStore() noexcept = default;

    virtual bool isPostgres() const = 0;
    /// The key an account is found by: the e-mail address trimmed, composed (NFC) and in small letters.
    static QString emailKey(const QString& email);
    /// The SQL of the length in bytes of a text column.
    QString byteLength(const QString& column) const
    {
        return isPostgres() ? QStringLiteral("octet_length(%1)").arg(column)
                            : QStringLiteral("length(CAST(%1 AS BLOB))").arg(column);
    }
    /// Transactions committed so far, each work of a shared commit counted (for tests and the console).
    qint64 transactions() const { return m_transactions.load(); }

    /// The form a deleted row keeps: its table, its key as the key column's
    /// value (what a device needs to delete the row too) and nothing of its content.
    static QByteArray deletedForm(const QString& shortTable, const QString& uniqueCode);

    using Work = std::function<void(Connection&)>;

    /// Runs work on one connection inside one transaction; a throw rolls it
    /// back. Work the database gave up for a concurrent one runs again, so
    /// work must not keep results of an earlier attempt. Returns once the
    /// work is committed. A back end may commit the work of several threads
    /// together; work then runs on another thread than its caller's.
    virtual void transaction(const Work& work);
    /// Runs work on one connection without a transaction (each statement on its own).
    void withConnection(const std::function<void(Connection&)>& work);

    // One statement on a leased connection, for tests and the console.
    void exec(const QString& sql, const QVariantList& params = {});
    QList<Row> rows(const QString& sql, const QVariantList& params = {});
    QVariant value(const QString& sql, const QVariantList& params = {});

protected:
    /// Runs several works in one transaction, each in a savepoint of its own:
    /// a throw undoes that work alone and lands in its slot of errors. The
    /// whole group runs again when the database gives up the transaction;
    /// when the commit fails every work gets its error.
    void transactionOfMany(const std::vector<const Work*>& works, std::vector<std::exception_ptr>& errors);
    virtual std::unique_ptr<Connection> connect() = 0;
    /// Creates the tables of a new database, or brings an older one up to date.
    void prepareSchema();

private:
    struct Lease;
    std::unique_ptr<Connection> take();
    void giveBack(std::unique_ptr<Connection> connection);

    std::mutex m_mutex;
    std::vector<std::unique_ptr<Connection>> m_idle;
    std::atomic<qint64> m_transactions{0};
};

/// The SQLite back end (one file, write-ahead log).
std::unique_ptr<SyncServerStore> openSqliteSyncStore(const QString& path);
/// The PostgreSQL back end; uri is a libpq connection URI.
std::unique_ptr<SyncServerStore> openPostgresSyncStore(const QString& uri);
