#pragma once

#include "ConversionReport.h"
#include "DictionaryText.h"
#include "SwordLibrary.h"

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

namespace content {

/// Turns the TEI entries of SWORD's Strong's dictionaries into entries keyed by Strong number.
class TeiStrongsConverter {
public:
    /// The dictionary's entries in ascending number. The language letter comes
    /// from the conf's "HebrewDef" or "GreekDef" feature; throws MyException
    /// when it names neither. A key that is no number, or repeats an earlier
    /// number, is left out and reported.
    static DictionaryText convert(const ModuleInfo& info, const QList<ImpEntry>& entries);

    /// One entry: the first plain "orth" is the headword; the rest becomes
    /// structured text ("lb" breaks, "rend" styles, "ref" links). The machine
    /// spelling ("orth" of type "writing") is left out. None when the key is no number.
    static std::optional<DictionaryEntry> convertEntry(const QString& key, const QString& tei, QChar prefix,
                                                       ConversionReport* report = nullptr);
};

} // namespace content
