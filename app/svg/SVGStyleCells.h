#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class MyDataStore;
class SVGDoc;

/// Reads the cells of one row of a module's style table; a column the table
/// lacks or a row out of range raises the table's error.
class SVGStyleCells {
public:
    SVGStyleCells(MyDataStore& store, int row) : m_store(store), m_row(row) {}

    /// The style row of an element of the layer; none without a layer, module or id
    /// (the element keeps its defaults). Throws for a module without a style table.
    static std::optional<SVGStyleCells> ofElement(SVGDoc* doc, int elemId);

    /// None for an empty cell. Colours may be stored as numbers or as "#RRGGBB" / "#AARRGGBB" texts.
    std::optional<qint64> optionalLong(int column);
    std::optional<quint32> optionalColor(int column);
    std::optional<QString> optionalText(int column);
    int integer(int column, int def);
    /// An empty cell is an error.
    double requiredDouble(int column, const char* what);

    /// colour AND 0xFFFFFF OR alpha << 24, when both are there and the alpha is not negative.
    static std::optional<quint32> withAlpha(std::optional<quint32> color, std::optional<qint64> alpha);

private:
    QVariant cell(int column);

    MyDataStore& m_store;
    int m_row;
};
