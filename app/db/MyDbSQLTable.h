#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class MyDbSQL;

/// The declared definition of one SQLite table: its ordered columns and
/// indexes. The schema statements are generated from it, and the sync reads
/// the value type of each column and the columns of its unique indexes.
class MyDbSQLTable {
public:
    struct Column {
        QString name;
        QString type;
        QString constraint;   ///< "" when none
        QString defaultValue; ///< SQL text; null when none
    };
    struct Index {
        QString kind; ///< "UNIQUE INDEX" or "INDEX"
        QString name;
        QStringList columns;
    };

    explicit MyDbSQLTable(const QString& name);

    void addDef(const QString& name, const QString& type, const QString& constraint = QLatin1String(""),
                const QString& defaultValue = QString());
    void addIndex(const QString& kind, const QString& name, const QStringList& columns);

    const QString& getName() const { return m_name; }
    int getColumnCount() const { return static_cast<int>(m_columns.size()); }
    int getIndexCount() const { return static_cast<int>(m_indexes.size()); }
    const QList<Column>& getColumns() const { return m_columns; }
    const QList<Index>& getIndexes() const { return m_indexes; }

    /// CREATE TABLE of this definition, under another name when one is given.
    QString getCreateTable(const QString& tableName = QString()) const;
    QString getCreateIndex(int index) const;
    QString getDropTable() const { return dropTable(m_name); }
    static QString dropTable(const QString& tableName);

    QString getColumnName(int index) const { return m_columns.at(index).name; }
    QString getColumnType(int index) const { return m_columns.at(index).type; }
    QString getIndexUnique(int index) const { return m_indexes.at(index).kind; }
    /// 1 integer, 2 real, 3 text, 4 blob, 5 the change-tracking column mod_up_id.
    int getColumnDSType(int index) const;
    /// Whether a unique index lists the column (names compared ignoring case).
    bool isColumnPartOfUniqueIndex(const QString& column) const;
    /// This table's columns that the other also has, in this order, joined by ", ".
    QString getColumnNames(const MyDbSQLTable& other) const;
    /// Index of the column of that name ignoring case, or -1.
    int findColumn(const QString& name) const;

    /// Fills this empty definition from the present table of its name in db.
    void fillTableNameFromDb(MyDbSQL& db);

private:
    QString m_name;
    QList<Column> m_columns;
    QList<Index> m_indexes;
};
