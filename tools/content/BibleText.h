#pragma once

#include "ConversionReport.h"
#include "ModuleInfo.h"
#include "RichText.h"
#include "StoredVerse.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace content {

/// Styles a word of the verse text can carry; each becomes a pair of stored tags.
enum WordStyle : unsigned {
    StyleRed = 1u << 0,          ///< words of Jesus: "<FR>"/"<Fr>"
    StyleTitle = 1u << 1,        ///< a title that is part of the text (psalm titles): "<TS>"/"<Ts>"
    StyleBold = 1u << 2,         ///< "<FB>"/"<Fb>"
    StyleItalic = 1u << 3,       ///< words the translators added, italics: "<FI>"/"<Fi>"
    StyleUnderline = 1u << 4,    ///< "<FU>"/"<Fu>"
    StyleSuperscript = 1u << 5,  ///< "<FS>"/"<Fs>"
    StyleSubscript = 1u << 6,    ///< "<FV>"/"<Fv>"
};

/// A note of the source attached to a word.
struct Footnote {
    QString code;  ///< the marker shown in the text: "a", "b", ... in the order of the verse
    RichText text;
    bool crossReference = false;  ///< a note of cross references rather than a footnote
};

/// One word as the reader counts words: a blank-separated run of the verse
/// text, punctuation included ("earth." is one word).
struct BibleWord {
    QString text;
    unsigned styles = 0;       ///< WordStyle bits; a style of any letter of the word covers all of it
    QStringList strongs;       ///< Strong numbers with their letter, "H7225", "G3588"; the source's order
    QStringList morphs;        ///< morphology codes without their scheme prefix
    QList<int> footnotes;      ///< indexes into BibleVerse::footnotes
    QStringList before;        ///< formatting codes written before the word ("<p>", "<l>", "<br>", ...)
    QStringList after;         ///< formatting codes written after it ("</p>", "</lg>", "<br>")
};

/// One verse of a Bible with everything the source says about it.
struct BibleVerse {
    int book = 0;  ///< 1..66
    int chapter = 0;
    int verse = 0;
    QList<BibleWord> words;        ///< empty for a verse the translation leaves out
    QStringList startCodes;        ///< formatting codes at the verse start, before the first word
    QStringList unattachedStrongs; ///< Strong numbers of the verse that belong to no word
    QList<Footnote> footnotes;
    QList<int> startFootnotes;     ///< notes of a verse without words, indexes into footnotes
    QStringList bookTitles;        ///< title lines of the book, on the first verse of a book
    QStringList sectionTitles;     ///< title lines above the verse

    /// The verse in the stored markup of a Bible module.
    StoredVerse stored(bool footnotesAtStart = false) const { return StoredVerse::fromVerse(*this, footnotesAtStart); }
};

/// A whole Bible: its conf and its verses in book, chapter, verse order.
struct BibleText {
    ModuleInfo info;
    QList<BibleVerse> verses;
    ConversionReport report;

    int bookCount() const;
    int chapterCount() const;
    /// The verse, or null when the Bible lacks it.
    const BibleVerse* findVerse(int book, int chapter, int verse) const;
};

} // namespace content
