/*
 * Keeps user data in an SQLite file: it creates and upgrades the tables, hands out ids, keeps item
 * order numbers in step with the names and tells listeners what changed. User-data writes hold a
 * StoreWrite and go through execSQL, which notes the touched table in m_pending; the collected
 * change is announced when the outermost write ends, or at commit inside a transaction. Rows about
 * to be deleted are recorded first, while they can still be read. Highest ids, counts and the last
 * item handle are cached, so a write that affects them has to update or reset those caches.
 */
#include "db/MyDbSQL.h"

#include "db/MyCon.h"
#include "db/MyDbItemSQL.h"
#include "db/MyDbTransaction.h"
#include "db/MyUserDataEvents.h"
#include "search/MySearchKey.h"
#include "util/MyClock.h"
#include "prgutil/MyLanguageUtil.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <algorithm>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cstdio>

namespace {

/// Set while one of the program's own files is opened (openOwnDbWith).
thread_local int g_openingOwnDb = 0;

// Shared by all MyDbSQL objects, for the trace lines and getOpenedTransactions; whether one
// particular database is in a transaction is told by its m_inTransaction.
int s_openedTransactions = 0;

void trace(const char* operation)
{
    std::fprintf(stdout, "%s openedTransactions:%d\n", operation, s_openedTransactions);
    std::fflush(stdout);
}

bool isTextType(const QString& type)
{
    // The bare type name is compared, so "varchar" counts as text, but "VARCHAR(20)" does not.
    const QString t = type.toUpper();
    return t == QLatin1String("VARCHAR") || t == QLatin1String("TEXT") || t == QLatin1String("CHAR") ||
           t == QLatin1String("LONGVARCHAR");
}

/// A default as the comparison and the null repair see it.
QString normalizedDefault(const QString& value, bool textType)
{
    if (!textType)
        return value;
    // A null default and an empty one both end as two single quotes, so a text column does not
    // look changed just because one side states no default. The null is made an empty text first,
    // since quote2 would write it as the bare word null. A value that already starts with a quote
    // is taken as finished SQL.
    const QString v = value.isNull() ? QString(QLatin1String("")) : value;
    return v.startsWith(QLatin1Char('\'')) ? v : MyDbSQL::quote2(v);
}

/// A column name read from the file, written so that it can only be a name.
QString identifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString quoted = name;
    // Inside a quoted SQL name a double quote is written twice, so a"b becomes "a""b" and cannot
    // end the name early.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString valueText(const QVariant& v)
{
    // SQL NULL becomes a null QString, not an empty one; getProperty and isCreationFinished rely
    // on that difference to tell a missing value from an empty text.
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

/// The user-data tables whose changes are announced.
bool isUserTable(QStringView table)
{
    // The names are compared in lower case because SQLite ignores case in table names. dbparameter
    // and sync_deleted are not listed, so writing to them announces nothing.
    static const QSet<QString> tables{
        QStringLiteral("item"),          QStringLiteral("item_content"), QStringLiteral("item_highlight"),
        QStringLiteral("item_property"), QStringLiteral("item_verse"),   QStringLiteral("commentary"),
        QStringLiteral("module"),        QStringLiteral("property"),     QStringLiteral("file")};
    return tables.contains(table.toString().toLower());
}

/// Reads the words of a statement: names, keywords and single characters,
/// a quoted text as one.
class StatementWords {
public:
    explicit StatementWords(const QString& sql) : m_sql(sql) { }
    // Gives the next word, or an empty view at the end. The statement UPDATE item SET name='it''s'
    // yields UPDATE, item, SET, name, = and then the whole literal with its quotes.
    QStringView next()
    {
        while (m_pos < m_sql.size() && m_sql.at(m_pos).isSpace())
            ++m_pos;
        const qsizetype start = m_pos;
        if (m_pos >= m_sql.size())
            return {};
        const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
        if (isWordChar(m_sql.at(m_pos))) {
            while (m_pos < m_sql.size() && isWordChar(m_sql.at(m_pos)))
                ++m_pos;
        } else if (m_sql.at(m_pos) == u'\'') {
            ++m_pos;
            while (m_pos < m_sql.size()) {
                if (m_sql.at(m_pos++) != u'\'')
                    continue;
                // A doubled quote belongs to the text and does not close it. Stepping over it
                // keeps the literal one word, so a comma or the word WHERE inside a text is not
                // read as part of the statement.
                if (m_pos < m_sql.size() && m_sql.at(m_pos) == u'\'')
                    ++m_pos;
                else
                    break;
            }
        } else {
            ++m_pos;
        }
        return QStringView(m_sql).mid(start, m_pos - start);
    }

private:
    // Held by reference, and the views returned by next point into it, so the statement has to
    // outlive both this reader and its words.
    const QString& m_sql;
    qsizetype m_pos = 0;
};

bool is(QStringView word, const char* keyword)
{
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

struct WrittenTable {
    QString table;
    /// An UPDATE of the sync's bookkeeping columns only.
    bool trackingOnly = false;
};

/// The table an INSERT, REPLACE, UPDATE or DELETE writes; an empty name for
/// any other statement.
WrittenTable writtenTable(const QString& sql)
{
    StatementWords words(sql);
    QStringView w = words.next();
    WrittenTable out;
    if (is(w, "INSERT") || is(w, "REPLACE")) {
        w = words.next();
        // In INSERT OR REPLACE INTO item, the word after OR is skipped so that the next one read
        // is INTO. UPDATE OR IGNORE item below is handled the same way.
        if (is(w, "OR")) {
            words.next();
            w = words.next();
        }
        if (is(w, "INTO"))
            out.table = words.next().toString();
    } else if (is(w, "DELETE")) {
        if (is(words.next(), "FROM"))
            out.table = words.next().toString();
    } else if (is(w, "UPDATE")) {
        w = words.next();
        if (is(w, "OR")) {
            words.next();
            w = words.next();
        }
        out.table = w.toString();
        // Without SET directly after the table name the assigned columns are not examined.
        // trackingOnly stays false then, and the statement counts as a change of user data.
        if (!is(words.next(), "SET"))
            return out;
        // The assigned columns: a name before each "=" at the top level of the SET clause.
        bool trackingOnly = true;
        // Depth keeps commas and keywords inside parentheses from being read as part of the SET
        // list: in SET order_num = (SELECT max(a, b) FROM t), order_num is the one column found.
        // After a column name, the words of its value are passed over until the next comma at
        // depth 0.
        int depth = 0;
        bool expectColumn = true;
        for (w = words.next(); !w.isEmpty(); w = words.next()) {
            if (w == u"(")
                ++depth;
            else if (w == u")")
                --depth;
            else if (depth == 0 && (is(w, "WHERE") || is(w, "FROM")))
                break;
            else if (depth == 0 && w == u",")
                expectColumn = true;
            else if (expectColumn) {
                // One ordinary column is enough to clear the flag for good: SET mod_up_id = 0,
                // name = ? gives true for the first column and false from the second on.
                trackingOnly = trackingOnly && (is(w, "mod_up_id") || is(w, "mod_dev_id"));
                expectColumn = false;
            }
        }
        out.trackingOnly = trackingOnly;
    }
    return out;
}

/// More verses than this are no help to a redraw: the table counts as changed throughout.
constexpr int kMaxNamedRows = 500;

/// Adds a verse or highlighted row once, or past the limit marks the table's rows unknown.
template <class T>
void addNamed(MyUserDataChange& change, QList<T>& list, const T& value, const QString& table)
{
    if (change.tablesWithUnknownRows.contains(table) || list.contains(value))
        return;
    // Verses from item_verse and commentary share one list, so the limit counts them together. The
    // 501st distinct value is not added; it marks the table it came from as unknown, and the
    // entries already listed stay.
    if (list.size() >= kMaxNamedRows)
        change.tablesWithUnknownRows.insert(table);
    else
        list.append(value);
}

} // namespace

// ---------------------------------------------------------------- opening

MyDbSQL::MyDbSQL(DeferOpen) {}

// Delegating first means the object counts as constructed before the file is opened, so the
// destructor still runs if openAndPrepare throws.
MyDbSQL::MyDbSQL(const QString& path, bool create) : MyDbSQL(DeferOpen{}) { openAndPrepare(path, create); }

MyDbSQL::~MyDbSQL() noexcept = default;

void MyDbSQL::openAndPrepare(const QString& path, bool create, bool foreign)
{
    // Settings remembered from an earlier file must not answer for the one being opened.
    m_settingsCache.clear();
    m_moduleMessageDisplayed = false;
    setFileName(path);
    m_filePath = path;
    m_foreign = foreign;
    m_con = std::make_unique<MyCon>();
    m_con->setOpen(true);
    openDatabase(path, create);
    // A file that is no database fails here, before any upgrade can hide it.
    queryRows(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    // A new file stays without tables here; createDb fills it afterwards.
    if (!create)
        updateDb();
    // One of the program's own files keeps its write-ahead log (openOwnDbWith
    // sets it): taken out of it and back, the log would be folded into the
    // file and the disk flushed several times at every start.
    if (g_openingOwnDb > 0)
        return;
    try {
        queryRows(QStringLiteral("PRAGMA journal_mode = DELETE"));
    } catch (...) {
        // The journal mode is a preference; the database works without it.
    }
}

bool MyDbSQL::openDatabase(const QString& path, bool create)
{
    m_filePath = path;
    return m_con->getConnection(path, create, m_foreign);
}

void MyDbSQL::execSQL(const QString& sql, const QVariantList& params)
{
    m_con->sqlExecute(sql, params);
    // Has to follow the statement directly: noteStatement asks for the change count, which
    // describes the latest write. A statement that throws is not noted.
    noteStatement(sql);
}

std::unique_ptr<MyDataStore> MyDbSQL::query(const QString& sql, const QList<int>& types, const QVariantList& params)
{
    return m_con->getFirstResultSet(sql, types, params);
}

std::unique_ptr<MyDataStore> MyDbSQL::table(const MyResultSet& rows, const QList<int>& types) const
{
    // Built from rows that are already in memory, which lets a caller adjust values first, as
    // getItemHighLight does.
    return std::make_unique<MyDataStore>(m_con.get(), &rows, types);
}

MyResultSet MyDbSQL::queryRows(const QString& sql, const QVariantList& params) { return m_con->runQuery(sql, params); }

QVariant MyDbSQL::queryValue(const QString& sql, const QVariantList& params)
{
    const MyResultSet rs = queryRows(sql, params);
    return rs.value(0, 0);
}

// An object without a connection counts as closed, so the test also works before openAndPrepare
// has run.
bool MyDbSQL::isClosed() const { return !m_con || !m_con->isOpen(); }

void MyDbSQL::close()
{
    if (m_con)
        m_con->close();
}

void MyDbSQL::setDbModuleCode(const QString& code)
{
    throw MyException(QStringLiteral("The database has no module code to replace with ") + code + QStringLiteral(": ") +
                      m_filePath);
}

// ----------------------------------------------------------- transactions

void MyDbSQL::beginTransaction()
{
    // The count covers the other databases of the program too, so a line is printed whenever a
    // transaction is already open somewhere.
    if (s_openedTransactions != 0)
        trace("beginTransaction");
    // Takes the write lock now instead of at the first change, so a competing writer makes the
    // transaction fail at its start and not halfway. If it fails, neither the count nor the flag
    // has been touched.
    execSQL(QStringLiteral("BEGIN EXCLUSIVE;"));
    ++s_openedTransactions;
    m_inTransaction = true;
}

void MyDbSQL::commitTransaction()
{
    if (s_openedTransactions != 1)
        trace("commitTransaction");
    // When COMMIT throws, nothing below runs: the count, the handed-out ids and the collected
    // change stay in place for a rollback.
    execSQL(QStringLiteral("COMMIT;"));
    --s_openedTransactions;
    m_handedOut.clear();
    // Cleared before the announcement, so that a listener that writes in response gets its own
    // announcement; while the flag is set, StoreWrite would hold that change back.
    m_inTransaction = false;
    announce();
}

void MyDbSQL::rollbackTransaction() noexcept
{
    if (s_openedTransactions != 1)
        trace("rollbackTransaction");
    try {
        execSQL(QStringLiteral("ROLLBACK;"));
        --s_openedTransactions;
    } catch (...) {
        // The failure that led here is the one the caller reports.
    }
    // Ids given out in the undone transaction are not given out again. If the highest stored id is
    // back at 11 but 12 was handed out, the floor of 12 makes the next id 13, and code still
    // holding 12 cannot meet a different row under it.
    for (auto it = m_handedOut.cbegin(); it != m_handedOut.cend(); ++it)
        m_idFloor[it.key()] = std::max(m_idFloor.value(it.key()), it.value());
    m_handedOut.clear();
    m_inTransaction = false;
    // The collected change is dropped without an announcement, as the rows it names were undone.
    m_pending.reset();
    // Counts, orders and the last item may describe rolled-back rows.
    initCache();
}

int MyDbSQL::getOpenedTransactions() { return s_openedTransactions; }

QString MyDbSQL::quote2(const QString& text)
{
    // A null text becomes the bare SQL word null, an empty one becomes two quotes, and O'Neil
    // becomes 'O''Neil'.
    if (text.isNull())
        return QStringLiteral("null");
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// ----------------------------------------------------------------- schema

MyDbSQLTable MyDbSQL::getDbparameterTable()
{
    MyDbSQLTable t(QStringLiteral("dbparameter"));
    t.addDef(QStringLiteral("name"), QStringLiteral("VARCHAR"), QStringLiteral("NOT NULL"));
    t.addDef(QStringLiteral("value"), QStringLiteral("VARCHAR"));
    t.addIndex(QStringLiteral("UNIQUE INDEX"), QStringLiteral("IX_parameter_1"), {QStringLiteral("name")});
    return t;
}

MyDbSQLTable MyDbSQL::getSyncDeletedTable()
{
    MyDbSQLTable t(QStringLiteral("sync_deleted"));
    t.addDef(QStringLiteral("table_name"), QStringLiteral("VARCHAR"), QStringLiteral("NOT NULL"));
    t.addDef(QStringLiteral("table_unique_code"), QStringLiteral("VARCHAR"), QStringLiteral("NOT NULL"));
    // The pair is unique, so deleting a row with the same code again replaces its mark through the
    // INSERT OR REPLACE in deleteRecorded.
    t.addIndex(QStringLiteral("UNIQUE INDEX"), QStringLiteral("IX_sync_deleted_1"),
               {QStringLiteral("table_name"), QStringLiteral("table_unique_code")});
    return t;
}

QList<MyDbSQLTable> MyDbSQL::getTableDefs()
{
    // Both createDb and updateDb walk this list, so a table added here reaches new files at once
    // and existing files when their stored version differs.
    return {getDbparameterTable(),   getFileTable(),        getItemTable(),        getItemContentTable(),
            getItemHighlightTable(), getItemPropertyTypeTable(), getItemVerseTable(), getCommentaryTable(),
            getModuleTable(),        getPropertyTypeTable(), getSyncDeletedTable()};
}

// Compared with the stored STRU_VERSION at opening. A changed column or index definition reaches
// existing files only when this text changes too, because updateDb returns early on equal
// versions.
QString MyDbSQL::getDefStruVersion() { return QStringLiteral("1.2"); }

void MyDbSQL::createDb(const QString& dictType, const QString& moduleName,
                       const MyHashMap<QString, QString>* extraParameters)
{
    const QList<MyDbSQLTable> defs = getTableDefs();
    MyDbTransaction transaction(*this);
    for (const MyDbSQLTable& def : defs) {
        // Tables that are already there keep their rows and indexes, so running this on a partly
        // filled file adds just what is absent.
        if (isTableExist(def.getName()))
            continue;
        execSQL(def.getCreateTable());
        for (int i = 0; i < def.getIndexCount(); ++i)
            execSQL(def.getCreateIndex(i));
    }
    // DICT_TYPE is what isCreationFinished looks for. It is written in the same transaction as the
    // tables, so a creation that fails leaves neither behind.
    setDbParameter(QStringLiteral("DICT_TYPE"), dictType);
    setDbParameter(QStringLiteral("MODULE_NAME"), moduleName);
    clearStruVersionCache();
    setDbParameter(QStringLiteral("STRU_VERSION"), getDefStruVersion());
    // Written after the fixed settings, so an extra parameter of the same name replaces the value
    // set above.
    if (extraParameters)
        for (const auto& [name, value] : extraParameters->map)
            setDbParameter(name, value);
    transaction.commit();
}

bool MyDbSQL::isCreationFinished()
{
    // The table is tested first, because reading a setting from a file without dbparameter would
    // fail as a statement.
    return isTableExist(QStringLiteral("dbparameter")) && !getDbParameter(QStringLiteral("DICT_TYPE")).isNull();
}

namespace {

/// Moves a damaged file and its journal to a free name beside it; returns that name.
QString keepAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    // When the stamped name is taken, the same name with -2 is tried, then -3 and so on, so an
    // earlier kept file is not overwritten.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    // Throwing here ends the opening, and the damaged file stays where it is instead of being
    // replaced by a new one.
    if (!QFile::rename(path, aside))
        throw MyException(QStringLiteral("The damaged database file cannot be moved aside: ") + path);
    // A journal or log left beside the new file would be played into it.
    for (const char* suffix : {"-journal", "-wal"}) {
        const QString journal = path + QLatin1String(suffix);
        // SQLite finds a journal by the database name plus a suffix, so the journal moves to the
        // matching new name and can still be read with its file. If it cannot be moved it is
        // deleted, since it must not stay beside the new database.
        if (QFileInfo::exists(journal) && !QFile::rename(journal, aside + QLatin1String(suffix)))
            QFile::remove(journal);
    }
    // This is SQLite's shared-memory index of the log, which it rebuilds when needed, so nothing
    // is lost by removing it.
    QFile::remove(path + QStringLiteral("-shm"));
    return aside;
}

/// Tells the user, and the error log, where the damaged file went and where
/// the copy of what could still be read of it is, when there is one.
void reportKeptAside(const QString& path, const QString& aside, const QString& damage)
{
    // The copy takes over the stamp and number of the kept file: a.db.damaged-S-2 is paired with
    // a.db.readable-S-2.
    const QString copy =
        path + QStringLiteral(".readable-") + aside.mid(path.size() + QStringLiteral(".damaged-").size());
    QString message = MyUtil::fordit2(QStringLiteral("This database file may be damaged:")) + QLatin1Char(' ') + path +
                      QStringLiteral("\n(") + damage + QStringLiteral(")\n") +
                      MyUtil::fordit2(QStringLiteral("It was kept aside as:")) + QLatin1Char(' ') + aside +
                      QLatin1Char('\n');
    // The copy is mentioned only for a result of zero or more; a negative one leaves these lines
    // out of the message.
    if (MyCon::copyReadable(aside, copy) >= 0)
        message +=
            MyUtil::fordit2(QStringLiteral("What could still be read of it was copied to:")) + QLatin1Char(' ') + copy +
            QLatin1Char('\n') +
            MyUtil::fordit2(QStringLiteral("To use that copy, close the program and put it in place of the file.")) +
            QLatin1Char('\n');
    message += MyUtil::fordit2(QStringLiteral("A new, empty database was started."));
    // Logged before the message is shown, so the names of the kept files are already on record
    // while the user reads it.
    MyUtil::errorLog2(QString(), message, nullptr);
    MyUtil::msgError2(QString(), message);
}

/// Removes the log files of a database file that is gone or empty, so that a
/// new file is not made from another file's pages.
void removeStaleLogs(const QString& path)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

// Brings one of the program's own files to a usable state in a fixed order: an empty file is
// removed, a damaged one is set aside, make opens or creates the database, missing tables are
// created, and then the name index and the journal mode are set. make is told to create when no
// file is left at the path.
std::shared_ptr<MyDbSQL> MyDbSQL::openOwnDbWith(const QString& path, const QString& name,
                                                const MyHashMap<QString, QString>* extraParameters,
                                                const OwnDbMaker& make)
{
    const QFileInfo info(path);
    // A file of zero bytes holds no data and is treated as if it had not been created; its logs go
    // with it, since they belong to no content.
    if (info.exists() && info.isFile() && info.size() == 0) {
        QFile::remove(path);
        removeStaleLogs(path);
    }
    bool exists = QFileInfo::exists(path);
    if (exists) {
        // Looked at before make opens the database, while the file can still be renamed and before
        // an upgrade writes to it.
        const QString damage = MyCon::findDamage(path);
        if (!damage.isEmpty()) {
            const QString aside = keepAside(path);
            exists = false;
            reportKeptAside(path, aside, damage);
        }
    }
    std::shared_ptr<MyDbSQL> db;
    {
        // While this is above zero, openAndPrepare leaves the journal mode alone. It is a counter,
        // so nested openings work, and the guard lowers it again even when make throws.
        ++g_openingOwnDb;
        const auto opened = qScopeGuard([] { --g_openingOwnDb; });
        db = make(path, !exists);
    }
    // Covers both a new file and an existing one whose creation did not finish, recognised by its
    // missing DICT_TYPE.
    if (!db->isCreationFinished())
        db->createDb(name, name, extraParameters);
    // Items are kept numbered by name: a write finds its neighbours through
    // this index instead of reading every item.
    if (db->isTableExist(QStringLiteral("item"))) {
        try {
            // This index is not part of getItemTable, so a rebuild by getUpdateTableRuns, which
            // drops the old table, loses it. Creating it here at each opening brings it back.
            db->execSQL(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_item_name ON item (name, id)"));
        } catch (...) {
            // A read-only file is only read; its writes fail with their own error.
        }
    }
    // A commit then waits for no disk flush, yet survives the process being
    // killed: the log is in the system's cache before the commit returns.
    // Only a power cut may lose the last commits; the file stays whole.
    try {
        db->queryRows(QStringLiteral("PRAGMA journal_mode = WAL"));
        db->execSQL(QStringLiteral("PRAGMA synchronous = NORMAL"));
    } catch (...) {
        // A file system without shared memory keeps the slower, just as safe journal.
    }
    return db;
}

void MyDbSQL::updateDb()
{
    // A file without dbparameter has no version to compare and goes through the upgrade, which
    // creates the table.
    if (isTableExist(QStringLiteral("dbparameter")) && getStruVersion() == getDefStruVersion())
        return;
    const QList<MyDbSQLTable> defs = getTableDefs();
    MyDbTransaction transaction(*this);
    for (const MyDbSQLTable& def : defs) {
        if (isTableExist(def.getName())) {
            for (const QString& sql : getUpdateTableRuns(def))
                execSQL(sql);
        } else {
            execSQL(def.getCreateTable());
            for (int i = 0; i < def.getIndexCount(); ++i)
                execSQL(def.getCreateIndex(i));
        }
    }
    clearStruVersionCache();
    // Stored in the same transaction as the table changes. If one of them fails, the old version
    // stays in the file and the upgrade is tried again at the next opening.
    setDbParameter(QStringLiteral("STRU_VERSION"), getDefStruVersion());
    transaction.commit();
}

// Gives the statements that bring a table to its wanted form, or none when it already has it; the
// caller runs them. SQLite can alter few things in place, so the table is built anew under a
// temporary name, filled from the old one and renamed.
QStringList MyDbSQL::getUpdateTableRuns(const MyDbSQLTable& table)
{
    MyDbSQLTable present(table.getName());
    present.fillTableNameFromDb(*this);
    const auto& want = table.getColumns();
    const auto& have = present.getColumns();

    bool matches = want.size() == have.size();
    // Columns are compared by position, so the same columns in another order also lead to a
    // rebuild. Names ignore case, types and constraints do not, and text defaults are compared in
    // their quoted form.
    for (int i = 0; matches && i < want.size(); ++i) {
        const bool text = isTextType(want[i].type);
        matches = want[i].name.compare(have[i].name, Qt::CaseInsensitive) == 0 && want[i].type == have[i].type &&
                  want[i].constraint == have[i].constraint &&
                  normalizedDefault(want[i].defaultValue, text) == normalizedDefault(have[i].defaultValue, text);
    }
    if (matches)
        return {};

    const QString name = table.getName();
    const QString temp = QStringLiteral("Temp_") + name + QLatin1Char('0');
    QStringList runs;
    // A leftover table of that name would make the CREATE below fail.
    if (isTableExist(temp))
        runs << MyDbSQLTable::dropTable(temp);
    runs << table.getCreateTable(temp);
    for (const auto& column : have) {
        const int n = table.findColumn(column.name);
        // Repairs a column that had no constraint and becomes NOT NULL: its NULLs are replaced in
        // the old table first, or the copy would fail at the first of them. Columns that are
        // dropped, or were constrained before, need no such step.
        if (n < 0 || !column.constraint.isEmpty() ||
            want[n].constraint.compare(QLatin1String("NOT NULL"), Qt::CaseInsensitive) != 0)
            continue;
        const QString value = normalizedDefault(want[n].defaultValue, isTextType(want[n].type));
        // A column that is not text and has no default offers nothing to put in place of NULL.
        if (value.isEmpty())
            continue;
        const QString id = identifier(column.name);
        runs << QStringLiteral("UPDATE ") + name + QStringLiteral(" SET ") + id + QStringLiteral(" = ") + value +
                    QStringLiteral(" WHERE ") + id + QStringLiteral(" IS NULL");
    }
    // Just these columns are carried over. A new column takes its default, a column no longer
    // wanted disappears with the old table, and with no shared column the new table starts empty.
    const QString shared = table.getColumnNames(present);
    if (!shared.isEmpty())
        runs << QStringLiteral("INSERT INTO ") + temp + QLatin1Char('(') + shared + QStringLiteral(")  SELECT ") + shared +
                    QStringLiteral(" FROM ") + name;
    runs << table.getDropTable();
    runs << QStringLiteral("ALTER TABLE ") + temp + QStringLiteral(" RENAME TO ") + name;
    // Index names are unique within an SQLite database, and the old indexes go only when the old
    // table is dropped, so these statements have to come last.
    for (int i = 0; i < table.getIndexCount(); ++i)
        runs << table.getCreateIndex(i);
    return runs;
}

bool MyDbSQL::isTableExist(const QString& name)
{
    // This comparison respects case, unlike SQLite's own lookup of table names, so the name must
    // be spelled as it was created.
    const QVariant count =
        queryValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' and name=?"), {name});
    return count.isValid() && !count.isNull() && count.toLongLong() != 0;
}

// --------------------------------------------------------------- settings

QString MyDbSQL::getDbParameter(const QString& name)
{
    const auto it = m_settingsCache.constFind(name);
    if (it != m_settingsCache.constEnd())
        return *it;
    const QString value = valueText(queryValue(QStringLiteral("SELECT value FROM dbparameter WHERE name=?"), {name}));
    // A missing setting is remembered too, as a null text, until the name is written or deleted.
    // Code that changes dbparameter therefore has to go through setDbParameter or
    // deleteDbParameter.
    m_settingsCache.insert(name, value);
    return value;
}

void MyDbSQL::setDbParameter(const QString& name, const QString& value)
{
    // The entry is dropped, not replaced, so the next read takes what the file holds, also when
    // the statement below fails.
    m_settingsCache.remove(name);
    execSQL(QStringLiteral("INSERT OR REPLACE INTO dbparameter (name, value) VALUES (?,?)"), {name, value});
}

void MyDbSQL::deleteDbParameter(const QString& name)
{
    m_settingsCache.remove(name);
    execSQL(QStringLiteral("DELETE FROM dbparameter WHERE name=?"), {name});
}

QString MyDbSQL::getProperty(const QString& name, const QString& defaultValue)
{
    const QString value = getDbParameter(name);
    // A setting stored as an empty text is not missing and is returned as it is.
    return value.isNull() ? defaultValue : value;
}

std::optional<bool> MyDbSQL::getBoolProperty(const QString& name, const QString& defaultValue)
{
    const QString value = getProperty(name, defaultValue);
    if (value.isNull())
        return std::nullopt;
    // Spaces and case do not matter, so " Yes " is true. A text in neither list, such as "maybe",
    // prints a line and counts as false; nullopt is kept for a setting that is missing and has no
    // default.
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("true") || v == QLatin1String("t") || v == QLatin1String("yes") || v == QLatin1String("y") ||
        v == QLatin1String("1"))
        return true;
    if (!(v == QLatin1String("false") || v == QLatin1String("f") || v == QLatin1String("no") ||
          v == QLatin1String("n") || v == QLatin1String("0")))
        std::fprintf(stdout, "convertToBoolean:%s:  class:QString\n", v.toUtf8().constData());
    return false;
}

double MyDbSQL::getDoubleProperty(const QString& name)
{
    const QString value = getProperty(name);
    if (value.isNull())
        return 0.0;
    // A missing setting and an unreadable one both give 0.0. The conversion does not follow the
    // user's locale: "1.5" is read, "1,5" is not.
    bool ok = false;
    const double d = value.trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

QString MyDbSQL::getLanguage() { return MyLanguageUtil::getCurLanguageCode(); }

// ------------------------------------------------------ user-data tables

namespace {

const QString kInteger = QStringLiteral("INTEGER");
const QString kNotNull = QStringLiteral("NOT NULL");

/// The two change-tracking columns every user-data table ends with.
void addTracking(MyDbSQLTable& t)
{
    // Content writes set mod_up_id back to 0, and deleteRecorded leaves a mark for rows whose
    // mod_dev_id is not 0. Both start at 0, so a row that is deleted before mod_dev_id has been
    // set leaves no mark.
    t.addDef(QStringLiteral("mod_up_id"), kInteger, kNotNull, QStringLiteral("0"));
    t.addDef(QStringLiteral("mod_dev_id"), kInteger, kNotNull, QStringLiteral("0"));
}

void addIndexes(MyDbSQLTable& t, std::initializer_list<std::pair<const char*, QStringList>> unique,
                std::initializer_list<std::pair<const char*, QStringList>> plain)
{
    for (const auto& [name, cols] : unique)
        t.addIndex(QStringLiteral("UNIQUE INDEX"), QString::fromLatin1(name), cols);
    for (const auto& [name, cols] : plain)
        t.addIndex(QStringLiteral("INDEX"), QString::fromLatin1(name), cols);
}

std::optional<int> optInt(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    // A text that is no whole number goes on to the double conversion: "3.7" gives 3, and a text
    // that is no number gives 0, not nullopt.
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok)
        return static_cast<int>(n);
    return static_cast<int>(v.toDouble());
}

// The fallback stands in for NULL or a missing row, not for an unreadable value.
int intOr(const QVariant& v, int fallback) { return optInt(v).value_or(fallback); }

} // namespace

MyDbSQLTable MyDbSQL::getItemTable()
{
    MyDbSQLTable t(QStringLiteral("item"));
    t.addDef(QStringLiteral("id"), kInteger, kNotNull);
    t.addDef(QStringLiteral("name"), QStringLiteral("TEXT"));
    t.addDef(QStringLiteral("order_num"), kInteger);
    t.addDef(QStringLiteral("modify_date"), QStringLiteral("VARCHAR"));
    addTracking(t);
    // The id is kept unique by its index. order_num has a plain index, so two rows may share a
    // number for a moment while a renumbering statement is at work.
    addIndexes(t, {{"IX_item_1", {QStringLiteral("id")}}},
               {{"IX_item_2", {QStringLiteral("order_num")}}, {"IX_item_3", {QStringLiteral("mod_up_id")}}});
    return t;
}

MyDbSQLTable MyDbSQL::getItemContentTable()
{
    MyDbSQLTable t(QStringLiteral("item_content"));
    t.addDef(QStringLiteral("item_id"), kInteger, kNotNull);
    t.addDef(QStringLiteral("data"), QStringLiteral("TEXT"));
    addTracking(t);
    // One content row per item: setItemContent counts on this when it updates by item_id and
    // inserts if nothing matched.
    addIndexes(t, {{"IX_item_content_1", {QStringLiteral("item_id")}}},
               {{"IX_item_content_2", {QStringLiteral("mod_up_id")}}});
    return t;
}

MyDbSQLTable MyDbSQL::getItemHighlightTable()
{
    MyDbSQLTable t(QStringLiteral("item_highlight"));
    t.addDef(QStringLiteral("id"), kInteger, kNotNull);
    for (const char* c : {"item_id", "module_id", "module_item_id", "pos", "pos_end", "highlight_type"})
        t.addDef(QString::fromLatin1(c), kInteger);
    t.addDef(QStringLiteral("highlight_value"), QStringLiteral("TEXT"));
    t.addDef(QStringLiteral("modify_date"), QStringLiteral("VARCHAR"));
    addTracking(t);
    // The pair of module_id and module_item_id is indexed because highlights are looked up by the
    // module item they are drawn on, not just by the item that owns them.
    addIndexes(t, {{"IX_highlight_1", {QStringLiteral("id")}}},
               {{"IX_highlight_2", {QStringLiteral("module_id"), QStringLiteral("module_item_id")}},
                {"IX_highlight_3", {QStringLiteral("mod_up_id")}}});
    return t;
}

MyDbSQLTable MyDbSQL::getItemPropertyTypeTable()
{
    // Links items to the categories in the property table; each row joins one item_id to one
    // property_id.
    MyDbSQLTable t(QStringLiteral("item_property"));
    t.addDef(QStringLiteral("id"), kInteger, kNotNull);
    t.addDef(QStringLiteral("item_id"), kInteger);
    t.addDef(QStringLiteral("property_id"), kInteger);
    addTracking(t);
    addIndexes(t, {{"IX_item_property_1", {QStringLiteral("id")}}},
               {{"IX_item_property_2", {QStringLiteral("item_id")}}, {"IX_item_property_3", {QStringLiteral("mod_up_id")}}});
    return t;
}

MyDbSQLTable MyDbSQL::getItemVerseTable()
{
    MyDbSQLTable t(QStringLiteral("item_verse"));
    t.addDef(QStringLiteral("id"), kInteger, kNotNull);
    // Rows whose is_internal is not 0 are left out when reorderItemVerses numbers an item's
    // verses; setItemVerse writes 0.
    for (const char* c : {"item_id", "module_id", "book", "chapter", "verse", "verse_end", "is_internal"})
        t.addDef(QString::fromLatin1(c), kInteger);
    t.addDef(QStringLiteral("modify_date"), QStringLiteral("VARCHAR"));
    t.addDef(QStringLiteral("order_num"), kInteger);
    addTracking(t);
    addIndexes(t, {{"IX_item_verse_1", {QStringLiteral("id")}}},
               {{"IX_item_verse_2", {QStringLiteral("item_id")}},
                {"IX_item_verse_3", {QStringLiteral("book"), QStringLiteral("chapter"), QStringLiteral("verse")}},
                {"IX_item_verse_4", {QStringLiteral("module_id")}},
                {"IX_item_verse_5", {QStringLiteral("mod_up_id")}}});
    return t;
}

MyDbSQLTable MyDbSQL::getCommentaryTable()
{
    MyDbSQLTable t(QStringLiteral("commentary"));
    for (const char* c : {"item_id", "book", "chapter", "verse", "verse_end", "word"})
        t.addDef(QString::fromLatin1(c), kInteger);
    addTracking(t);
    // The unique index allows one verse position per item, which the update-or-insert in
    // setCommentary depends on. Several items may share a verse, so that index is plain.
    addIndexes(t, {{"IX_commentary_1", {QStringLiteral("item_id")}}},
               {{"IX_commentary_2", {QStringLiteral("book"), QStringLiteral("chapter"), QStringLiteral("verse")}},
                {"IX_commentary_3", {QStringLiteral("mod_up_id")}}});
    return t;
}

MyDbSQLTable MyDbSQL::getModuleTable()
{
    // Maps a module code to the small number that item_verse and item_highlight store as
    // module_id, so the code is written once per database.
    MyDbSQLTable t(QStringLiteral("module"));
    t.addDef(QStringLiteral("id"), kInteger, kNotNull);
    t.addDef(QStringLiteral("module_type"), QStringLiteral("TEXT"));
    addTracking(t);
    addIndexes(t, {{"IX_highlight_module_1", {QStringLiteral("id")}}},
               {{"IX_highlight_module_2", {QStringLiteral("mod_up_id")}}});
    return t;
}

MyDbSQLTable MyDbSQL::getPropertyTypeTable()
{
    MyDbSQLTable t(QStringLiteral("property"));
    t.addDef(QStringLiteral("id"), kInteger, kNotNull);
    t.addDef(QStringLiteral("name"), QStringLiteral("VARCHAR"));
    t.addDef(QStringLiteral("highlight_type1"), kInteger);
    t.addDef(QStringLiteral("highlight_value1"), QStringLiteral("TEXT"));
    t.addDef(QStringLiteral("highlight_type2"), kInteger);
    t.addDef(QStringLiteral("highlight_value2"), QStringLiteral("TEXT"));
    t.addDef(QStringLiteral("internal_category_type"), kInteger);
    t.addDef(QStringLiteral("modify_date"), QStringLiteral("VARCHAR"));
    t.addDef(QStringLiteral("order_num"), kInteger);
    addTracking(t);
    addIndexes(t, {{"IX_category_1", {QStringLiteral("id")}}},
               {{"IX_category_2", {QStringLiteral("name")}}, {"IX_category_3", {QStringLiteral("mod_up_id")}}});
    return t;
}

MyDbSQLTable MyDbSQL::getFileTable()
{
    MyDbSQLTable t(QStringLiteral("file"));
    t.addDef(QStringLiteral("id"), kInteger, kNotNull);
    t.addDef(QStringLiteral("name"), QStringLiteral("VARCHAR"));
    t.addDef(QStringLiteral("modify_date"), QStringLiteral("VARCHAR"));
    t.addDef(QStringLiteral("type"), QStringLiteral("VARCHAR"));
    t.addDef(QStringLiteral("content"), QStringLiteral("BLOB"));
    addTracking(t);
    addIndexes(t, {{"IX_file_1", {QStringLiteral("id")}}}, {{"IX_file_2", {QStringLiteral("mod_up_id")}}});
    return t;
}

QString MyDbSQL::getModifyDateStr()
{
    // Local time in a form of fixed width, year first, so comparing two stored dates as text
    // follows the clock.
    return QDateTime::fromMSecsSinceEpoch(MyClock::currentTimeMillis()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The update-or-insert methods read 0 after an UPDATE as "no such row". SQLite also counts matched
// rows whose values stay the same, so writing equal data does not lead to a second insert.
int MyDbSQL::getChanges() const { return m_con ? m_con->changes() : 0; }

// ------------------------------------------------------ change announcements

/// Held by every store write for its length. Its statements are described by
/// the store; outside a transaction the change is announced when the
/// outermost write ends, also when it failed half-way (what was written stays).
class MyDbSQL::StoreWrite {
public:
    explicit StoreWrite(MyDbSQL& db) : m_db(db) { ++m_db.m_storeWrites; }
    ~StoreWrite() noexcept
    {
        // Writes nest: deleteItem holds one of these while deleteItemVerses takes another, so the
        // count goes from 1 to 2 and back, and the single announcement waits until it reaches 0.
        // Inside a transaction commitTransaction announces instead.
        if (--m_db.m_storeWrites == 0 && !m_db.m_inTransaction)
            m_db.announce();
    }
    StoreWrite(const StoreWrite&) = delete;
    StoreWrite& operator=(const StoreWrite&) = delete;

private:
    MyDbSQL& m_db;
};

MyUserDataChange& MyDbSQL::pending()
{
    // Made on demand. announce takes the object away, so the next write after it starts an empty
    // one, and a reference from here must not be kept across an announcement.
    if (!m_pending)
        m_pending = std::make_unique<MyUserDataChange>();
    return *m_pending;
}

void MyDbSQL::noteStatement(const QString& sql)
{
    const WrittenTable written = writtenTable(sql);
    // Skips statements that are no write, changes of the tracking columns alone, tables that are
    // not user data, and writes that touched no row.
    if (written.table.isEmpty() || written.trackingOnly || !isUserTable(written.table) || getChanges() == 0)
        return;
    const QString table = written.table.toLower();
    MyUserDataChange& change = pending();
    change.tables.insert(table);
    // Within a StoreWrite the method at work names the rows itself. A statement from elsewhere
    // tells just its table, so the rows are marked unknown and, outside a transaction, the change
    // is announced at once.
    if (m_storeWrites > 0)
        return;
    change.tablesWithUnknownRows.insert(table);
    if (!m_inTransaction)
        announce();
}

void MyDbSQL::recordItem(int itemId) { pending().itemIds.insert(itemId); }

// Adds the verses a query finds to the pending change. The query must return book, chapter, verse
// and end verse in that order. Before a deletion or a move it has to run ahead of the statement,
// as the old verses cannot be read afterwards.
void MyDbSQL::recordVerses(const QString& table, const QString& select, const QVariantList& params)
{
    MyUserDataChange& change = pending();
    if (change.tablesWithUnknownRows.contains(table))
        return;
    const MyResultSet rows = queryRows(select, params);
    for (int r = 0; r < rows.rowCount(); ++r) {
        // An end verse that is NULL or lies before the verse is raised to the verse itself: verse
        // 5 with end 0 is recorded as 5 to 5.
        const int verse = intOr(rows.value(r, 2), 0);
        addNamed(change, change.verses,
                 {intOr(rows.value(r, 0), 0), intOr(rows.value(r, 1), 0), verse,
                  std::max(verse, intOr(rows.value(r, 3), verse))},
                 table);
    }
}

void MyDbSQL::recordItemVerses(int itemId)
{
    recordVerses(QStringLiteral("item_verse"),
                 QStringLiteral("SELECT book, chapter, verse, verse_end FROM item_verse WHERE item_id = ?"), {itemId});
    // The verse is selected twice here, so a commentary row counts as a range of one verse.
    recordVerses(QStringLiteral("commentary"),
                 QStringLiteral("SELECT book, chapter, verse, verse FROM commentary WHERE item_id = ?"), {itemId});
}

// Notes the module rows whose highlights a write affects. The condition is SQL text from the
// calling method and only the values are bound, so nothing typed by the user may be put into it.
void MyDbSQL::recordHighlightRows(const QString& condition, const QVariantList& params)
{
    const QString table = QStringLiteral("item_highlight");
    MyUserDataChange& change = pending();
    if (change.tablesWithUnknownRows.contains(table))
        return;
    const MyResultSet rows =
        queryRows(QStringLiteral("SELECT module_id, module_item_id FROM item_highlight WHERE ") + condition, params);
    // The module code is left empty at this point and filled in by announce.
    for (int r = 0; r < rows.rowCount(); ++r)
        addNamed(change, change.highlightRows, {intOr(rows.value(r, 0), 0), QString(), intOr(rows.value(r, 1), 0)},
                 table);
}

void MyDbSQL::announce() noexcept
{
    // Taken out of the member first: a listener that writes while being told then starts a new
    // change, and this one cannot be announced twice.
    const std::unique_ptr<MyUserDataChange> change = std::move(m_pending);
    if (!change || change->isEmpty())
        return;
    try {
        change->database = getDbModuleCode();
        change->filePath = m_filePath;
        // Highlights usually share a few modules, so each module number is looked up once and its
        // code reused for the other rows.
        QHash<int, QString> codes;
        for (MyUserDataChange::ModuleRow& row : change->highlightRows) {
            if (!codes.contains(row.moduleId))
                codes.insert(row.moduleId, getModuleTypeNameByModuleId(row.moduleId));
            row.moduleCode = codes.value(row.moduleId);
            // A module whose number went too cannot be told apart from the others.
            if (row.moduleCode.isNull())
                change->tablesWithUnknownRows.insert(QStringLiteral("item_highlight"));
        }
    } catch (...) {
        // What was written stays written; whoever listens takes every table as changed.
        change->tablesWithUnknownRows = change->tables;
    }
    MyUserDataEvents::instance().announce(*change);
}

void MyDbSQL::moveRowId(const QString& table, const QString& column, qint64 oldId, qint64 newId)
{
    const StoreWrite write(*this);
    execSQL(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column +
                QStringLiteral(" = ?, mod_up_id = 0 WHERE ") + column + QStringLiteral(" = ?"),
            {newId, oldId});
    // Recorded when a row really had the old id, so that listeners holding that id can follow the
    // row to its new one.
    if (getChanges() > 0)
        pending().moved.append({table, oldId, newId});
}

// Ids and order numbers.

int MyDbSQL::maxId(const QString& table, std::optional<int>& cache)
{
    // Takes the higher of the stored maximum and the floor left by a rollback. An empty table
    // without a floor gives 0, so the first id handed out is 1.
    if (!cache)
        cache = std::max(intOr(queryValue(QStringLiteral("SELECT max(id) FROM ") + table), 0), m_idFloor.value(table));
    return *cache;
}

int MyDbSQL::getItemMaxId() { return maxId(QStringLiteral("item"), m_caches.itemMaxId); }
int MyDbSQL::getItemVerseMaxId() { return maxId(QStringLiteral("item_verse"), m_caches.itemVerseMaxId); }
int MyDbSQL::getItemHighlightMaxId() { return maxId(QStringLiteral("item_highlight"), m_caches.itemHighlightMaxId); }
int MyDbSQL::getItemPropertyMaxId() { return maxId(QStringLiteral("item_property"), m_caches.itemPropertyMaxId); }
int MyDbSQL::getPropertyTypeMaxId() { return maxId(QStringLiteral("property"), m_caches.propertyTypeMaxId); }

int MyDbSQL::nextId(const QString& table, std::optional<int>& cache)
{
    const int id = maxId(table, cache) + 1;
    // Raised before a row is written, so two calls in a row give different ids, such as 7 and 8,
    // even if the first has not been stored yet.
    cache = id;
    // Remembered in case the transaction is rolled back, when rollbackTransaction turns it into a
    // floor.
    m_handedOut[table] = std::max(m_handedOut.value(table), id);
    return id;
}

int MyDbSQL::getItemNextId() { return nextId(QStringLiteral("item"), m_caches.itemMaxId); }
int MyDbSQL::getItemVerseNextId() { return nextId(QStringLiteral("item_verse"), m_caches.itemVerseMaxId); }
int MyDbSQL::getItemHighlightNextId() { return nextId(QStringLiteral("item_highlight"), m_caches.itemHighlightMaxId); }
int MyDbSQL::getItemPropertyNextId() { return nextId(QStringLiteral("item_property"), m_caches.itemPropertyMaxId); }
int MyDbSQL::getPropertyTypeNextId() { return nextId(QStringLiteral("property"), m_caches.propertyTypeMaxId); }

int MyDbSQL::getItemMaxOrderNum()
{
    // An empty table gives -1, so the first item gets order number 0. The numbers double as list
    // positions in convertItemIndexToId and therefore start at 0.
    if (!m_caches.itemMaxOrderNum)
        m_caches.itemMaxOrderNum = intOr(queryValue(QStringLiteral("SELECT max(order_num) FROM item")), -1);
    return *m_caches.itemMaxOrderNum;
}

int MyDbSQL::getPropertyTypeMaxOrderNum()
{
    // Starts from 0 where items start from -1, so the first category gets order number 1.
    if (!m_caches.propertyTypeMaxOrderNum)
        m_caches.propertyTypeMaxOrderNum = intOr(queryValue(QStringLiteral("SELECT max(order_num) FROM property")), 0);
    return *m_caches.propertyTypeMaxOrderNum;
}

int MyDbSQL::getItemVerseMaxOrderNum(int itemId)
{
    // The cache has room for one item; asking for another item's verses reads the file again and
    // replaces it.
    if (!m_caches.itemVerseMaxOrderNum || m_caches.itemVerseOrderItemId != itemId) {
        m_caches.itemVerseMaxOrderNum =
            intOr(queryValue(QStringLiteral("SELECT max(order_num) FROM item_verse WHERE item_id=?"), {itemId}), 0);
        m_caches.itemVerseOrderItemId = itemId;
    }
    return *m_caches.itemVerseMaxOrderNum;
}

int MyDbSQL::getItemRowCount()
{
    if (!m_caches.itemRowCount)
        m_caches.itemRowCount = intOr(queryValue(QStringLiteral("SELECT count(*) FROM item")), 0);
    return *m_caches.itemRowCount;
}

void MyDbSQL::initCache()
{
    resetCaches();
    // Goes further than resetCaches: the stored order numbers are no longer trusted either, and
    // the next reorderItemsAround renumbers the whole table.
    m_itemOrderKnown = false;
}

void MyDbSQL::resetCaches()
{
    m_caches = Caches();
    // Just this reference is dropped. A caller that still holds the handle keeps it, with the
    // texts it has already read.
    m_lastItem.reset();
}

// Deletes rows and leaves a mark in sync_deleted for those whose mod_dev_id is not 0. The
// condition serves both statements with the same parameters. In the first it is followed by an
// and, so a condition containing or needs its own parentheses.
void MyDbSQL::deleteRecorded(const QString& table, const QString& uniqueColumn, const QString& condition,
                             const QVariantList& params)
{
    // The table and column names are the program's own; only values are bound.
    execSQL(QStringLiteral("INSERT OR REPLACE INTO sync_deleted (table_name, table_unique_code)  SELECT '") + table +
                QStringLiteral("', ") + uniqueColumn + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") +
                condition + QStringLiteral(" and mod_dev_id<>0"),
            params);
    // Must stay second, because the marks above are selected from the rows removed here.
    execSQL(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + condition, params);
}

// Items and categories.

int MyDbSQL::setItem(int id, const QString& name, int orderNum)
{
    const StoreWrite write(*this);
    dropLastItem();
    // An id below 1 asks for a new item, and the id it was given is returned.
    const bool isNew = id < 1;
    int order = orderNum;
    if (isNew) {
        id = getItemNextId();
        // A new item is first put at the end, whatever orderNum says; reorderItemsAround below
        // then moves it to its place by name. Without a valid number here the range statement
        // would have a row with no position until then.
        order = getItemMaxOrderNum() + 1;
        m_caches.itemMaxOrderNum = order;
    }
    const QString date = getModifyDateStr();
    std::optional<QVariant> before;
    if (isNew) {
        execSQL(QStringLiteral("INSERT INTO item (id, name, modify_date, order_num, mod_up_id) VALUES (?, ?, ?, ?, 0)"),
                {id, name, date, order});
    } else {
        // The old name has to be read before the UPDATE, since it marks one end of the range that
        // is renumbered.
        before = itemName(id);
        if (orderNum != -1)
            execSQL(QStringLiteral("UPDATE item SET name=?, modify_date=?, order_num=?, mod_up_id=0 WHERE id = ?"),
                    {name, date, orderNum, id});
        else
            execSQL(QStringLiteral("UPDATE item SET name=?, modify_date=?, mod_up_id=0 WHERE id = ?"), {name, date, id});
    }
    std::optional<QVariant> after;
    // If the id has no row, both names stay empty and there is no range to renumber. A null name
    // is passed on as a null value, which is different from having no name at all.
    if (isNew || before)
        after = name.isNull() ? QVariant() : QVariant(name);
    reorderItemsAround(before, after, id);
    recordItem(id);
    return id;
}

std::unique_ptr<MyDataStore> MyDbSQL::getItems()
{
    // The numbers are one type code per selected column, in the same order, so a column added to
    // the query needs a code in the list as well. The other queries of this class follow the same
    // pattern.
    return query(QStringLiteral("SELECT id, name, order_num, mod_up_id, mod_dev_id FROM item ORDER BY name"),
                 {1, 3, 1, 5, 1});
}

void MyDbSQL::reorderItems()
{
    const StoreWrite write(*this);
    dropLastItem();
    // Numbers the items from 0 by name, with the id deciding between equal names. IS NOT also
    // matches an order_num that is NULL, while rows that are already right are not written. With
    // A, C and B at 0, 1 and 2, only C and B change. mod_up_id stays as it is, so a renumbering
    // does not look like an edit.
    execSQL(QStringLiteral("UPDATE item SET order_num = r.pos FROM (SELECT rowid AS rid, "
                           "row_number() OVER (ORDER BY name, id) - 1 AS pos FROM item) AS r "
                           "WHERE item.rowid = r.rid AND item.order_num IS NOT r.pos"));
    resetCaches();
    m_itemOrderKnown = true;
}

std::optional<QVariant> MyDbSQL::itemName(int id)
{
    // Three outcomes matter to the callers: nullopt for no such item, a null value for an item
    // whose name is NULL, and otherwise the name.
    const MyResultSet rows = queryRows(QStringLiteral("SELECT name FROM item WHERE id = ?"), {id});
    if (rows.rowCount() == 0)
        return std::nullopt;
    return rows.value(0, 0);
}

void MyDbSQL::reorderItemsAround(const std::optional<QVariant>& from, const std::optional<QVariant>& to, int id)
{
    const StoreWrite write(*this);
    dropLastItem();
    // The range statement below builds on the number of the row before the range, so it is right
    // only if the table was fully numbered before. The first write after opening, or after
    // initCache, therefore numbers everything.
    if (!m_itemOrderKnown) {
        reorderItems();
        return;
    }
    if (!from && !to) {
        resetCaches();
        return;
    }
    // A missing name takes no part in the range and so passes the test.
    const auto isText = [](const std::optional<QVariant>& name) {
        return !name || (!name->isNull() && name->typeId() == QMetaType::QString);
    };
    // Null and blob names sort apart from texts; the rare table that holds
    // them is renumbered whole.
    // Both ends of the name order tell it, through the name index.
    if (!isText(from) || !isText(to) ||
        queryValue(QStringLiteral("SELECT ifnull((SELECT name IS NULL FROM item ORDER BY name, id LIMIT 1), 0) OR "
                                  "ifnull((SELECT typeof(name) = 'blob' FROM item ORDER BY name DESC, id DESC LIMIT 1), 0)"))
            .toBool()) {
        reorderItems();
        return;
    }
    // Items below the lower key keep their places, and after a rename so do
    // those above the upper one: only the rows between are read and written.
    QVariant low = from ? *from : *to;
    std::optional<QVariant> high;
    if (from && to) {
        // Compared as UTF-8 bytes because SQLite's default text order does the same. QString
        // compares UTF-16 units, which sort some characters differently: U+FF01 comes after
        // U+1F600 there, but before it in UTF-8. With the ends swapped the range would be empty.
        const bool ascending = from->toString().toUtf8() <= to->toString().toUtf8();
        low = ascending ? *from : *to;
        high = ascending ? *to : *from;
    }
    // Counts on from the row just below the range, or from -1 when there is none. With A, B, C, D
    // at 0 to 3 and B renamed to CC, the range holds C and CC; the row below is A at 0, so C
    // becomes 1 and CC becomes 2. D keeps 3 and is not read.
    QString sql = QStringLiteral("UPDATE item SET order_num = r.pos FROM (SELECT rowid AS rid, "
                                 "row_number() OVER (ORDER BY name, id) + ifnull((SELECT order_num FROM item "
                                 "WHERE (name, id) < (?1, ?2) ORDER BY name DESC, id DESC LIMIT 1), -1) AS pos "
                                 "FROM item WHERE (name, id) >= (?1, ?2)");
    // The numbered placeholders let the lower key be bound once and used twice. One id serves both
    // ends of the range, because a rename does not change it.
    QVariantList params{low, id};
    // Only a rename has an upper end. An insertion or deletion shifts the items after it by one,
    // so there the range runs to the end of the list.
    if (high) {
        sql += QStringLiteral(" AND (name, id) <= (?3, ?2)");
        params << *high;
    }
    sql += QStringLiteral(") AS r WHERE item.rowid = r.rid AND item.order_num IS NOT r.pos");
    execSQL(sql, params);
    resetCaches();
}

void MyDbSQL::deleteItem(int id)
{
    const StoreWrite write(*this);
    dropLastItem();
    recordItem(id);
    // Has to come before the deletions below: it reads the item's verses and its commentary
    // position, which are gone afterwards.
    recordItemVerses(id);
    deleteItemVerses(id);
    deleteItemProperties(id);
    deleteItemHighlights(id);
    deleteItemContent(id, true);
    deleteCommentary(id, true);
    // The name is the lower end of the range to renumber, so it is read while the row still
    // exists.
    const std::optional<QVariant> before = itemName(id);
    deleteRecorded(QStringLiteral("item"), QStringLiteral("id"), QStringLiteral("id=?"), {id});
    resetCaches();
    reorderItemsAround(before, std::nullopt, id);
}

int MyDbSQL::setPropertyType(int id, const QString& name, int highlightType1, const QString& highlightValue1,
                             int highlightType2, const QString& highlightValue2, int orderNum)
{
    const StoreWrite write(*this);
    const bool isNew = id < 1;
    if (isNew)
        id = getPropertyTypeNextId();
    // An order number of 0 moves an existing category to the end, a positive one is stored as
    // given, and a negative one leaves the stored number alone through the last branch below. For
    // a new category the argument is ignored.
    if (orderNum == 0 || isNew) {
        orderNum = getPropertyTypeMaxOrderNum() + 1;
        m_caches.propertyTypeMaxOrderNum = orderNum;
    }
    const QString date = getModifyDateStr();
    if (isNew) {
        execSQL(QStringLiteral("INSERT INTO property (id, name, highlight_type1, highlight_value1, highlight_type2, "
                               "highlight_value2, modify_date, order_num, mod_up_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                {id, name, highlightType1, highlightValue1, highlightType2, highlightValue2, date, orderNum});
    } else if (orderNum > 0) {
        execSQL(QStringLiteral("UPDATE property SET name=?, highlight_type1=?, highlight_value1=?, highlight_type2=?, "
                               "highlight_value2=?, modify_date=?, order_num=?, mod_up_id=0 WHERE id = ?"),
                {name, highlightType1, highlightValue1, highlightType2, highlightValue2, date, orderNum, id});
    } else {
        execSQL(QStringLiteral("UPDATE property SET name=?, highlight_type1=?, highlight_value1=?, highlight_type2=?, "
                               "highlight_value2=?, modify_date=?, mod_up_id=0 WHERE id = ?"),
                {name, highlightType1, highlightValue1, highlightType2, highlightValue2, date, id});
    }
    // The category's look shows on the verses of every item that has it.
    if (!isNew) {
        // Added to both queries below, so the verses are found through the items linked to this
        // category. A new category has no links yet, hence the test.
        const QString linked =
            QStringLiteral(" WHERE item_id IN (SELECT item_id FROM item_property WHERE property_id = ?)");
        recordVerses(QStringLiteral("item_verse"),
                     QStringLiteral("SELECT book, chapter, verse, verse_end FROM item_verse") + linked, {id});
        recordVerses(QStringLiteral("commentary"),
                     QStringLiteral("SELECT book, chapter, verse, verse FROM commentary") + linked, {id});
    }
    return id;
}

std::unique_ptr<MyDataStore> MyDbSQL::getPropertyType(int id)
{
    const QString select = QStringLiteral("SELECT id, name, highlight_type1, highlight_value1, highlight_type2, "
                                          "highlight_value2, modify_date, order_num, mod_up_id, mod_dev_id FROM property");
    const QList<int> types{1, 3, 1, 3, 1, 3, 3, 1, 5, 1};
    // A negative id lists the categories by name; 0 is taken as an id like a positive number.
    if (id < 0)
        return query(select + QStringLiteral(" ORDER BY name"), types);
    return query(select + QStringLiteral(" WHERE id=? ORDER BY name"), types, {id});
}

int MyDbSQL::setItemProperty(int itemId, int propertyId)
{
    const StoreWrite write(*this);
    recordItem(itemId);
    recordItemVerses(itemId);
    // The old link goes before the new one is inserted, so this replaces the item's category and
    // does not add a second one. The delete records the same verses again, which is harmless
    // because addNamed skips duplicates.
    deleteItemPropertiesExcept(itemId);
    const int id = getItemPropertyNextId();
    execSQL(QStringLiteral("INSERT INTO item_property (id, item_id, property_id, mod_up_id) VALUES (?, ?, ?, 0)"),
            {id, itemId, propertyId});
    return id;
}

std::unique_ptr<MyDataStore> MyDbSQL::getItemProperties(int itemId)
{
    // Both tables must have a matching row, so a link to a category that no longer exists is left
    // out of the result.
    return query(QStringLiteral("SELECT ip.id AS item_property_id, ip.property_id, p.name, p.highlight_type1, "
                                    "p.highlight_value1, p.highlight_type2, p.highlight_value2, p.modify_date, "
                                    "p.order_num, ip.mod_up_id, ip.mod_dev_id FROM item_property ip, property p "
                                    "WHERE ip.property_id = p.id and ip.item_id = ? ORDER BY ip.id"),
                 {1, 1, 3, 1, 3, 1, 3, 3, 1, 5, 1}, {itemId});
}

void MyDbSQL::deleteItemProperties(int itemId)
{
    const StoreWrite write(*this);
    recordItem(itemId);
    // The verses lose the look of the category, so they are recorded although their own rows do
    // not change.
    recordItemVerses(itemId);
    deleteRecorded(QStringLiteral("item_property"), QStringLiteral("id"), QStringLiteral("item_id = ?"), {itemId});
}

void MyDbSQL::deleteItemPropertiesExcept(int itemId)
{
    const StoreWrite write(*this);
    // Works like deleteItemProperties, but a link row with id 0 stays. Ids from
    // getItemPropertyNextId start at 1, so rows made by setItemProperty are removed.
    recordItem(itemId);
    recordItemVerses(itemId);
    deleteRecorded(QStringLiteral("item_property"), QStringLiteral("id"), QStringLiteral("item_id = ? and id<>0"),
                   {itemId});
}

// Verses, highlights and module numbers.

int MyDbSQL::setItemVerse(int itemId, int moduleId, int book, int chapter, int verse, int verseEnd)
{
    const StoreWrite write(*this);
    const int id = getItemVerseNextId();
    const int order = getItemVerseMaxOrderNum(itemId) + 1;
    // The call above has just tied the cache to this item, so the raised number belongs to it and
    // the next verse of the item needs no query.
    m_caches.itemVerseMaxOrderNum = order;
    const QString date = getModifyDateStr();
    execSQL(QStringLiteral("INSERT INTO item_verse (id, item_id, module_id, book, chapter, verse, verse_end, "
                           "is_internal, order_num, modify_date, mod_up_id) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0)"),
            {id, itemId, moduleId, book, chapter, verse, verseEnd, order, date});
    recordItem(itemId);
    // The announced range is corrected as in recordVerses, while the row keeps the verseEnd it was
    // given.
    addNamed(pending(), pending().verses, {book, chapter, verse, std::max(verse, verseEnd)},
             QStringLiteral("item_verse"));
    return id;
}

std::unique_ptr<MyDataStore> MyDbSQL::getItemVerses(int itemId, int id, int book, int chapter, int verse)
{
    QString sql = QStringLiteral("SELECT id, module_id, book, chapter, verse, verse_end, is_internal, modify_date, "
                                 "order_num, mod_up_id, mod_dev_id  FROM item_verse  WHERE item_id = ?");
    QVariantList params{itemId};
    const std::pair<const char*, int> narrowing[] = {{" and id=?", id}, {" and book=?", book},
                                                     {" and chapter=?", chapter}, {" and verse=?", verse}};
    // A negative argument leaves its column out of the query. 0 is a real value here: verse 0
    // finds rows stored with verse 0, not the whole chapter.
    for (const auto& [condition, value] : narrowing) {
        if (value >= 0) {
            sql += QLatin1String(condition);
            params << value;
        }
    }
    sql += QStringLiteral(" ORDER BY order_num");
    return query(sql, {1, 1, 1, 1, 1, 1, 1, 3, 1, 5, 1}, params);
}

int MyDbSQL::getItemVerseId(int itemId, int book, int chapter, int verse)
{
    const auto rows = getItemVerses(itemId, -1, book, chapter, verse);
    // Compared again because getItemVerses ignores negative arguments: with verse -1 it returns
    // the whole chapter, and then only a row that really holds -1 may match. Columns 2, 3 and 4
    // are book, chapter and verse. If several rows match, the one with the lowest order number is
    // taken.
    for (int i = 0; i < rows->getRowCount(); ++i)
        if (rows->getIntegerValueAt2(i, 2) == book && rows->getIntegerValueAt2(i, 3) == chapter &&
            rows->getIntegerValueAt2(i, 4) == verse)
            return rows->getIntegerValueAt2(i, 0).value_or(-1);
    return -1;
}

// Numbers the verses of one item from 0 by book, chapter, verse and id, leaving out rows marked as
// internal. Without an item id it calls itself for each item; the outer write keeps that to one
// announcement.
void MyDbSQL::reorderItemVerses(std::optional<int> itemId)
{
    const StoreWrite write(*this);
    if (!itemId) {
        const auto items = getItems();
        for (int i = 0; i < items->getRowCount(); ++i)
            reorderItemVerses(items->getIntegerValueAt2(i, 0).value_or(-1));
        return;
    }
    // One statement: a long list is renumbered without a round trip per row.
    execSQL(QStringLiteral("UPDATE item_verse SET order_num = r.pos FROM (SELECT rowid AS rid, "
                           "row_number() OVER (ORDER BY book, chapter, verse, id) - 1 AS pos FROM item_verse "
                           "WHERE item_id = ? and is_internal = 0) AS r "
                           "WHERE item_verse.rowid = r.rid AND item_verse.order_num IS NOT r.pos"),
            {*itemId});
    // The cached highest verse number may belong to the item just renumbered.
    resetCaches();
}

void MyDbSQL::deleteItemVerses(int itemId)
{
    const StoreWrite write(*this);
    recordItem(itemId);
    recordVerses(QStringLiteral("item_verse"),
                 QStringLiteral("SELECT book, chapter, verse, verse_end FROM item_verse WHERE item_id = ?"), {itemId});
    deleteRecorded(QStringLiteral("item_verse"), QStringLiteral("id"), QStringLiteral("item_id=?"), {itemId});
}

void MyDbSQL::deleteItemVerse(int id)
{
    const StoreWrite write(*this);
    // The owner is known only from the row itself, so it is read before the delete. For an unknown
    // id nothing is recorded.
    const MyResultSet owner = queryRows(QStringLiteral("SELECT item_id FROM item_verse WHERE id = ?"), {id});
    if (owner.rowCount() > 0)
        recordItem(intOr(owner.value(0, 0), 0));
    recordVerses(QStringLiteral("item_verse"),
                 QStringLiteral("SELECT book, chapter, verse, verse_end FROM item_verse WHERE id = ?"), {id});
    deleteRecorded(QStringLiteral("item_verse"), QStringLiteral("id"), QStringLiteral("id=?"), {id});
}

int MyDbSQL::setItemHighlight(int itemId, int moduleId, int moduleItemId, int pos, int posEnd, int highlightType,
                              const QString& highlightValue)
{
    const StoreWrite write(*this);
    const int id = getItemHighlightNextId();
    const QString date = getModifyDateStr();
    // An existing row of this id keeps its sync state (mod_dev_id).
    execSQL(QStringLiteral("UPDATE item_highlight SET item_id=?, module_id=?, module_item_id=?, pos=?, pos_end=?, "
                           "highlight_type=?, highlight_value=?, modify_date=?, mod_up_id=0 WHERE id = ?"),
            {itemId, moduleId, moduleItemId, pos, posEnd, highlightType, highlightValue, date, id});
    // No row had this id, so it is inserted. Nothing may write between the UPDATE and this test,
    // or the count would describe another statement. The two statements list the same values, and
    // a new column belongs in both.
    if (getChanges() == 0)
        execSQL(QStringLiteral("INSERT INTO item_highlight (id, item_id, module_id, module_item_id, pos, pos_end, "
                               "highlight_type, highlight_value, modify_date, mod_up_id) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                {id, itemId, moduleId, moduleItemId, pos, posEnd, highlightType, highlightValue, date});
    recordItem(itemId);
    addNamed(pending(), pending().highlightRows, {moduleId, QString(), moduleItemId}, QStringLiteral("item_highlight"));
    return id;
}

std::unique_ptr<MyDataStore> MyDbSQL::getItemHighLight(int id, int itemId, int moduleId, int moduleItemId, int highlightType)
{
    QStringList conditions;
    QVariantList params;
    const std::pair<const char*, int> narrowing[] = {{" id=?", id},
                                                     {" item_id=?", itemId},
                                                     {" module_id=?", moduleId},
                                                     {" module_item_id=?", moduleItemId},
                                                     {" highlight_type=?", highlightType}};
    for (const auto& [condition, value] : narrowing) {
        // Filters apply from 0 upwards. If all five arguments are negative there is no WHERE and
        // the whole table is returned.
        if (value >= 0) {
            conditions << QLatin1String(condition);
            params << value;
        }
    }
    QString sql = QStringLiteral("SELECT id, item_id, module_id, module_item_id, pos, pos_end, highlight_type, "
                                 "highlight_value  FROM item_highlight ");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" and "));
    // Read as plain rows first so that positions can be altered in memory; indexes 4 and 5 are pos
    // and pos_end in the select above. The file keeps its old values.
    MyResultSet rows = queryRows(sql, params);
    // Older rows mark the whole verse with -2; callers see one form, -1.
    for (QVariantList& row : rows.rows)
        if (optInt(row[4]) == -2 && optInt(row[5]) == -2)
            row[4] = row[5] = QVariant(qint64(-1));
    return table(rows, {1, 1, 1, 1, 1, 1, 1, 3});
}

void MyDbSQL::deleteItemHighlights(int itemId)
{
    const StoreWrite write(*this);
    recordItem(itemId);
    // Read before the delete, which leaves no rows to tell the affected verses from.
    recordHighlightRows(QStringLiteral("item_id = ?"), {itemId});
    deleteRecorded(QStringLiteral("item_highlight"), QStringLiteral("id"), QStringLiteral("item_id = ?"), {itemId});
}

void MyDbSQL::deleteItemHighlight(int id)
{
    const StoreWrite write(*this);
    recordHighlightRows(QStringLiteral("id = ?"), {id});
    deleteRecorded(QStringLiteral("item_highlight"), QStringLiteral("id"), QStringLiteral("id = ?"), {id});
}

void MyDbSQL::setItemHighlightPos(int id, int pos, int posEnd)
{
    const StoreWrite write(*this);
    // Moving the marked range leaves the highlight on the same module item, so recording it once,
    // before the update, is enough.
    recordHighlightRows(QStringLiteral("id = ?"), {id});
    execSQL(QStringLiteral("UPDATE item_highlight set pos=?, pos_end=?, mod_up_id=0 WHERE id=?"), {pos, posEnd, id});
}

int MyDbSQL::getModuleTypeId(const QString& moduleCode, bool addWhenMissing)
{
    if (moduleCode.isEmpty())
        return -1;
    const MyResultSet found = queryRows(QStringLiteral("SELECT id FROM module WHERE module_type=?"), {moduleCode});
    if (found.rowCount() > 0)
        return intOr(found.value(0, 0), -1);
    if (!addWhenMissing)
        return -1;
    const StoreWrite write(*this);
    // Numbers start at 1, which leaves 0 free; getModuleTypeNameByModuleId treats 0 as no module.
    const int id = intOr(queryValue(QStringLiteral("SELECT max(id) FROM module")), 0) + 1;
    execSQL(QStringLiteral("INSERT INTO module (id, module_type) VALUES (?,?)"), {id, moduleCode});
    return id;
}

QString MyDbSQL::getModuleTypeNameByModuleId(int moduleId)
{
    if (moduleId == 0)
        return {};
    return valueText(queryValue(QStringLiteral("SELECT module_type FROM module WHERE id=?"), {moduleId}));
}

// Contents, commentary rows and files.

void MyDbSQL::setItemContent(int itemId, const QString& data)
{
    const StoreWrite write(*this);
    recordItem(itemId);
    // The kept handle may have cached the old text, so the next getDbItem has to make a new one.
    dropLastItem();
    // An update in place keeps the row's sync state (mod_dev_id); only a new
    // row is inserted.
    execSQL(QStringLiteral("UPDATE item_content SET data=?, mod_up_id=0 WHERE item_id = ?"), {data, itemId});
    if (getChanges() == 0)
        execSQL(QStringLiteral("INSERT INTO item_content (item_id, data, mod_up_id) VALUES (?, ?, 0)"), {itemId, data});
}

void MyDbSQL::deleteItemContent(int itemId, bool record)
{
    const StoreWrite write(*this);
    recordItem(itemId);
    dropLastItem();
    // With record unset the row goes without a mark in sync_deleted, so the deletion cannot be
    // seen there later.
    if (record)
        deleteRecorded(QStringLiteral("item_content"), QStringLiteral("item_id"), QStringLiteral("item_id = ?"), {itemId});
    else
        execSQL(QStringLiteral("DELETE FROM item_content WHERE item_id = ?"), {itemId});
}

void MyDbSQL::setCommentary(int itemId, int book, int chapter, int verse)
{
    const StoreWrite write(*this);
    recordItem(itemId);
    // The verse it leaves changes as much as the one it comes to.
    recordVerses(QStringLiteral("commentary"),
                 QStringLiteral("SELECT book, chapter, verse, verse FROM commentary WHERE item_id = ?"), {itemId});
    // Both the old and the new position are added before the update, the new one as a range of one
    // verse.
    addNamed(pending(), pending().verses, {book, chapter, verse, verse}, QStringLiteral("commentary"));
    execSQL(QStringLiteral("UPDATE commentary SET book=?, chapter=?, verse=?, mod_up_id=0 WHERE item_id = ?"),
            {book, chapter, verse, itemId});
    if (getChanges() == 0)
        execSQL(QStringLiteral("INSERT INTO commentary (item_id, book, chapter, verse, mod_up_id) VALUES (?, ?, ?, ?, 0)"),
                {itemId, book, chapter, verse});
}

std::unique_ptr<MyDataStore> MyDbSQL::getCommentary(int itemId)
{
    return query(
        QStringLiteral("SELECT item_id, book, chapter, verse, mod_up_id, mod_dev_id FROM commentary  WHERE item_id=?"),
        {1, 1, 1, 1, 5, 1}, {itemId});
}

int MyDbSQL::getCommentaryItemId(int book, int chapter, int verse, int exceptItemId)
{
    QString sql = QStringLiteral("SELECT item_id FROM commentary  WHERE book=?");
    QVariantList params{book};
    if (chapter >= 0) {
        sql += QStringLiteral(" and chapter=?");
        params << chapter;
    }
    if (verse >= 0) {
        sql += QStringLiteral(" and verse=?");
        params << verse;
    }
    if (exceptItemId != -1) {
        sql += QStringLiteral(" and item_id != ?");
        params << exceptItemId;
    }
    // With chapter or verse left open by a negative value, the earliest position wins: book 43,
    // chapter 3 and verse -1 give the item standing first in that chapter. -1 is returned when
    // nothing matches.
    sql += QStringLiteral(" ORDER BY book, chapter, verse");
    const MyResultSet rows = queryRows(sql, params);
    return rows.rowCount() > 0 ? intOr(rows.value(0, 0), -1) : -1;
}

void MyDbSQL::deleteCommentary(int itemId, bool record)
{
    const StoreWrite write(*this);
    recordItem(itemId);
    recordVerses(QStringLiteral("commentary"),
                 QStringLiteral("SELECT book, chapter, verse, verse FROM commentary WHERE item_id = ?"), {itemId});
    if (record)
        deleteRecorded(QStringLiteral("commentary"), QStringLiteral("item_id"), QStringLiteral("item_id = ?"), {itemId});
    else
        execSQL(QStringLiteral("DELETE FROM commentary WHERE item_id = ?"), {itemId});
}

std::unique_ptr<MyDataStore> MyDbSQL::getFile(int id, const QString& name)
{
    QStringList conditions;
    QVariantList params;
    if (id >= 0) {
        conditions << QStringLiteral(" id = ?");
        params << id;
    }
    if (!name.isEmpty()) {
        conditions << QStringLiteral(" name = ?");
        params << name;
    }
    // The content column is not selected, so listing files does not load their data.
    QString sql = QStringLiteral("SELECT id, name, modify_date, type, mod_up_id, mod_dev_id FROM file");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" and"));
    sql += QStringLiteral(" ORDER BY name");
    return query(sql, {1, 3, 3, 3, 5, 1}, params);
}

void MyDbSQL::deleteUnusedFiles()
{
    const StoreWrite write(*this);
    const auto files = getFile(-1, QString());
    for (int i = 0; i < files->getRowCount(); ++i) {
        const QVariant id = files->getValueAt2(i, 0);
        // The closing quote is part of the pattern, so file 1 is not taken as used because of a
        // link to file 12. A file counts as used when some item text holds its link in this quoted
        // form.
        const QString reference = QStringLiteral("%\"myfile://") + valueText(id) + QStringLiteral("\"%");
        const QVariant count =
            queryValue(QStringLiteral("SELECT count(*) FROM item_content WHERE data like ?"), {reference});
        if (intOr(count, 0) != 0)
            continue;
        deleteRecorded(QStringLiteral("file"), QStringLiteral("id"), QStringLiteral("id = ?"), {id});
    }
}

// The item side of the database base.

std::shared_ptr<MyDbItem> MyDbSQL::getDbItem(int itemId)
{
    // Repeated requests for the same item share one handle and the texts it has read. The item is
    // not checked for existence here; an unknown id gives a handle whose name and text are empty.
    if (m_lastItem && m_lastItem->getItemId() == itemId)
        return m_lastItem;
    auto item = std::make_shared<MyDbItemSQL>();
    item->setItem_id(this, itemId);
    m_lastItem = item;
    return item;
}

int MyDbSQL::convertItemIdToIndex(int itemId)
{
    // order_num serves as the position in the list, and -1 stands for an unknown item. The answer
    // is right as long as the items have been renumbered after the last change of a name.
    return intOr(queryValue(QStringLiteral("SELECT order_num FROM item WHERE id=?"), {itemId}), -1);
}

int MyDbSQL::convertItemIndexToId(int index)
{
    return intOr(queryValue(QStringLiteral("SELECT id FROM item WHERE order_num=?"), {index}), -1);
}

void MyDbSQL::searchingFillHashMap(MyHashMap<QVariant, QVariant>& map, int fromId, int toId)
{
    // The ids are read from the table and not counted from first to last, since deleted items
    // leave gaps.
    const MyResultSet rows =
        queryRows(QStringLiteral("SELECT id FROM item WHERE id>=? and id<=? ORDER BY id"), {fromId, toId});
    for (int i = 0; i < rows.rowCount(); ++i)
        map.put(QVariant(intOr(rows.value(i, 0), -1)), QVariant());
}

void MyDbSQL::searchingFillHashMap(MyCalcHashMap& map, int fromId, int toId)
{
    const MyResultSet rows =
        queryRows(QStringLiteral("SELECT id FROM item WHERE id>=? and id<=? ORDER BY id"), {fromId, toId});
    for (int i = 0; i < rows.rowCount(); ++i)
        map.put(intOr(rows.value(i, 0), -1), nullptr);
}

namespace {

/// A LIKE pattern (escape character "\") as a regular expression that
/// matches the whole text, letters compared ignoring case beyond ASCII too.
QRegularExpression sqlLikeAsRegularExpression(const QString& like)
{
    QString re;
    // A backslash makes the next character literal, so a\%b% matches texts that begin with a%b. A
    // backslash at the very end stands for itself. Characters with a meaning in regular
    // expressions are escaped, so a dot matches just a dot.
    for (qsizetype i = 0; i < like.size(); ++i) {
        const QChar c = like.at(i);
        if (c == u'\\' && i + 1 < like.size())
            re += QRegularExpression::escape(QString(like.at(++i)));
        else if (c == u'%')
            re += QLatin1String(".*");
        else if (c == u'_')
            re += u'.';
        else
            re += QRegularExpression::escape(QString(c));
    }
    // The dot must match line breaks as well, because item texts can span lines and the SQL
    // percent sign runs across them. Anchoring at both ends copies LIKE, which compares the whole
    // text.
    return QRegularExpression(QRegularExpression::anchoredPattern(re),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption
                                  | QRegularExpression::DotMatchesEverythingOption);
}

bool isAsciiPattern(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

void MyDbSQL::search(MySearchParam&, const MyVector<std::shared_ptr<MySearchKey>>& keys)
{
    for (const auto& key : keys.list) {
        // Set before the test below, so a key without a hit map also counts as searched.
        key->isSearched = true;
        if (!key->hitHashMap)
            continue;
        const QString like = key->getSQLPattern();
        if (isAsciiPattern(like)) {
            // Ids from an earlier search may already be in the map; such an entry is left as it
            // is.
            for (const int id : searchContentItemIds(like))
                if (!key->hitHashMap->containsKey(id))
                    key->hitHashMap->put(id, nullptr);
            continue;
        }
        // SQLite's LIKE folds ASCII letters only; compare the rest here.
        const QRegularExpression re = sqlLikeAsRegularExpression(like);
        // Reads the content of the whole table for this key, which costs more than the LIKE query
        // and is therefore kept for patterns with characters beyond ASCII.
        const MyResultSet rows = queryRows(QStringLiteral("SELECT item_id, data FROM item_content"));
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QVariant id = rows.value(r, 0);
            if (!id.isValid() || !re.match(rows.value(r, 1).toString()).hasMatch())
                continue;
            if (!key->hitHashMap->containsKey(id.toInt()))
                key->hitHashMap->put(id.toInt(), nullptr);
        }
    }
}

QList<int> MyDbSQL::searchContentItemIds(const QString& likePattern)
{
    // After C++ unescaping, SQLite sees a single backslash as the escape character, the same one
    // sqlLikeAsRegularExpression uses, so both search paths read a pattern alike.
    const MyResultSet rows =
        queryRows(QStringLiteral("SELECT item_id FROM item_content WHERE data like ? ESCAPE '\\'"), {likePattern});
    QList<int> ids;
    for (int i = 0; i < rows.rowCount(); ++i)
        ids << intOr(rows.value(i, 0), -1);
    return ids;
}
