#pragma once

#include <QString>

#include <functional>

/// Explains Greek morphology codes (V-PAI-3S, N-GSF, CONJ, ...) as HTML for
/// the word tooltip, with a sample paradigm table where one exists. Holds no
/// state between calls: language, translations and the Bible font are asked
/// for anew on every call.
class MyInflection {
public:
    /// What the explainer reads besides its arguments. A null member takes
    /// the program's own: the interface language, MyUtil::fordit and the
    /// Bible font source below.
    struct Sources {
        std::function<QString()> languageCode;
        std::function<QString(const QString& text)> translate;
        /// Font family of the verse text of the Bible panel's Bible; may be empty.
        std::function<QString()> bibleFontFamily;
    };

    MyInflection();
    explicit MyInflection(Sources sources);

    /// The explanation of one code: its parts with their English meaning
    /// (and the Hungarian under the Hungarian interface), then the sample
    /// table if any. Never fails for any code; "" gives "<br><br>".
    QString getMorphText(const QString& code) const;

    /// The sample table of a declinable word, or "" when the prefix (for
    /// "N-" the gender) has none. Raises MyException when the Bible font
    /// cannot be read (no Bible panel).
    QString getInflectionNonVerb(const QString& prefix, const QString& person, const QString& caseLetter,
                                 const QString& number, const QString& gender) const;

    /// The sample conjugation of a verb, or "" when tense, voice and mood (and
    /// for participles the case) select none. Raises MyException when the
    /// Bible font cannot be read (no Bible panel).
    QString getInflectionVerb(const QString& tense, const QString& voice, const QString& mood,
                              const QString& person, const QString& caseLetter, const QString& number,
                              const QString& gender) const;

    /// Installed by the Bible panel while it exists: the font family that the
    /// Bible formatter gives its verse text. Null (the start) means there is
    /// no Bible panel, and the tables cannot be built.
    static void setBibleFontFamilySource(std::function<QString()> source);

private:
    QString languageCode() const;
    QString translate(const QString& text) const;
    QString bibleFontFamily() const;

    Sources m_sources;
};
