/*
 * Collects the columns, rows and properties of one table and lays the columns, figures and
 * properties out as header records. Columns have to be in place before addRow is called, since
 * each cell takes its type byte from the column at the same position. headerRecords reads this
 * state without changing it, but takes the row count and both area lengths from its caller.
 */
#include "modulewriter/ModuleTable.h"

#include "util/MyDataStoreBase.h"
#include "util/MyException.h"

namespace {

// Groups type bytes by the kind of column they make. A byte without a case, such as the 0 of a
// column whose types are chosen per value, gives Any.
MyDataStoreBase::ColumnType columnType(char type)
{
    switch (type) {
    case 'S':
    case '>':
    case 'U':
    case ')':
        return MyDataStoreBase::ColumnType::Text;
    case 'Y':
    case 'R':
    case 'I':
    case 'L':
        return MyDataStoreBase::ColumnType::Integer;
    case 'F':
    case 'D':
        return MyDataStoreBase::ColumnType::Real;
    case 'B':
        return MyDataStoreBase::ColumnType::Boolean;
    case 'y':
    case 'r':
    case 'j':
    case 'g':
        return MyDataStoreBase::ColumnType::Vector;
    default:
        return MyDataStoreBase::ColumnType::Any;
    }
}

} // namespace

ModuleTable& ModuleTable::addColumn(const QString& name, char type, const QString& title)
{
    // Only a null title falls back to the name; an empty one that is not null is kept.
    columns.append({name, title.isNull() ? name : title, type});
    return *this;
}

ModuleTable& ModuleTable::addRow(const QVariantList& cells)
{
    // Extra cells have no column to take a type from. A shorter row is accepted and stays short,
    // without padding.
    if (cells.size() > columns.size())
        throw MyException(QStringLiteral("ModuleTable: a row of %1 cells for %2 columns").arg(cells.size()).arg(columns.size()));
    QList<ModuleValue> values;
    values.reserve(cells.size());
    for (qsizetype i = 0; i < cells.size(); ++i)
        values.append(ModuleValue::from(cells.at(i), columns.at(i).type));
    rows.append(values);
    return *this;
}

ModuleTable& ModuleTable::addRawRow(const QList<ModuleValue>& values)
{
    rows.append(values);
    return *this;
}

ModuleTable& ModuleTable::setProperty(const QString& key, const ModuleValue& value)
{
    properties.append({key, value});
    return *this;
}

ModuleTable& ModuleTable::setProperty(const QString& key, const QVariant& value)
{
    return setProperty(key, ModuleValue::from(value));
}

QList<QList<ModuleValue>> ModuleTable::headerRecords(qint64 rowCount, qint64 dataLength, qint64 pointerLength) const
{
    // Records 0 to 11 get one entry per column, so entry i of each describes column i.
    QList<QList<ModuleValue>> header(14);
    for (const Column& c : columns) {
        const ModuleValue empty = ModuleValue::string(QString());
        header[0].append(ModuleValue::from(c.title));
        header[1].append(ModuleValue::from(c.name));
        header[2].append(empty);
        header[3].append(ModuleValue::integer(static_cast<int>(columnType(c.type))));
        header[4].append(ModuleValue::integer(0));
        header[5].append(ModuleValue::integer(0));
        header[6].append(empty);
        header[7].append(ModuleValue::integer(0));
        header[8].append(ModuleValue::integer(0));
        header[9].append(ModuleValue::boolean(false));
        header[10].append(ModuleValue::boolean(false));
        header[11].append(ModuleValue::boolean(false));
    }
    header[12] = {ModuleValue::integer(static_cast<qint32>(columns.size())),
                  ModuleValue::null(),
                  ModuleValue::null(),
                  ModuleValue::null(),
                  ModuleValue::null(),
                  ModuleValue::null(),
                  ModuleValue::longInt(rowCount),
                  ModuleValue::integer(pointerRecordLength),
                  ModuleValue::longInt(dataLength),
                  ModuleValue::longInt(pointerLength)};
    header[13] = {ModuleValue::integer(static_cast<qint32>(properties.size()))};
    // Property k lands in record 14 + k as a key and its value, so two properties make 16 records.
    for (const auto& [key, value] : properties)
        header.append({ModuleValue::from(key), value});
    return header;
}
