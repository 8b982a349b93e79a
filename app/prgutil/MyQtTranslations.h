#pragma once

#include <QString>

/// Qt's own texts (the standard context menus of text fields, the standard
/// dialogs) in a user-interface language: Qt's catalogues for it where the
/// system has them, and the program's own dictionary for the edit commands
/// where it has none (Romanian, Serbian).
class MyQtTranslations {
public:
    /// Makes Qt speak the language of the code from now on; "en" and unknown
    /// codes leave Qt's English. Does nothing without an application object.
    static void install(const QString& languageCode);
    /// The code Qt speaks; empty before the first install.
    static QString installedLanguageCode();
    /// The file name Qt's catalogue of the code has ("qt_pt_BR" for "pt"),
    /// empty for English.
    static QString catalogueName(const QString& languageCode);
};
