#pragma once

#include <span>

/// The catalogue's constant tables, generated at build time from the files
/// in data/. A cell is UTF-8 text, or null for a value the row leaves absent
/// (the empty text is ""). Only MyModule reads them.
namespace CatalogueTables {

struct Table {
    std::span<const char* const> columns;
    /// Row after row, columns.size() cells each.
    std::span<const char* const> cells;
};

/// One row per module code: the entries of every table of the chain.
Table entries();
/// One row per downloadable code: the type list ("BIBLE" ... "MAP") and the code, in list order.
Table typeLists();
/// One row per language code: the English and the Hungarian name.
Table languages();

} // namespace CatalogueTables
