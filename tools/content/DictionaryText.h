#pragma once

#include "ConversionReport.h"
#include "ModuleInfo.h"
#include "RichText.h"

#include <QChar>
#include <QList>
#include <QString>

namespace content {

/// One entry of a Strong's dictionary.
struct DictionaryEntry {
    int number = 0;    ///< the Strong number
    QString code;      ///< the number with its letter, "H430", "G25"
    QString headword;  ///< the Hebrew or Greek word; empty for a number the source marks unused
    RichText text;     ///< everything else of the entry: transliteration, pronunciation, definition
};

/// A Strong's dictionary of one language, entries in ascending number.
struct DictionaryText {
    ModuleInfo info;
    QChar prefix;  ///< 'H' for Hebrew, 'G' for Greek
    QList<DictionaryEntry> entries;
    ConversionReport report;
};

} // namespace content
