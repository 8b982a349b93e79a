#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// What storage needs from subsystems built on top of it (book names, verse
/// parsing, the module catalogue). The module opener serves it; until it is
/// handed over, a null object answers with the defaults documented below, so
/// storage has no dependency on those subsystems.
class MyDbServicesInterface {
public:
    struct Verse {
        int book = 0; ///< 1 to 66; 0 or less when the text names no book
        int chapter = 0;
        int verse = 0;
    };

    virtual ~MyDbServicesInterface() noexcept = default;

    /// Display title of a module code in the built-in catalogue; empty when unknown.
    virtual QString catalogueTitle(const QString& code) = 0;
    /// Short book name in the user-interface language (null object: the number).
    virtual QString bookShortName(int book) = 0;
    /// A text read as a verse reference with zero chapter and verse allowed,
    /// falling back to a bare book name; nullopt when it names no book.
    virtual std::optional<Verse> parseVerseText(const QString& text) = 0;
    /// The font family names the program offers ("Default", "Sans", "Serif",
    /// "Monospace", then its own fonts).
    virtual QStringList availableFontFamilyNames() = 0;

    /// The services handed to storage, or the null object.
    static MyDbServicesInterface& instance();
    /// Hands storage its services (not owned); null puts the null object back.
    static void setInstance(MyDbServicesInterface* services);
};
