#pragma once

#include "db/MyResultSet.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

class MyDataStore;

struct sqlite3;
struct sqlite3_stmt;

/// One connection to an SQLite file. Statements are prepared and every value
/// they carry is bound, so no outside text becomes part of the SQL.
class MyCon {
public:
    MyCon() = default;
    ~MyCon() noexcept;
    MyCon(const MyCon&) = delete;
    MyCon& operator=(const MyCon&) = delete;

    /// Opens the file read-write. With create the missing folders of the path
    /// are made first and a missing file is created; without it a missing file
    /// fails. A foreign file (one the user dropped into the module folder) is
    /// opened with the engine's defensive settings: no triggers or views from
    /// its schema, no untrusted functions, no extension loading.
    bool getConnection(const QString& path, bool create, bool foreign = false);

    /// What is wrong with an existing database file: the engine's answer when
    /// it is no database, ends before its last page, or its schema, the ends
    /// of a table or the quick check find damage; empty when it is whole, and
    /// also when it cannot be checked now (locked, unreadable), since opening
    /// it then gives the error. Only a file of at most fullCheckBytes (with
    /// its log) is read page by page, which costs about 3 ms a megabyte.
    static QString findDamage(const QString& path, qint64 fullCheckBytes = kFullDamageCheckBytes);
    static constexpr qint64 kFullDamageCheckBytes = 2 * 1024 * 1024;

    /// Copies what can still be read of a damaged database file into a new
    /// file at copyPath: the schema, every row before and after the damage
    /// of each table, then the indexes. Returns the rows copied, or -1 when
    /// nothing of the file can be read (no copy is left then).
    static qint64 copyReadable(const QString& path, const QString& copyPath);

    /// What the user can do about a failure of the file at path, given SQLite's
    /// result code and the system's errno: free space, make the folder
    /// writable, close the other program; empty when there is nothing to say.
    static QString whatToDo(int code, int systemError, const QString& path);

    /// How long a statement waits for another program's lock before it fails.
    static void setBusyTimeout(int milliseconds);

    /// Runs a statement (or several, separated by semicolons, when no values
    /// are given); "?" placeholders take the values in order.
    void sqlExecute(const QString& sql, const QVariantList& params = {});

    /// Runs a query into a new result table typed by the codes (see MyDataStore).
    std::unique_ptr<MyDataStore> getFirstResultSet(const QString& sql, const QList<int>& types = {},
                                                   const QVariantList& params = {});

    /// Runs a query and reads all of its rows; column names are trimmed.
    MyResultSet runQuery(const QString& sql, const QVariantList& params = {});

    /// Rows changed by the last statement.
    int changes() const;

    /// Releases the handle, when there is one, and clears the open flag.
    void close();

    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }
    /// The engine's handle; null before connecting and after close.
    sqlite3* handle() const { return m_db; }

private:
    /// The prepared form of a query run before, taken out of the cache while
    /// it runs; null when there is none.
    sqlite3_stmt* takeCached(const QString& sql);
    /// Keeps a finished query for the next run of the same text.
    void keep(const QString& sql, sqlite3_stmt* stmt);
    void finalizeCached() noexcept;

    sqlite3* m_db = nullptr;
    bool m_open = false;
    /// The queries run last, newest at the end: the reader runs the same few
    /// queries per chapter, and preparing them costs more than running them.
    std::vector<std::pair<QString, sqlite3_stmt*>> m_cached;
};
