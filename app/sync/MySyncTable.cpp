/*
 * Copies a table definition's name, columns, types and unique index columns once, for lookups that
 * ignore case.
 */
#include "sync/MySyncTable.h"

#include "db/MyDbSQLTable.h"
#include "db/MyDictDbSQL.h"

MySyncTable::MySyncTable(std::shared_ptr<MyDictDbSQL> database, const QString& shortName, const MyDbSQLTable& definition)
    : db(std::move(database)), shortTableName(shortName), tableName(definition.getName())
{
    for (int i = 0; i < definition.getColumnCount(); ++i) {
        const QString column = definition.getColumnName(i);
        // Both lists grow together, so an index into columnV also fits columnTypeV.
        columnV << column;
        columnTypeV << definition.getColumnDSType(i);
        if (definition.isColumnPartOfUniqueIndex(column))
            uniqueColumnV << column;
    }
}

bool MySyncTable::isUniqueColumn(const QString& column) const
{
    return uniqueColumnV.contains(column, Qt::CaseInsensitive);
}

// Returns the table's own spelling, and a null QString when no column matches.
QString MySyncTable::findColumn(const QString& column) const
{
    for (const QString& own : columnV)
        if (own.compare(column, Qt::CaseInsensitive) == 0)
            return own;
    return QString();
}
