#include "db/MyCon.h"

#include "util/MyDataStore.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <utility>

#include <sqlite3.h>

namespace {

int g_busyTimeoutMs = 3000;

/// Failures of the file rather than of the statement, which the user can only
/// understand with the file named.
bool isFileFailure(int code)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void fail(sqlite3* db, const QString& sql)
{
    QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database connection");
    QString advice;
    if (db && isFileFailure(sqlite3_extended_errcode(db))) {
        const char* file = sqlite3_db_filename(db, "main");
        if (file && *file) {
            const QString path = QFile::decodeName(file);
            message += QStringLiteral(": ") + path;
            advice = MyCon::whatToDo(sqlite3_extended_errcode(db), sqlite3_system_errno(db), path);
        }
    }
    if (!sql.isEmpty())
        message += QStringLiteral(" [") + sql.simplified() + QStringLiteral("]");
    if (!advice.isEmpty())
        message += QLatin1Char('\n') + advice;
    throw MyException(message);
}

/// The folder of path, or its nearest ancestor that exists.
QString existingFolder(const QString& path)
{
    QString folder = QFileInfo(path).absolutePath();
    while (!QFileInfo::exists(folder) && folder.size() > 1)
        folder = QFileInfo(folder).absolutePath();
    return folder;
}

/// Owns one prepared statement.
class Statement {
public:
    Statement(sqlite3* db, const QByteArray& sql, int offset, const QString& sqlText)
    {
        if (!db)
            fail(nullptr, sqlText);
        const char* begin = sql.constData() + offset;
        if (sqlite3_prepare_v2(db, begin, static_cast<int>(sql.size() - offset), &m_stmt, &m_tail) != SQLITE_OK)
            fail(db, sqlText);
        m_next = static_cast<int>(m_tail - sql.constData());
    }
    ~Statement() noexcept { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }
    /// Offset of the text after this statement.
    int next() const { return m_next; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    const char* m_tail = nullptr;
    int m_next = 0;
};

bool isNullValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    const int type = v.metaType().id();
    if (type == QMetaType::QString)
        return v.toString().isNull();
    if (type == QMetaType::QByteArray)
        return v.toByteArray().isNull();
    return false;
}

void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& v, const QString& sql)
{
    int rc;
    if (isNullValue(v)) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (v.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, index, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(db, sql);
}

void bindAll(sqlite3* db, sqlite3_stmt* stmt, const QVariantList& params, const QString& sql)
{
    if (sqlite3_bind_parameter_count(stmt) != params.size())
        throw MyException(QStringLiteral("SQL statement expects %1 values, %2 given [%3]")
                              .arg(sqlite3_bind_parameter_count(stmt))
                              .arg(params.size())
                              .arg(sql.simplified()));
    for (int i = 0; i < params.size(); ++i)
        bindValue(db, stmt, i + 1, params[i], sql);
}

QVariant columnValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int bytes = sqlite3_column_bytes(stmt, column);
        return QVariant(text ? QString::fromUtf8(text, bytes) : QString(QLatin1String("")));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        const int bytes = sqlite3_column_bytes(stmt, column);
        return QVariant(data ? QByteArray(data, bytes) : QByteArray(""));
    }
    default:
        return {};
    }
}

bool isBlank(const QByteArray& sql, int from)
{
    for (int i = from; i < sql.size(); ++i)
        if (!QChar::isSpace(static_cast<unsigned char>(sql[i])) && sql[i] != ';')
            return false;
    return true;
}

void applyDefensiveSettings(sqlite3* db)
{
    // A foreign file's schema must not run code of its own with our rights.
    const int settings[][2] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
        {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
        {SQLITE_DBCONFIG_DQS_DDL, 0},
        {SQLITE_DBCONFIG_DQS_DML, 0},
    };
    for (const auto& s : settings)
        if (sqlite3_db_config(db, s[0], s[1], nullptr) != SQLITE_OK)
            fail(db, {});
    if (sqlite3_exec(db, "PRAGMA cell_size_check=ON; PRAGMA mmap_size=0;", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db, {});
}

/// How many prepared queries a connection keeps.
constexpr std::size_t kCachedQueries = 16;

} // namespace

MyCon::~MyCon() noexcept
{
    finalizeCached();
    if (m_db)
        sqlite3_close_v2(m_db);
}

sqlite3_stmt* MyCon::takeCached(const QString& sql)
{
    for (auto it = m_cached.end(); it != m_cached.begin();) {
        --it;
        if (it->first == sql) {
            sqlite3_stmt* stmt = it->second;
            m_cached.erase(it);
            return stmt;
        }
    }
    return nullptr;
}

void MyCon::keep(const QString& sql, sqlite3_stmt* stmt)
{
    // Reset, it holds no lock and no values of this run.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (m_cached.size() >= kCachedQueries) {
        sqlite3_finalize(m_cached.front().second);
        m_cached.erase(m_cached.begin());
    }
    m_cached.emplace_back(sql, stmt);
}

void MyCon::finalizeCached() noexcept
{
    for (auto& entry : m_cached)
        sqlite3_finalize(entry.second);
    m_cached.clear();
}

bool MyCon::getConnection(const QString& path, bool create, bool foreign)
{
    if (create) {
        // The folder is made ahead of the open; if that fails the open says why.
        int cut = path.lastIndexOf(QLatin1Char('\\'));
        if (cut < 0)
            cut = path.lastIndexOf(QLatin1Char('/'));
        if (cut > 0)
            QDir().mkpath(path.left(cut));
    }
    finalizeCached();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int system = db ? sqlite3_system_errno(db) : 0;
        sqlite3_close_v2(db);
        const QString advice = whatToDo(rc, system, path);
        throw MyException(message + QStringLiteral(": ") + path +
                          (advice.isEmpty() ? QString() : QLatin1Char('\n') + advice));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, g_busyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    if (foreign) {
        try {
            applyDefensiveSettings(db);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
    }
    m_db = db;
    m_open = true;
    // The user's own databases are for their owner's eyes only, also those an
    // older program made open to all; the journals SQLite makes beside them
    // take the same mode.
    if (!foreign)
        MyUtilFile::makePrivateFile(path);
    return true;
}

QString MyCon::whatToDo(int code, int systemError, const QString& path)
{
    const int primary = code & 0xff;
    if (primary == SQLITE_FULL || systemError == ENOSPC || systemError == EDQUOT)
        return MyUtil::fordit2(QStringLiteral("The disk is full: free some space on it, then try again."));
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return MyUtil::fordit2(QStringLiteral(
            "Another program holds this database (is Lumenverse running twice?): close it, then try again."));
    const bool fileProblem = primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
                             primary == SQLITE_IOERR || primary == SQLITE_AUTH;
    if (!fileProblem)
        return {};
    const QString folder = existingFolder(path);
    const QFileInfo file(path);
    const bool readOnly = systemError == EROFS || systemError == EACCES || systemError == EPERM ||
                          !QFileInfo(folder).isWritable() || (file.exists() && !file.isWritable());
    if (readOnly)
        return MyUtil::fordit2(QStringLiteral("The folder ## is read-only: allow writing to it, then try again."))
            .replace(QStringLiteral("##"), folder);
    return {};
}

void MyCon::setBusyTimeout(int milliseconds) { g_busyTimeoutMs = std::max(0, milliseconds); }

namespace {

bool isDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

/// Steps one statement to its end. The engine's message when it meets
/// damage, else empty.
QString damageOfStatement(sqlite3* db, const char* sql, QString* firstText = nullptr, QStringList* texts = nullptr,
                          bool* completed = nullptr)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW)
            break;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (firstText && firstText->isNull())
            *firstText = text ? QString::fromUtf8(text) : QStringLiteral("no answer from the check");
        if (texts && text)
            *texts << QString::fromUtf8(text);
    }
    QString damage;
    if (isDamage(rc))
        damage = QString::fromUtf8(sqlite3_errmsg(db));
    if (completed)
        *completed = rc == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return damage;
}

/// Whether a journal or write-ahead log with content lies beside the file.
bool hasLog(const QString& path)
{
    for (const char* suffix : {"-journal", "-wal"})
        if (QFileInfo(path + QLatin1String(suffix)).size() > 0)
            return true;
    return false;
}

/// A file shorter than its own header says lost its end. Only sound once the
/// engine has recovered the file and no log is left beside it.
QString truncation(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith("SQLite format 3"))
        return {}; // the engine names what is wrong with it
    const auto be32 = [&header](int at) {
        return (quint32(quint8(header[at])) << 24) | (quint32(quint8(header[at + 1])) << 16) |
               (quint32(quint8(header[at + 2])) << 8) | quint32(quint8(header[at + 3]));
    };
    quint32 pageSize = (quint32(quint8(header[16])) << 8) | quint32(quint8(header[17]));
    if (pageSize == 1)
        pageSize = 65536;
    // The page count in the header counts only while it belongs to the last change.
    if (be32(24) != be32(92) || be32(28) == 0)
        return {};
    if (file.size() < qint64(be32(28)) * pageSize)
        return QStringLiteral("database disk image is malformed (the file ends before its last page)");
    return {};
}

} // namespace

QString MyCon::findDamage(const QString& path, qint64 fullCheckBytes)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return {};
    }
    sqlite3_busy_timeout(db, g_busyTimeoutMs);
    // The check only reads: closing it must not fold the write-ahead log into
    // the file (a disk flush at every start), the real connection opens next.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The schema is read first, and so the engine recovers the file as any
    // program's open would: it rolls a hot journal back and reads the
    // write-ahead log. Only what it then reads is judged.
    QStringList tables;
    bool schemaRead = false;
    QString damage = damageOfStatement(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND rootpage > 0",
                                       nullptr, &tables, &schemaRead);
    // A log beside the file still holds pages of it: a commit or a checkpoint
    // stopped half-way leaves the file shorter than its header says, and it
    // is whole as the engine reads it.
    if (damage.isEmpty() && schemaRead && !hasLog(path))
        damage = truncation(path);

    // Then each table's first and last rows, cheap, which walk the edges of
    // its tree where a cut or overwritten file shows.
    for (const QString& table : std::as_const(tables)) {
        if (!damage.isEmpty())
            break;
        QString quoted = table;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        for (const char* order : {"ASC", "DESC"}) {
            const QByteArray sql =
                QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid %2 LIMIT 1").arg(quoted, QLatin1String(order)).toUtf8();
            damage = damageOfStatement(db, sql.constData());
            if (!damage.isEmpty())
                break;
        }
    }
    // Then every page, unless the file is too large to be read whole at each
    // start (the engine's check cannot be stopped half-way); what it does not
    // reach, a statement that meets it reports.
    const qint64 bytes = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    if (damage.isEmpty() && bytes <= fullCheckBytes) {
        QString answer;
        damage = damageOfStatement(db, "PRAGMA quick_check(1)", &answer);
        if (damage.isEmpty() && !answer.isNull() && answer != QLatin1String("ok"))
            damage = answer;
    }
    sqlite3_close_v2(db);
    return damage;
}

namespace {

/// Owns a connection of the copy.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() noexcept { sqlite3_close_v2(db); }
};

QString quotedName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

/// Runs one statement of the copy's own text; whether it succeeded.
bool runOne(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    bool done = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt, &tail) == SQLITE_OK &&
                stmt && isBlank(text, static_cast<int>(tail - text.constData()));
    done = done && sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return done;
}

/// Copies the rows of one table in rowid order up or down, until the first
/// that cannot be read; rows copied already are kept as they are.
qint64 copyRows(sqlite3* from, sqlite3* to, const QString& table, const QStringList& columns, const char* order)
{
    const QString names = QStringLiteral("rowid, ") + columns.join(QStringLiteral(", "));
    const QByteArray select =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid %3").arg(names, table, QLatin1String(order)).toUtf8();
    QStringList marks;
    for (qsizetype i = 0; i <= columns.size(); ++i)
        marks << QStringLiteral("?");
    const QByteArray insert = QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                                  .arg(table, names, marks.join(QStringLiteral(", ")))
                                  .toUtf8();
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    qint64 copied = 0;
    if (sqlite3_prepare_v2(from, select.constData(), -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(to, insert.constData(), -1, &write, nullptr) == SQLITE_OK) {
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int c = 0; c <= columns.size(); ++c)
                sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
            if (sqlite3_step(write) == SQLITE_DONE)
                copied += sqlite3_changes(to);
            sqlite3_reset(write);
        }
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    return copied;
}

} // namespace

qint64 MyCon::copyReadable(const QString& path, const QString& copyPath)
{
    Connection from;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &from.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    // The damaged file's schema is text of unknown bytes now: it runs no code.
    try {
        applyDefensiveSettings(from.db);
    } catch (const MyException&) {
        return -1;
    }
    struct Entry {
        QString type, name, sql;
    };
    QList<Entry> schema;
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(from.db,
                               "SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'index') AND "
                               "sql IS NOT NULL AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY type DESC",
                               -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                schema.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                               QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))),
                               QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)))});
        sqlite3_finalize(stmt);
    }
    if (schema.isEmpty() || QFileInfo::exists(copyPath))
        return -1;
    Connection to;
    if (sqlite3_open_v2(QFile::encodeName(copyPath).constData(), &to.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        return -1;
    // Only plain tables and indexes are made again, from their own statements.
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE "), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(QStringLiteral("^CREATE (UNIQUE )?INDEX "),
                                          QRegularExpression::CaseInsensitiveOption);
    qint64 copied = 0;
    runOne(to.db, QStringLiteral("BEGIN"));
    for (const Entry& e : std::as_const(schema)) {
        if (e.type != QLatin1String("table") || !table.match(e.sql).hasMatch() || !runOne(to.db, e.sql))
            continue;
        QStringList columns;
        sqlite3_stmt* info = nullptr;
        const QByteArray pragma =
            (QStringLiteral("PRAGMA table_info(") + quotedName(e.name) + QLatin1Char(')')).toUtf8();
        if (sqlite3_prepare_v2(to.db, pragma.constData(), -1, &info, nullptr) == SQLITE_OK)
            while (sqlite3_step(info) == SQLITE_ROW)
                columns << quotedName(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1))));
        sqlite3_finalize(info);
        if (columns.isEmpty())
            continue;
        // From both ends: a damaged page in the middle hides only its own rows.
        copied += copyRows(from.db, to.db, quotedName(e.name), columns, "ASC");
        copied += copyRows(from.db, to.db, quotedName(e.name), columns, "DESC");
    }
    for (const Entry& e : std::as_const(schema))
        if (e.type == QLatin1String("index") && index.match(e.sql).hasMatch())
            runOne(to.db, e.sql);
    if (!runOne(to.db, QStringLiteral("COMMIT"))) {
        sqlite3_close_v2(std::exchange(to.db, nullptr));
        QFile::remove(copyPath);
        return -1;
    }
    return copied;
}

void MyCon::sqlExecute(const QString& sql, const QVariantList& params)
{
    // The kept queries stay: the engine prepares one anew when the schema has
    // changed under it, and a write or a transaction leaves them as they are.
    const QByteArray text = sql.toUtf8();
    int offset = 0;
    bool first = true;
    while (first || !isBlank(text, offset)) {
        Statement stmt(m_db, text, offset, sql);
        if (!stmt.get()) { // only blanks or a comment were left
            offset = stmt.next();
            if (first && !params.isEmpty())
                throw MyException(QStringLiteral("SQL statement is empty"));
            first = false;
            continue;
        }
        if (first)
            bindAll(m_db, stmt.get(), params, sql);
        else if (!params.isEmpty())
            throw MyException(QStringLiteral("Values can be given to one SQL statement only [%1]").arg(sql.simplified()));
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            fail(m_db, sql);
        offset = stmt.next();
        first = false;
    }
}

MyResultSet MyCon::runQuery(const QString& sql, const QVariantList& params)
{
    // Owns the statement until it goes back to the cache; an error finalizes it.
    struct Running {
        sqlite3_stmt* stmt = nullptr;
        ~Running() noexcept { sqlite3_finalize(stmt); }
    } running;
    running.stmt = m_db ? takeCached(sql) : nullptr;
    if (!running.stmt) {
        const QByteArray text = sql.toUtf8();
        if (!m_db)
            fail(nullptr, sql);
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &running.stmt, &tail) !=
            SQLITE_OK)
            fail(m_db, sql);
        if (!running.stmt)
            throw MyException(QStringLiteral("SQL query is empty"));
    }
    sqlite3_stmt* stmt = running.stmt;
    bindAll(m_db, stmt, params, sql);
    MyResultSet result;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Counted after the first step: a kept "SELECT *" is prepared anew
        // there when the table has changed.
        const int columns = sqlite3_column_count(stmt);
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << columnValue(stmt, c);
        result.rows << std::move(row);
    }
    if (rc != SQLITE_DONE)
        fail(m_db, sql);
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c)
        result.columnNames << QString::fromUtf8(sqlite3_column_name(stmt, c)).trimmed();
    // A pragma's answer is fixed when it is prepared.
    if (sqlite3_stmt_readonly(stmt) && !sql.trimmed().startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive))
        keep(sql, std::exchange(running.stmt, nullptr));
    return result;
}

int MyCon::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

std::unique_ptr<MyDataStore> MyCon::getFirstResultSet(const QString& sql, const QList<int>& types,
                                                      const QVariantList& params)
{
    const MyResultSet rows = runQuery(sql, params);
    return std::make_unique<MyDataStore>(this, &rows, types);
}

void MyCon::close()
{
    finalizeCached();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_open = false;
}
