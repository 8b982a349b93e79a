// The PostgreSQL back end through libpq, for several server processes on one
// database. Writers lock their account's row first, so the changes of one
// account are numbered in the order they commit.
#include "SyncServerStore.h"

#include <libpq-fe.h>

#include <vector>

namespace {

// Type numbers that PostgreSQL fixes for its built-in types; rows compares them with PQftype, and
// a column of another type is returned as text.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23;

/// "?" becomes "$1", "$2", …; quoted texts are left alone.
QByteArray numbered(const QString& sql)
{
    QByteArray out;
    const QByteArray in = sql.toUtf8();
    out.reserve(in.size() + 16);
    // A doubled quote inside a text flips this twice, so the scan is still inside it afterwards.
    // "a = ? AND b = '?' AND c = ?" becomes "a = $1 AND b = '?' AND c = $2".
    bool quoted = false;
    int n = 0;
    for (const char c : in) {
        if (c == '\'')
            quoted = !quoted;
        if (c == '?' && !quoted)
            out += '$' + QByteArray::number(++n);
        else
            out += c;
    }
    return out;
}

class PostgresConnection final : public SyncServerStore::Connection {
public:
    explicit PostgresConnection(const QString& uri) : m_conn(PQconnectdb(uri.toUtf8().constData()))
    {
        // A failed connection still yields an object to be finished; only a lack of memory gives
        // null.
        if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
            // libpq's message names the server and the reason, never the password.
            const std::string reason = m_conn ? PQerrorMessage(m_conn) : "out of memory";
            // The reason is copied before this, since PQfinish frees the message. The destructor
            // does not run when the constructor throws, so the connection is closed here.
            PQfinish(m_conn);
            throw SyncStoreError("cannot connect to PostgreSQL: " + reason);
        }
        exec(QStringLiteral("SET client_min_messages = warning"));
    }
    ~PostgresConnection() noexcept override { PQfinish(m_conn); }

    QList<SyncServerStore::Row> rows(const QString& sql, const QVariantList& params) override
    {
        // Owns the bytes that pointers refers to until PQexecParams returns. A null parameter
        // takes an empty place here and a null pointer there, which libpq sends as SQL NULL.
        std::vector<QByteArray> values;
        std::vector<const char*> pointers;
        values.reserve(size_t(params.size()));
        for (const QVariant& p : params) {
            if (!p.isValid() || p.isNull()) {
                values.emplace_back();
                pointers.push_back(nullptr);
                continue;
            }
            // A bool goes as 1 or 0, because toString would give "true" or "false", which an
            // integer column does not accept.
            if (p.typeId() == QMetaType::QByteArray)
                values.push_back(p.toByteArray()); // UTF-8 text already
            else
                values.push_back(p.typeId() == QMetaType::Bool ? QByteArray(p.toBool() ? "1" : "0") : p.toString().toUtf8());
            pointers.push_back(values.back().constData());
        }
        // Without parameter types the server infers them from the statement; the last 0 asks for
        // results as text.
        PGresult* result = PQexecParams(m_conn, numbered(sql).constData(), int(params.size()), nullptr, pointers.data(), nullptr,
                                        nullptr, 0);
        // Frees the result on return and on throw; state and primary point into it, so the
        // exception's text is built first.
        struct Clear {
            PGresult* r;
            ~Clear() { PQclear(r); }
        } clear{result};
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // Only the primary message: the detail may quote the values of a row.
            const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
            const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
            const std::string code = state ? state : "";
            // Serialization failure and deadlock: the server has undone the transaction, so the
            // same work may succeed when run again.
            const bool retry = code == "40001" || code == "40P01";
            // Reconnects for later calls; this one still throws, as its transaction ended with the
            // old session.
            if (PQstatus(m_conn) != CONNECTION_OK)
                PQreset(m_conn);
            throw SyncStoreError("PostgreSQL " + code + ": " + (primary ? primary : PQerrorMessage(m_conn)), retry);
        }
        QList<SyncServerStore::Row> out;
        const int columns = PQnfields(result);
        for (int r = 0; r < PQntuples(result); ++r) {
            SyncServerStore::Row row;
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue gives an empty string for NULL too, so only this tells them apart.
                if (PQgetisnull(result, r, c)) {
                    row << QVariant();
                    continue;
                }
                const char* text = PQgetvalue(result, r, c);
                const Oid type = PQftype(result, c);
                // Integers and bools both become qint64, as the SQLite back end returns its
                // integers.
                if (type == kInt8 || type == kInt4 || type == kInt2)
                    row << QVariant(qint64(QByteArray(text).toLongLong()));
                else if (type == kBool)
                    row << QVariant(qint64(text[0] == 't' ? 1 : 0));
                else
                    row << QVariant(QString::fromUtf8(text));
            }
            out << row;
        }
        return out;
    }

    void begin() override { exec(QStringLiteral("BEGIN")); }
    void commit() override { exec(QStringLiteral("COMMIT")); }
    void rollback() noexcept override
    {
        // Nothing is open after a failed COMMIT or a reconnect. PQexec reports errors in its
        // result instead of throwing, as noexcept requires.
        if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            PQclear(PQexec(m_conn, "ROLLBACK"));
    }

private:
    PGconn* m_conn;
};

class PostgresStore final : public SyncServerStore {
public:
    // Called here because a virtual call from the base constructor would not reach this class's
    // connect.
    explicit PostgresStore(const QString& uri) : m_uri(uri) { prepareSchema(); }
    bool isPostgres() const override { return true; }

protected:
    std::unique_ptr<Connection> connect() override { return std::make_unique<PostgresConnection>(m_uri); }

private:
    QString m_uri;
};

} // namespace

std::unique_ptr<SyncServerStore> openPostgresSyncStore(const QString& uri) { return std::make_unique<PostgresStore>(uri); }
