#pragma once

#include <QString>

#include <functional>

/// The program's entry points to transliteration: one shared transliterator
/// per script and the transliteration type of each, read once from the
/// settings and kept for the process.
class MyTransliterationUtil {
public:
    /// The Hebrew text in the stored Hebrew type.
    static QString getHebrewTransliteration(const QString& text);
    /// "HUNGARIAN" or "LATIN" (any other stored text counts as "LATIN");
    /// the default is "HUNGARIAN" under the Hungarian interface.
    static QString getHebrewTransliterationType();
    /// The Greek text in the stored Greek type.
    static QString getGreekTransliteration(const QString& text);
    static QString getGreekTransliterationType();

    /// A stored setting, or the default when it is not stored.
    using PropertySource = std::function<QString(const QString& name, const QString& defaultValue)>;
    using LanguageSource = std::function<QString()>;
    /// Replaces where the type getters read (tests): a null source restores
    /// the program's own, the system database's settings and the interface
    /// language. Forgets the cached types.
    static void setSources(PropertySource property, LanguageSource language);
};
