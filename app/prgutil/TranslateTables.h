#pragma once

#include <QStringView>

#include <span>

/// The constant tables of user-interface texts, generated at build time from
/// the files in data/ (one per language). Only TranslateHelper reads them.
namespace TranslateTables {

/// One key and its text, as UTF-16 in static storage.
struct Entry {
    const char16_t* key;
    qsizetype keyLength;
    const char16_t* value;
    qsizetype valueLength;
};

/// The table of a language code; empty when the language has none.
std::span<const Entry> table(QStringView languageCode);

} // namespace TranslateTables
