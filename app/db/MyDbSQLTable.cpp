/*
 * Keeps an ordered list of column and index definitions, writes SQL text from it and answers
 * questions about it. The definitions come from addDef and addIndex calls or from
 * fillTableNameFromDb, which reads a live table and passes each column through addDef. The SQL
 * writers and look-ups only read the lists, so a definition has to be filled before they are used.
 * Names and types go into the SQL as they stand, without quoting.
 */
#include "db/MyDbSQLTable.h"

#include "db/MyDbSQL.h"

namespace {
bool equalsIgnoreCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

MyDbSQLTable::MyDbSQLTable(const QString& name) : m_name(name) {}

void MyDbSQLTable::addDef(const QString& name, const QString& type, const QString& constraint,
                          const QString& defaultValue)
{
    // A null constraint is stored as "" but a null default stays null; getCreateTable leaves out
    // either one when it is empty.
    m_columns.append({name, type, constraint.isNull() ? QString(QLatin1String("")) : constraint, defaultValue});
}

void MyDbSQLTable::addIndex(const QString& kind, const QString& name, const QStringList& columns)
{
    m_indexes.append({kind, name, columns});
}

QString MyDbSQLTable::getCreateTable(const QString& tableName) const
{
    QString sql = QStringLiteral("CREATE TABLE ") + (tableName.isNull() ? m_name : tableName) + QStringLiteral(" (\n");
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        if (i > 0)
            sql += QStringLiteral(",\n");
        sql += QStringLiteral("        ") + c.name + QLatin1Char(' ') + c.type;
        if (!c.constraint.isEmpty())
            sql += QLatin1Char(' ') + c.constraint;
        // The default is SQL text, so a text value must bring its own quotes. Name A, type
        // INTEGER, constraint NOT NULL and default 0 give "A INTEGER NOT NULL default 0".
        if (!c.defaultValue.isEmpty())
            sql += QStringLiteral(" default ") + c.defaultValue;
    }
    sql += QStringLiteral(")\n");
    return sql;
}

QString MyDbSQLTable::getCreateIndex(int index) const
{
    // index must lie between 0 and getIndexCount() - 1. The statement names m_name, so it does not
    // fit a table created under getCreateTable's other name.
    const Index& ix = m_indexes.at(index);
    QStringList cols;
    for (const QString& c : ix.columns)
        cols << QLatin1Char(' ') + c;
    return QStringLiteral("CREATE ") + ix.kind + QLatin1Char(' ') + ix.name + QStringLiteral(" ON ") + m_name +
           QLatin1Char('(') + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString MyDbSQLTable::dropTable(const QString& tableName) { return QStringLiteral("DROP TABLE ") + tableName + QStringLiteral(" \n"); }

int MyDbSQLTable::getColumnDSType(int index) const
{
    const Column& c = m_columns.at(index);
    const QString type = c.type.toUpper();
    // Types are compared whole, so INT or VARCHAR(20) falls through to 3. The name mod_up_id gives
    // 5 only when its type is INTEGER.
    if (type == QLatin1String("INTEGER"))
        return equalsIgnoreCase(c.name, QStringLiteral("mod_up_id")) ? 5 : 1;
    if (type == QLatin1String("NUMERIC") || type == QLatin1String("REAL"))
        return 2;
    if (type == QLatin1String("BLOB"))
        return 4;
    return 3;
}

bool MyDbSQLTable::isColumnPartOfUniqueIndex(const QString& column) const
{
    if (column.isNull())
        return false;
    for (const Index& ix : m_indexes) {
        // This match is case-sensitive, so the kind must be written in upper case. A column counts
        // even when the index is unique only together with other columns.
        if (!ix.kind.contains(QLatin1String("UNIQUE")))
            continue;
        for (const QString& c : ix.columns)
            if (equalsIgnoreCase(c, column))
                return true;
    }
    return false;
}

int MyDbSQLTable::findColumn(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (equalsIgnoreCase(m_columns[i].name, name))
            return i;
    return -1;
}

QString MyDbSQLTable::getColumnNames(const MyDbSQLTable& other) const
{
    QStringList names;
    for (const Column& c : m_columns)
        if (other.findColumn(c.name) >= 0)
            names << c.name;
    return names.join(QStringLiteral(", "));
}

// Columns are appended without a check for duplicates, and indexes are not read.
void MyDbSQLTable::fillTableNameFromDb(MyDbSQL& db)
{
    const MyResultSet info = db.queryRows(QStringLiteral("PRAGMA table_info(") + m_name + QLatin1Char(')'));
    // The condition is false for every row, so this query serves only to give the column names.
    const MyResultSet present = db.queryRows(QStringLiteral("SELECT * FROM ") + m_name + QStringLiteral(" WHERE 0=1"));
    const int nameCol = static_cast<int>(info.columnNames.indexOf(QStringLiteral("name")));
    const int typeCol = static_cast<int>(info.columnNames.indexOf(QStringLiteral("type")));
    const int notNullCol = static_cast<int>(info.columnNames.indexOf(QStringLiteral("notnull")));
    const int defaultCol = static_cast<int>(info.columnNames.indexOf(QStringLiteral("dflt_value")));
    for (const QString& column : present.columnNames) {
        bool found = false;
        for (int r = 0; r < info.rowCount(); ++r) {
            if (!equalsIgnoreCase(info.value(r, nameCol).toString(), column))
                continue;
            const QVariant dflt = info.value(r, defaultCol);
            addDef(column, info.value(r, typeCol).toString(),
                   info.value(r, notNullCol).toLongLong() == 1 ? QStringLiteral("NOT NULL") : QStringLiteral(""),
                   dflt.isValid() ? dflt.toString() : QString());
            found = true;
            break;
        }
        // A column that table_info does not list under its name still gets a definition, which
        // getColumnDSType reports as text.
        if (!found)
            addDef(column, QStringLiteral("VARCHAR"));
    }
}
