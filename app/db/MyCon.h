#pragma once

#include "db/MyResultSet.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class MyDataStore;

struct sqlite3;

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
    sqlite3* m_db = nullptr;
    bool m_open = false;
};
