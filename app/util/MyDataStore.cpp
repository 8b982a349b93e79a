/*
 * Copies a query result into the table and later releases it. The constructor takes the columns
 * first, then the rows, then derives the column count from the new title list. Releasing sets the
 * flag that checkAlive() tests, so the loading methods throw from then on.
 */
#include "util/MyDataStore.h"

#include "db/MyResultSet.h"
#include "util/MyDataStoreFile.h"
#include "util/MyException.h"

MyDataStore::MyDataStore(const MyCon* connection, const MyResultSet* resultSet, const QList<int>& columnTypes)
{
    // Without a connection the table stays empty and the result is not looked at, even when it is
    // null.
    if (!connection)
        return;
    if (!resultSet)
        throw MyException(QStringLiteral("MyDataStore: a query result is required"));
    getRSInfo(*resultSet, columnTypes);
    getRSData(*resultSet, -1);
    setColumnCount();
}

void MyDataStore::getRSInfo(const MyResultSet& resultSet, const QList<int>& columnTypes)
{
    checkAlive();
    const qsizetype n = resultSet.columnNames.size();
    // Tested before the lists are replaced, so too few type codes leave the old columns as they
    // were.
    if (!columnTypes.isEmpty() && columnTypes.size() < n)
        throw MyException(QStringLiteral("MyDataStore.getRSInfo: %1 type codes for %2 columns")
                              .arg(columnTypes.size())
                              .arg(n));
    for (auto& list : m_colInfo)
        list = std::make_unique<MyVector<QVariant>>();
    for (qsizetype i = 0; i < n; ++i) {
        const QString name = resultSet.columnNames.at(i).trimmed();
        const int code = columnTypes.isEmpty() ? 3 : columnTypes.at(i);
        const ColumnType type = code == 1 ? ColumnType::Integer
                                : code == 2 ? ColumnType::Real
                                : code == 3 ? ColumnType::Text
                                            : ColumnType::Any;
        // The value at position k goes into list k, which keeps the lists equally long; titles and
        // names both get the trimmed name.
        const QVariant values[COLUMN_INFO_LISTS] = {name, name, QString(QLatin1String("")), columnTypeValue(type), 0,
                                                    code, QString(QLatin1String("")), 0, 0, true, false, true};
        for (int k = 0; k < COLUMN_INFO_LISTS; ++k)
            m_colInfo[k]->add(values[k]);
    }
}

void MyDataStore::getRSData(const MyResultSet& resultSet, int count)
{
    checkAlive();
    auto rows = std::make_unique<MyVector<MyDataRowPtr>>();
    const qsizetype n = count < 0 ? resultSet.rows.size() : qMin<qsizetype>(count, resultSet.rows.size());
    rows->list.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        auto row = std::make_shared<MyDataRow>();
        row->list = resultSet.rows.at(i);
        rows->add(std::move(row));
    }
    // The old rows are replaced only once the new ones are complete.
    m_rows = std::move(rows);
}

void MyDataStore::myFinalize()
{
    if (m_rows)
        m_rows->removeAllElements();
    m_rows.reset();
    if (m_fileStore)
        m_fileStore->close();
    m_fileStore.reset();
    for (auto& list : m_colInfo)
        list.reset();
    m_released = true;
}
