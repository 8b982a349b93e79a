/*
 * Builds the row table whose TEXT column works as a cache. The constructor fixes the column order,
 * addRow2 fills a row in that same order, and addRow3 goes through addRow2 with a tag that marks
 * its text as given. clearTextCache reads that tag to decide which texts may go.
 */
#include "search/MySearchDataStore.h"

namespace {

QVariant optionalValue(std::optional<int> value) { return value ? QVariant(*value) : QVariant(); }
// Only a null text becomes an absent value; an empty one is stored as a text.
QVariant optionalText(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }

const QString withTextInit = QStringLiteral("WITH_TEXT_INIT");

} // namespace

MySearchDataStore::MySearchDataStore()
{
    // The order must match the COL_ constants, which address the cells by position.
    addColumn(QStringLiteral("DBTYPE"), ColumnType::Text);
    addColumn(QStringLiteral("ROWID"), ColumnType::Integer);
    addColumn(QStringLiteral("TEXT"), ColumnType::Text);
    addColumn(QStringLiteral("BOOK"), ColumnType::Integer);
    addColumn(QStringLiteral("CHAPTER"), ColumnType::Integer);
    addColumn(QStringLiteral("VERSE"), ColumnType::Integer);
    addColumn(QStringLiteral("TAG"), ColumnType::Text);
}

int MySearchDataStore::addRow2(const QString& dbType, std::optional<int> rowId, const QString& text,
                               std::optional<int> book, std::optional<int> chapter, std::optional<int> verse,
                               const QString& tag)
{
    auto row = std::make_shared<MyDataRow>();
    row->list.reserve(7);
    row->add(optionalText(dbType));
    row->add(optionalValue(rowId));
    row->add(optionalText(text));
    row->add(optionalValue(book));
    row->add(optionalValue(chapter));
    row->add(optionalValue(verse));
    row->add(optionalText(tag));
    return addRow(row);
}

int MySearchDataStore::addRow3(const QString& dbType, std::optional<int> rowId, const QString& text)
{
    return addRow2(dbType, rowId, text, std::nullopt, std::nullopt, std::nullopt, withTextInit);
}

void MySearchDataStore::clearTextCache()
{
    const int n = getRowCount();
    for (int r = 0; r < n; ++r) {
        if (!getValueAt2(r, COL_TEXT).isValid())
            continue;
        // A tagged text came with its row, which has no verse, so nothing here could bring it
        // back.
        if (getStringValueAt2(r, COL_TAG) == withTextInit)
            continue;
        setValueAt2(QVariant(), r, COL_TEXT);
    }
}
