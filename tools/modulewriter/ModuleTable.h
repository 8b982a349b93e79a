#pragma once

#include "modulewriter/ModuleValue.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

/// One table of a module file to be written: typed columns, rows and
/// properties. Cells given as plain values are stored with their column's type.
class ModuleTable {
public:
    struct Column {
        QString name;
        QString title;
        /// Type byte the column's cells are stored with (0: chosen per value).
        char type = 0;
    };

    /// Adds a column; the title defaults to the name.
    ModuleTable& addColumn(const QString& name, char type, const QString& title = {});
    /// Adds a row of plain values, stored with the columns' types.
    ModuleTable& addRow(const QVariantList& cells);
    /// Adds a row of values exactly as given (any count, any types).
    ModuleTable& addRawRow(const QList<ModuleValue>& values);
    /// Adds a property; a later one with the same key is kept as well (the
    /// reader keeps the last).
    ModuleTable& setProperty(const QString& key, const ModuleValue& value);
    ModuleTable& setProperty(const QString& key, const QVariant& value);

    QList<Column> columns;
    QList<QList<ModuleValue>> rows;
    QList<QPair<QString, ModuleValue>> properties;
    /// Bytes per pointer record (9 or more) and the flag byte of each.
    int pointerRecordLength = 9;
    bool pointerFlag = false;

    /// Header records 0 to 13 + n: the twelve column lists, the figures, the
    /// property count and the properties. Figures need the area lengths.
    QList<QList<ModuleValue>> headerRecords(qint64 rowCount, qint64 dataLength, qint64 pointerLength) const;
    /// Called with the finished header records before they are written, to
    /// build damaged or unusual headers.
    std::function<void(QList<QList<ModuleValue>>& header)> patchHeader;
};
