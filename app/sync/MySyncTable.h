#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class MyDictDbSQL;
class MyDbSQLTable;

/// One synchronised table of one user database: its name on the wire, its
/// columns with their value types and its unique column.
class MySyncTable {
public:
    MySyncTable(std::shared_ptr<MyDictDbSQL> db, const QString& shortTableName, const MyDbSQLTable& definition);

    std::shared_ptr<MyDictDbSQL> db;
    QString shortTableName;
    QString tableName;
    QStringList uniqueColumnV;
    QStringList columnV;
    /// The data-store type code of each column of columnV.
    QList<int> columnTypeV;
    /// Only tables keyed by their own id have rows renumbered.
    bool hasOwnId = false;

    const QStringList& getColumnV() const { return columnV; }
    const QStringList& getUniqueColumnV() const { return uniqueColumnV; }
    /// Whether the name is one of the table's unique columns, ignoring case.
    bool isUniqueColumn(const QString& column) const;
    /// The table's own spelling of a column name, or a null text when it has no such column.
    QString findColumn(const QString& column) const;
};
