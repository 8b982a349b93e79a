#pragma once

#include "transliteration/MyUnicodeConverter.h"

#include <QString>

/// Transliterates pointed Hebrew or Greek into Latin letters, in the "LATIN"
/// (scholarly) or the "HUNGARIAN" manner. One object serves one script: load
/// it with the Hebrew or the Greek initialiser before use.
class MyUnicodeTransliteration {
public:
    MyUnicodeTransliteration();

    /// Letter classes of the Hebrew word algorithm; each character is a member.
    QString heberMassalhangzok;
    QString hosszuHeberMaganhangzok;
    QString rovidHeberMaganhangzok;
    QString bgdkft;
    QString heberAtirasEgyeb;
    /// The letter converter and the pre-converter that decomposes first.
    MyUnicodeConverter charConverter;
    MyUnicodeConverter preConverter;

    void hebrewToHungarianTransliteration_init();
    /// Words split at blanks and tabs, joined again with one blank.
    QString hebrewToLatinTransliteration(const QString& text) const;
    QString hebrewToLatinWordTransliteration(const QString& word) const;
    QString hebrewToHungarianTransliteration(const QString& text) const;

    void greekToLatinTransliteration_init();
    /// Words split at blanks (tabs stay inside words), joined with one blank.
    QString greekToLatinTransliteration(const QString& text) const;
    QString greekToHungarianTransliteration(const QString& text) const;
    QString greekToLatinWordTransliteration(const QString& word) const;
    QString greekToHungarianWordTransliteration(const QString& word) const;

private:
    QString greekWord(const QString& word, bool hungarian) const;
};
