/*
 * Holds the part of the server's storage that both back ends share: a pool of connections,
 * transactions that run again after a conflict, and the creation and upgrade of the tables. Work
 * reaches the database through a lease, which takes an idle connection or opens a new one and puts
 * it back when the scope ends. The single-statement helpers use the same lease without a
 * transaction. The list of idle connections is the state threads share here under the mutex, while
 * the count of commits is atomic. The upgrade runs as one ordinary transaction, so a failure half
 * way leaves the old layout as it was.
 */
#include "SyncServerStore.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The tables in SQLite's words; PostgreSQL gets the same with its own types.
const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS account (id INTEGER PRIMARY KEY, email TEXT NOT NULL, email_key TEXT UNIQUE,"
    " fullname TEXT, pw_hash TEXT, email_random TEXT, generation INTEGER NOT NULL DEFAULT 1, seq INTEGER NOT NULL "
    "DEFAULT 0,"
    " used_rows INTEGER NOT NULL DEFAULT 0, used_bytes INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS token (account_id INTEGER NOT NULL, token_hash TEXT NOT NULL, UNIQUE(account_id, "
    "token_hash))",
    "CREATE TABLE IF NOT EXISTS device (id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL, host TEXT,"
    " last_seen INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS device_account ON device(account_id)",
    "CREATE TABLE IF NOT EXISTS run (id INTEGER PRIMARY KEY, up_id INTEGER NOT NULL, random TEXT NOT NULL UNIQUE,"
    " account_id INTEGER NOT NULL, generation INTEGER NOT NULL, device_id INTEGER NOT NULL, position INTEGER NOT NULL,"
    " cursor INTEGER NOT NULL, created INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS run_account ON run(account_id)",
    "CREATE INDEX IF NOT EXISTS run_device ON run(device_id)",
    "CREATE TABLE IF NOT EXISTS row (account_id INTEGER NOT NULL, short_table TEXT NOT NULL, unique_code TEXT NOT NULL,"
    " deleted INTEGER NOT NULL DEFAULT 0, form TEXT NOT NULL, seq INTEGER NOT NULL, run_up_id INTEGER NOT NULL,"
    " form_bytes INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(account_id, short_table, unique_code))",
    // The run and the size are in the index: a download passes over the rows
    // its own run uploaded, and measures its page, without reading the rows.
    "CREATE INDEX IF NOT EXISTS row_pages ON row(account_id, seq, run_up_id, form_bytes)",
    "DROP INDEX IF EXISTS row_changes",
    "DROP INDEX IF EXISTS row_seq",
    "CREATE TABLE IF NOT EXISTS id_counter (account_id INTEGER NOT NULL, short_table TEXT NOT NULL, next_id INTEGER "
    "NOT NULL,"
    " PRIMARY KEY(account_id, short_table))",
    "CREATE TABLE IF NOT EXISTS login_failure (key TEXT PRIMARY KEY, failures INTEGER NOT NULL, locked_until INTEGER "
    "NOT NULL,"
    " last_failure INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS outbox (id INTEGER PRIMARY KEY, email TEXT NOT NULL, created TEXT NOT NULL, text TEXT "
    "NOT NULL)",
    // Uses of a request kind by one key (an address, an account) in the window that began at window_start.
    "CREATE TABLE IF NOT EXISTS throttle (key TEXT PRIMARY KEY, window_start INTEGER NOT NULL, uses INTEGER NOT NULL)",
};

// 3: sizes kept with the rows; 4: deleted rows keep their key alone.
constexpr int kSchemaVersion = 4;

/// The text as XML character data, in CDATA sections when it holds markup.
QString characterData(const QString& text)
{
    static const QRegularExpression markup(QStringLiteral("[<>&'\"=\r\n]"));
    // Plain text such as NOTE_IC goes out unchanged; one character of the class is enough to wrap
    // the whole text.
    if (!text.contains(markup))
        return text;
    QString inner = text;
    // A CDATA section ends at the first "]]>", so that sequence is split over two sections: a]]>b
    // becomes <![CDATA[a]]]]><![CDATA[>b]]>, which a parser reads as a]]>b again.
    inner.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[") + inner + QStringLiteral("]]>");
}

} // namespace

// Builds the fragment from the table name and key alone, so the upgrade can make it for old rows
// without parsing their form. NOTE_IC with key 42 gives <c
// n="item_id">42</c><short_table>NOTE_IC</short_table><unique>42</unique>. A key abc puts null in
// the c element, but unique still carries abc.
QByteArray SyncServerStore::deletedForm(const QString& shortTable, const QString& uniqueCode)
{
    // Every synchronised table has one integer key: the item's id for the
    // tables that hang on an item, the row's own id for the others.
    static const QStringList byItem{QStringLiteral("NOTE_IC"), QStringLiteral("CMT_C"), QStringLiteral("CMT_IC")};
    const QString column = byItem.contains(shortTable) ? QStringLiteral("item_id") : QStringLiteral("id");
    // Eighteen digits at most keep the number inside a signed 64-bit integer, whose largest value
    // has nineteen.
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]{1,18}$"));
    // A key that is no integer matches no row of the devices.
    const QString literal = integer.match(uniqueCode).hasMatch() ? uniqueCode : QStringLiteral("null");
    return (QStringLiteral("<c n=\"") + column + QStringLiteral("\">") + literal + QStringLiteral("</c><short_table>") +
            characterData(shortTable) + QStringLiteral("</short_table><unique>") + characterData(uniqueCode) +
            QStringLiteral("</unique>"))
        .toUtf8();
}

// Ties a connection to a scope: the destructor gives it back on a return, a retry or a throw
// alike. It refers to the store, so it must not outlive it. Callers declare it outside their try
// block, so a rollback in a catch still has the connection to itself.
struct SyncServerStore::Lease {
    SyncServerStore& store;
    std::unique_ptr<Connection> connection;
    ~Lease()
    {
        if (connection)
            store.giveBack(std::move(connection));
    }
};

// A NULL in the first column also comes back invalid, so a caller that tests for existence selects
// a constant, as in SELECT 1.
QVariant SyncServerStore::Connection::value(const QString& sql, const QVariantList& params)
{
    const auto found = rows(sql, params);
    return found.isEmpty() || found.first().isEmpty() ? QVariant() : found.first().first();
}

QString SyncServerStore::emailKey(const QString& email)
{
    // Composing makes an e followed by a combining acute equal to the single letter é. Stored keys
    // come from this function, so a change to it needs an upgrade step that computes them again.
    return email.trimmed().normalized(QString::NormalizationForm_C).toLower();
}

std::unique_ptr<SyncServerStore> SyncServerStore::open(const QString& database)
{
    // The prefix test is case-sensitive, and whatever fails it is taken as a file path.
    if (database.startsWith(QLatin1String("postgresql://")) || database.startsWith(QLatin1String("postgres://")))
        return openPostgresSyncStore(database);
    return openSqliteSyncStore(database);
}

std::unique_ptr<SyncServerStore::Connection> SyncServerStore::take()
{
    {
        // The lock covers only the list. It is released before connect(), so opening a connection
        // does not hold up threads that take or return one.
        std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            // The connection returned last is reused first.
            auto connection = std::move(m_idle.back());
            m_idle.pop_back();
            return connection;
        }
    }
    return connect();
}

// The pool has no upper limit: it keeps as many connections as were ever leased at once. A
// connection must come back with its transaction finished, because the next user calls begin() on
// it or runs bare statements.
void SyncServerStore::giveBack(std::unique_ptr<Connection> connection)
{
    std::lock_guard lock(m_mutex);
    m_idle.push_back(std::move(connection));
}

void SyncServerStore::transaction(const Work& work)
{
    for (int attempt = 1;; ++attempt) {
        // Each attempt leases afresh, and the previous lease has ended by then. This stands
        // outside the try, so a failure to connect goes to the caller at once, without a retry.
        Lease lease{*this, take()};
        Connection& db = *lease.connection;
        try {
            db.begin();
            work(db);
            // The commit is inside the try as well: when it fails with a retryable error, the work
            // runs again from the start.
            db.commit();
            ++m_transactions;
            return;
        } catch (const SyncStoreError& e) {
            db.rollback();
            // Four retryable failures lead to another attempt; the fifth reaches the caller, as
            // does the first that is not retryable.
            if (!e.retryable || attempt >= 5)
                throw;
        } catch (...) {
            db.rollback();
            throw;
        }
    }
}

void SyncServerStore::transactionOfMany(const std::vector<const Work*>& works, std::vector<std::exception_ptr>& errors)
{
    // One slot per work, in the same order; a null slot means that work was committed.
    errors.assign(works.size(), nullptr);
    for (int attempt = 1;; ++attempt) {
        Lease lease{*this, take()};
        Connection& db = *lease.connection;
        try {
            db.begin();
            for (size_t i = 0; i < works.size(); ++i) {
                // The name can be reused for each work because the savepoint is released before
                // the next one is set, so they never nest.
                db.exec(QStringLiteral("SAVEPOINT work"));
                try {
                    (*works[i])(db);
                } catch (const SyncStoreError& e) {
                    // A retryable error concerns the whole transaction, not this work alone, so it
                    // leaves the loop for the outer handler, which runs the group again.
                    if (e.retryable)
                        throw;
                    errors[i] = std::current_exception();
                    db.exec(QStringLiteral("ROLLBACK TO work"));
                } catch (...) {
                    errors[i] = std::current_exception();
                    db.exec(QStringLiteral("ROLLBACK TO work"));
                }
                // Needed after a failure too: ROLLBACK TO undoes the changes but leaves the
                // savepoint itself in place.
                db.exec(QStringLiteral("RELEASE work"));
            }
            db.commit();
            // Counts the empty slots: three works of which one failed add 2.
            m_transactions += std::count(errors.begin(), errors.end(), nullptr);
            return;
        } catch (const SyncStoreError& e) {
            db.rollback();
            // Slots filled in this attempt must not survive into the next, where the same work may
            // succeed; the loop itself does not clear them.
            errors.assign(works.size(), nullptr);
            if (e.retryable && attempt < 5)
                continue;
            // Nothing was committed, so works that had run without error get the exception too.
            errors.assign(works.size(), std::current_exception());
            return;
        } catch (...) {
            // Only the savepoints' own statements get here: nothing of the group holds.
            db.rollback();
            errors.assign(works.size(), std::current_exception());
            return;
        }
    }
}

void SyncServerStore::withConnection(const std::function<void(Connection&)>& work)
{
    // No begin() here, so there is neither a rollback nor a retry: statements that succeeded
    // before a throw stay.
    Lease lease{*this, take()};
    work(*lease.connection);
}

void SyncServerStore::exec(const QString& sql, const QVariantList& params) { rows(sql, params); }

QList<SyncServerStore::Row> SyncServerStore::rows(const QString& sql, const QVariantList& params)
{
    QList<Row> out;
    withConnection([&](Connection& db) { out = db.rows(sql, params); });
    return out;
}

QVariant SyncServerStore::value(const QString& sql, const QVariantList& params)
{
    const auto found = rows(sql, params);
    return found.isEmpty() || found.first().isEmpty() ? QVariant() : found.first().first();
}

void SyncServerStore::prepareSchema()
{
    // The steps below depend on their order: old tables are altered first, then missing ones are
    // created, then data is moved into the new ones, and the version is written last.
    transaction([this](Connection& db) {
        const bool postgres = isPostgres();
        // Server processes that start together create the tables one after another.
        if (postgres)
            db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7101)"));
        const bool hasMeta =
            db.value(postgres ? QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = 'meta'")
                              : QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'meta'"))
                .isValid();
        // Both tests must come before the loop over kTables, which creates meta and account and
        // would make any database look current.
        const bool hasAccounts =
            !postgres && db.value(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'account'")).isValid();
        // 0: a new database; 1: the first layout, without a version of its own.
        const int version =
            hasMeta       ? db.value(QStringLiteral("SELECT value FROM meta WHERE name = 'schema'")).toString().toInt()
            : hasAccounts ? 1
                          : 0;
        if (!hasMeta && hasAccounts) {
            // The first layout: one id counter per table for all accounts, one
            // sequence for all, runs that never ended. Each account keeps the
            // positions and ids it was given; runs start afresh.
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            // SQLite cannot add a column with a UNIQUE constraint, so the column is added bare,
            // filled, and then given a unique index.
            db.exec(QStringLiteral("ALTER TABLE account ADD COLUMN email_key TEXT"));
            for (const Row& r : db.rows(QStringLiteral("SELECT id, email FROM account")))
                db.exec(QStringLiteral("UPDATE account SET email_key = ? WHERE id = ?"),
                        {emailKey(r.value(1).toString()), r.value(0)});
            db.exec(QStringLiteral("CREATE UNIQUE INDEX account_email_key ON account(email_key)"));
            db.exec(QStringLiteral("ALTER TABLE account ADD COLUMN generation INTEGER NOT NULL DEFAULT 1"));
            db.exec(QStringLiteral("ALTER TABLE account ADD COLUMN seq INTEGER NOT NULL DEFAULT 0"));
            // Every account starts from the old shared position, so none begins below a position
            // its rows already have.
            db.exec(QStringLiteral("UPDATE account SET seq = (SELECT value FROM sequence WHERE id = 1)"));
            db.exec(QStringLiteral("DROP TABLE sequence"));
            db.exec(QStringLiteral("ALTER TABLE device ADD COLUMN last_seen INTEGER NOT NULL DEFAULT 0"));
            db.exec(QStringLiteral("UPDATE device SET last_seen = ?"), {now});
            // The loop over kTables creates this table again in its new layout.
            db.exec(QStringLiteral("DROP TABLE run"));
            // With the old table out of the way, CREATE TABLE IF NOT EXISTS makes the new one with
            // its account_id column instead of skipping it.
            db.exec(QStringLiteral("ALTER TABLE id_counter RENAME TO id_counter_old"));
        }
        // Version 0 gets these columns from kTables and version 3 has them already; adding one
        // twice would fail.
        if (version > 0 && version < 3) {
            // Sizes for the download pages and the quotas, counted once from the rows kept.
            db.exec(QStringLiteral("ALTER TABLE account ADD COLUMN used_rows BIGINT NOT NULL DEFAULT 0"));
            db.exec(QStringLiteral("ALTER TABLE account ADD COLUMN used_bytes BIGINT NOT NULL DEFAULT 0"));
            db.exec(QStringLiteral("ALTER TABLE row ADD COLUMN form_bytes BIGINT NOT NULL DEFAULT 0"));
            db.exec(QStringLiteral("UPDATE row SET form_bytes = ") + byteLength(QStringLiteral("form")));
            // The sum over no rows is NULL, which the NOT NULL column would refuse, hence the
            // coalesce.
            db.exec(QStringLiteral(
                "UPDATE account SET used_rows = (SELECT count(*) FROM row WHERE row.account_id = account.id),"
                " used_bytes = (SELECT coalesce(sum(form_bytes), 0) FROM row WHERE row.account_id = account.id)"));
            // Addresses compare in their composed form now. Two accounts that
            // differ only in that keep their keys: neither loses its data.
            for (const Row& r : db.rows(QStringLiteral("SELECT id, email, email_key FROM account"))) {
                const QString key = emailKey(r.value(1).toString());
                // The lookup runs only for a changed key; if another account holds the new key,
                // this one keeps its old key, as the unique index demands.
                if (key != r.value(2).toString() &&
                    !db.value(QStringLiteral("SELECT 1 FROM account WHERE email_key = ?"), {key}).isValid())
                    db.exec(QStringLiteral("UPDATE account SET email_key = ? WHERE id = ?"), {key, r.value(0)});
            }
        }
        // Runs at every start, so each statement must be harmless when repeated. It follows the
        // ALTER statements because the row_pages index needs form_bytes to exist.
        for (const char* statement : kTables) {
            QString sql = QString::fromLatin1(statement);
            // The longer phrase is replaced first. The other way round, INTEGER PRIMARY KEY would
            // already read BIGINT PRIMARY KEY, and the ids would not be generated.
            if (postgres)
                sql.replace(QLatin1String("INTEGER PRIMARY KEY"), QLatin1String("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"))
                    .replace(QLatin1String("INTEGER"), QLatin1String("BIGINT"));
            db.exec(sql);
        }
        if (!hasMeta && hasAccounts) {
            // The join has no condition on purpose: each account gets a copy of each old counter,
            // so 3 accounts and 4 counters give 12 rows.
            db.exec(QStringLiteral("INSERT INTO id_counter (account_id, short_table, next_id)"
                                   " SELECT a.id, o.short_table, o.next_id FROM account a, id_counter_old o"));
            db.exec(QStringLiteral("DROP TABLE id_counter_old"));
        }
        if (version > 0 && version < 4) {
            // Deleted rows kept their whole text before.
            for (const Row& r :
                 db.rows(QStringLiteral("SELECT account_id, short_table, unique_code FROM row WHERE deleted = 1"))) {
                const QByteArray form = deletedForm(r.value(1).toString(), r.value(2).toString());
                // form and form_bytes change together, since the totals per account are summed
                // from form_bytes.
                db.exec(
                    QStringLiteral("UPDATE row SET form = ?, form_bytes = ? WHERE account_id = ? AND short_table = ?"
                                   " AND unique_code = ?"),
                    {form, qint64(form.size()), r.value(0), r.value(1), r.value(2)});
            }
            // The forms have changed size, so the bytes are summed again; used_rows stays right
            // because no row was removed.
            db.exec(QStringLiteral("UPDATE account SET used_bytes = (SELECT coalesce(sum(form_bytes), 0) FROM row"
                                   " WHERE row.account_id = account.id)"));
        }
        // The upsert serves a new database, where the row is missing, and an upgraded one. Being
        // in the same transaction, the version never runs ahead of the layout.
        db.exec(QStringLiteral("INSERT INTO meta (name, value) VALUES ('schema', ?) ON CONFLICT (name) DO UPDATE SET "
                               "value = excluded.value"),
                {QString::number(kSchemaVersion)});
    });
}
