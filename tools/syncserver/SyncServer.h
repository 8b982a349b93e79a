#pragma once

#include "httpservice/HttpService.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QThreadPool;
class SyncServerStore;

/// The sync and account service over HTTP: accounts with bcrypt password
/// hashes, devices, runs with their tokens and id reservations, and the rows
/// of each account keyed by table and unique code, deletions included.
/// Requests are served on worker threads: password work on a pool of its
/// own, so guessing clients cannot hold up the others. Every account's ids,
/// positions and runs are its own.
class SyncServer {
public:
    /// A request's fields by name, values as sent (UTF-8, percent-decoding done).
    using Fields = QHash<QByteArray, QByteArray>;

    struct Settings {
        /// Rows a download page holds at most, and bytes of row forms; a page holds one row at least.
        int pageSize = 200;
        qint64 pageBytes = 4 * 1024 * 1024;
        /// Bytes one uploaded row's form may have (a note's picture travels as hexadecimal text).
        qint64 maxRowBytes = 8 * 1024 * 1024;
        /// Rows one upload may carry, and rows one write transaction takes: an
        /// upload beyond that commits in parts, so other accounts' writes pass between them.
        int maxRowsPerUpload = 5000;
        int rowsPerTransaction = 250;
        /// What one account keeps at most: rows (deleted ones included) and bytes of their forms.
        qint64 accountRowQuota = 500000;
        qint64 accountByteQuota = 512ll * 1024 * 1024;
        /// A run is refused this long after its CONNECT.
        qint64 runLifetimeSeconds = 24 * 3600;
        /// Devices not seen for this long are forgotten (they upload everything at their next sync).
        qint64 deviceLifetimeSeconds = 180 * 24 * 3600;
        /// Devices an account keeps; the least recently seen go beyond it.
        int devicesPerAccount = 100;
        /// Failed logins allowed before the account is locked for the address they came from, or
        /// the address for every account.
        int freeAccountFailures = 5;
        int freeAddressFailures = 20;
        /// The first lock; each further failure doubles it, up to the longest.
        qint64 firstLockSeconds = 2;
        qint64 longestLockSeconds = 15 * 60;
        /// Failures older than this are forgotten.
        qint64 failureMemorySeconds = 3600;
        /// Time between two clean-ups of expired runs, devices and failures.
        int pruneIntervalSeconds = 600;
        /// Threads for password work and for the sync requests; 0 picks by the processors.
        int accountWorkers = 0;
        int syncWorkers = 0;
        /// Password workers kept for the logins of existing accounts, so that new accounts cannot take all of them; -1:
        /// half.
        int keptLoginWorkers = -1;
        /// New accounts one address may create in an hour.
        int newAccountsPerAddressPerHour = 10;
        /// Password reminders: one per account in this time, and so many from one address in an hour.
        qint64 reminderIntervalSeconds = 3600;
        int remindersPerAddressPerHour = 5;
        /// Account checks (whether an e-mail address has an account) one address may make in an hour.
        int emailChecksPerAddressPerHour = 120;
        /// Requests that may wait for a worker of each pool before new ones are told the server is busy.
        int maxWaiting = 512;
        /// Requests from this address name their client in X-Forwarded-For (a load balancer).
        QString trustedProxy;
        /// Where the operator's lines go; standard output when unset.
        std::function<void(const QString&)> log;
        /// Called once when the database is lost (its file removed or replaced): from then on
        /// every request is refused. The program ends on it.
        std::function<void(const QString& why)> databaseLost;
        HttpService::Limits http;
    };

    /// Keeps its state in database: an SQLite file path, or a "postgresql://" URI.
    /// Throws SyncStoreError when the database cannot be opened.
    explicit SyncServer(const QString& database);
    SyncServer(const QString& database, const Settings& settings);
    ~SyncServer() noexcept;
    SyncServer(const SyncServer&) = delete;
    SyncServer& operator=(const SyncServer&) = delete;

    /// Listens on the settings' address; port 0 takes a free one. False when the port is taken.
    bool listen(quint16 port = 0);
    quint16 port() const;
    /// "http://<address>:<port>/".
    QString baseUrl() const;
    Settings& settings() { return m_settings; }

    /// Requests answered so far of an operation (for tests and the console).
    int operationCount(const QString& operation) const;

    /// For tests: a broken answer in place of the real one for an operation.
    struct Fault {
        QByteArray body;
        /// Close the connection without an answer.
        bool drop = false;
        /// Never answer (the client's time-out ends the request).
        bool silent = false;
    };
    void setFault(std::function<std::optional<Fault>(const QString& operation)> fault);
    /// For tests: runs on the password worker before the password of a new account is hashed.
    void setNewAccountHashing(std::function<void()> hook);

    /// The answer to one request's fields from a client address (public for tests of odd requests).
    QByteArray answer(const Fields& fields, const QString& clientAddress = QStringLiteral("127.0.0.1"));
    SyncServerStore& store() { return *m_store; }

    /// Removes expired runs, forgotten devices and old login failures; runs on its own every few minutes.
    void prune();
    /// Deletes an account with its devices, runs, tokens and rows; false when there is none.
    bool deleteAccount(const QString& email);
    /// For tests: seconds added to the server's clock.
    std::atomic<qint64> clockOffset{0};

    /// The short names of the synchronised tables, the only tables the server keeps.
    static const QStringList& syncTableNames();

private:
    struct Run;
    qint64 now() const;
    enum class Pool { Sync, Account, NewAccount };
    /// Queues the request for a pool; busy when that pool's queue is full.
    void dispatch(const std::shared_ptr<HttpService::Exchange>& exchange, Pool pool);
    void serve(const std::shared_ptr<HttpService::Exchange>& exchange, Pool pool);
    /// Whether the request asks for an account that does not exist yet.
    bool makesAccount(const Fields& f);
    QString clientOf(const HttpService::Request& request) const;
    void log(const QString& line) const;

    QByteArray connectRun(const Fields& f, const QString& client);
    QByteArray reserve(const Fields& f);
    QByteArray upload(const Fields& f, bool deletions);
    QByteArray download(const Fields& f);
    QByteArray checkEmail(const Fields& f, const QString& client);
    QByteArray registerUser(const Fields& f, const QString& client);
    QByteArray createAccount(const QString& email, const QString& fullname, const QString& password,
                             const QString& token, const QString& client);
    /// Runs password work on the hash pool and waits for its result.
    template <class Work>
    auto hashing(Work work);
    QByteArray forgottenPassword(const Fields& f, const QString& client);
    Run findRun(const Fields& f);
    /// Answers every request from now on with a refusal, and tells the operator once.
    void lose(const QString& why);

    // The brake on guessing.
    bool locked(qint64 accountId, const QString& client);
    /// Counts a failed login against the account (0: none) from the address, and against the address.
    void failed(qint64 accountId, const QString& client);
    void succeeded(qint64 accountId, const QString& client);
    /// Counts one use of a request kind by key in a window of seconds; false, and nothing counted, past limit uses.
    bool allowed(const QString& key, int limit, qint64 windowSeconds);

    Settings m_settings;
    std::unique_ptr<SyncServerStore> m_store;
    std::unique_ptr<QThreadPool> m_accountPool;
    /// New accounts, with fewer workers than the logins have.
    std::unique_ptr<QThreadPool> m_newAccountPool;
    std::unique_ptr<QThreadPool> m_syncPool;
    /// bcrypt itself, at a lower priority than everything else: on a busy
    /// processor clients guessing at passwords would take most of it.
    std::unique_ptr<QThreadPool> m_hashPool;
    std::atomic<int> m_accountWaiting{0};
    std::atomic<int> m_newAccountWaiting{0};
    std::atomic<int> m_syncWaiting{0};
    std::unique_ptr<HttpService> m_http;

    std::atomic<bool> m_lost{false};

    mutable std::mutex m_mutex;
    QHash<QString, int> m_operationCounts;
    std::function<std::optional<Fault>(const QString&)> m_fault;
    std::function<void()> m_newAccountHashing;

    std::mutex m_pruneMutex;
    std::condition_variable m_pruneWake;
    bool m_stopping = false;
    std::thread m_pruner;
};
