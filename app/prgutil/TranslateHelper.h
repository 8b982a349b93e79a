#pragma once

#include <QHash>
#include <QString>

/// The dictionaries of user-interface texts, one per language code.
class TranslateHelper {
public:
    /// The dictionary of a language code; the English one for every code
    /// without a dictionary of its own. Built on first use, kept for the process.
    static const QHash<QString, QString>& dictionary(const QString& languageCode);
};
