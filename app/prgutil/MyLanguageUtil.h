#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// The thirteen user-interface languages and the three language questions:
/// the program language (the stored setting LANGUAGE), the host language
/// (the operating system's locale) and the main language (which downloadable
/// content is chosen by).
class MyLanguageUtil {
public:
    /// Two-letter code of the current user-interface language, read from the
    /// setting LANGUAGE (default "en") at the first call and cached; Qt's own
    /// texts follow it from then on. Returned as stored, even when it is none
    /// of the thirteen codes. Raises MyException when the setting cannot be
    /// read; the next call tries again.
    static QString getCurLanguageCode();
    /// Forgets the cached code, so the next call reads the setting again: at
    /// a start, the language of the run. A language picked in the settings is
    /// stored without it and waits for the next start.
    static void clearCurLanguageCode();

    /// The thirteen codes, "de" to "zh"; a new list on every call.
    static QStringList getLanguageCodes();
    /// The display names in the order of the codes; a new list on every call.
    static QStringList getLanguageNames();
    /// Position 0 to 12 of the code, exact and case-sensitive; -1 otherwise.
    static int getLanguageCodePos(const QString& code);
    /// Display name of the current language.
    static QString getCurLanguageName();
    /// Display name of a code; "" when it is not one of the thirteen.
    static QString getCurLanguageName(const QString& code);

    /// The operating system's locale name up to its first "_" (the whole
    /// name when it has none), read once and cached.
    static QString getLocaleLanguage();
    /// The locale language, or the user-interface code when the locale
    /// language is "en". Raises when the current code cannot be read.
    static QString getMainLanguage();
    /// A noun as it stands after a comma inside a title ("Blog, news"):
    /// lower-cased, except in German, which writes every noun with a capital.
    static QString nounInPhrase(const QString& noun);

    /// Makes the setting LANGUAGE one of the thirteen codes: when empty, the
    /// locale language if it is one, else "en"; any other unknown value
    /// becomes "en". A valid stored code is left alone. Errors of the
    /// settings store reach the caller. Does not touch the cached code.
    static void initCurLocale();
    /// Has no effect on texts or settings. Without a code it reads the current
    /// code (filling its cache) and discards it.
    static void setResourceLanguage();
    static void setResourceLanguage(const QString& code);

    /// Where the setting LANGUAGE lives. read gets the default to give when
    /// nothing is stored (a null text for none); both may raise.
    struct SettingStore {
        std::function<QString(const QString& defaultValue)> read;
        std::function<void(const QString& value)> write;
    };
    /// Replaces the settings store (tests); an empty store restores the
    /// system database. Does not clear the cached code.
    static void setSettingStore(SettingStore store);
    /// Replaces where the locale name comes from (tests); null restores the
    /// system locale. Forgets the cached locale language.
    static void setLocaleNameSource(std::function<QString()> source);

private:
    static inline std::optional<QString> curLanguageCode;
    static inline std::optional<QString> localeLanguage;
};
