#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

/// All rows of one query, as the engine returned them: each value is a qint64,
/// a double, a QString, a QByteArray (blob) or an invalid QVariant (null).
struct MyResultSet {
    QStringList columnNames;
    QList<QVariantList> rows;

    int rowCount() const { return static_cast<int>(rows.size()); }
    /// The value at a row and column, or null when either lies outside the result.
    QVariant value(int row, int column) const
    {
        if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size())
            return {};
        return rows[row][column];
    }
};
