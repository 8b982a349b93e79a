#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// What storage needs from subsystems built on top of it (book names, verse
/// parsing, the module catalogue). Those subsystems install their functions at
/// start-up; until then the defaults below answer, so storage has no
/// dependency on them.
struct MyDbHooks {
    struct Verse {
        int book = 0; ///< 1 to 66; 0 or less when the text names no book
        int chapter = 0;
        int verse = 0;
    };

    /// Display title of a module code in the built-in catalogue; empty when unknown.
    static std::function<QString(const QString& code)> catalogueTitle;
    /// Short book name in the user-interface language (default: the number).
    static std::function<QString(int book)> bookShortName;
    /// A text read as a verse reference with zero chapter and verse allowed,
    /// falling back to a bare book name; nullopt when it names no book.
    static std::function<std::optional<Verse>(const QString& text)> parseVerseText;
    /// The font family names the program offers ("Default", "Sans", "Serif",
    /// "Monospace", then its own fonts).
    static std::function<QStringList()> availableFontFamilyNames;
};
