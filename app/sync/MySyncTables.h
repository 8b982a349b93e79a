#pragma once

#include "sync/MySyncTable.h"

#include "util/MyVector.h"

#include <QString>

#include <memory>

class MyDictDbSQL;

/// The ordered list of the synchronised tables of the notes, personal
/// commentary, verse-list and highlight databases, and the operations over
/// all of them: renumbering a row, the orphan repair and deleting the local data.
class MySyncTables {
public:
    MySyncTables();

    MyVector<std::shared_ptr<MySyncTable>> syncTableV;

    void addMyNote();
    void addMyCommentary();
    void addMyBookmark();
    void addMyHighlight();

    /// Moves one row from oldId to newId together with every reference to it,
    /// in one transaction. Returns false (and leaves everything as it was)
    /// when a statement fails.
    static bool renumberTableID(const MySyncTable& table, qint64 oldId, qint64 newId);
    /// Deletes orphan content, category links and commentary rows once, until
    /// an upload fails again. Throws on a database failure.
    void fixItemInconsistency();
    /// Empties every synchronised table and its deletion records. Throws on a database failure.
    void deleteLocalData();

private:
    void add(const std::shared_ptr<MyDictDbSQL>& db, const QString& prefix, const QString& code,
             const class MyDbSQLTable& definition, bool ownId = true);
};
