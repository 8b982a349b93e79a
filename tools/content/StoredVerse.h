#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace content {

struct BibleVerse;

/// One verse in the stored markup of a Bible module: the verse text with its
/// tags, and the values of the formatting, Strong, footnote and title columns
/// of its row. A column the verse has nothing for is empty.
struct StoredVerse {
    /// The verse text: words joined by single blanks; each tag stands right
    /// before a word (or after the last one), never inside a word, so the words
    /// the reader counts are exactly `words`. "&", "<" and ">" of the words are
    /// written as entities, since the reader parses the text as markup.
    QString text;
    QStringList words;  ///< the blank-separated words of `text` outside its tags, in order, as shown

    QString beforeWord;  ///< BEFOREWORD: entry 0 the verse start, entry k word k; codes joined by "|"
    QString afterWord;   ///< AFTERWORD: the same layout

    QList<int> wordNumbers;   ///< WORDNUMBERS: for each Strong number the word (from 1) it follows, 0 for none
    QStringList strongCodes;  ///< STRONGCODES, parallel: the number without its letter ("7225")
    QString morphCodes;       ///< MORPHCODES: entry k for word k (from 0), codes joined by "|"
    QString footnoteCodes;    ///< FOOTNOTECODES: entry k for word k (from 0)
    QString footnoteTexts;    ///< FOOTNOTETEXTS: parallel to the codes; program HTML, a tab written "\t"

    QString bookTitle;     ///< BOOKTITLE
    QString chapterTitle;  ///< CHAPTERTITLE
    QString sectionTitle;  ///< SECTIONTITLE

    bool operator==(const StoredVerse&) const = default;

    /// The stored form of a converted verse. Strong numbers whose letter does not
    /// match the book's (H before Matthew, G from it on) and word numbers above
    /// 255 cannot be stored and are left out. With footnotesAtStart (a module
    /// whose footnotes come before the text) the footnote entries start with
    /// one for the verse start, which holds the notes of a verse without words.
    static StoredVerse fromVerse(const BibleVerse& verse, bool footnotesAtStart = false);

    /// Tab-separated column value of the entries; trailing empty entries are
    /// dropped (a reader splitting at tabs reads missing entries as empty), so
    /// entries holding nothing give the empty text.
    static QString joinEntries(const QStringList& entries);
    /// The tags that turn the styles of one word into those of the next:
    /// closing tags of the styles that end, then opening tags of those that
    /// begin, properly nested.
    static QString styleTransition(unsigned from, unsigned to);
    /// A title column value: one line as it stands; several lines escaped and
    /// joined by "<br>" (the column is read as markup once it holds a tag).
    static QString titleValue(const QStringList& lines);
};

} // namespace content
