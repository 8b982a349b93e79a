#pragma once

#include "modulewriter/ModuleTable.h"
#include "modulewriter/ModuleWriter.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

/// The table layouts of the module kinds: builds the chain of tables of a
/// Bible, a dictionary (commentary, e-book), a cross-reference, a map or an
/// audio-timing module from a short description, with the word index, the
/// item word lists and the indexes derived from the texts. Tests adjust the
/// tables (drop a column, a type, reorder) before writing them.
class ModuleKindWriter {
public:
    using Params = QList<QPair<QString, QVariant>>;

    /// The tables of a module, in file order.
    struct Module {
        QList<ModuleTable> tables;
        /// The table whose DATASTORE_TYPE is type (or whose role is type in
        /// an untyped layout); throws MyException when there is none.
        ModuleTable& table(const QString& type);
        /// Removes the table of that type.
        void removeTable(const QString& type);
        /// Drops the DATASTORE_TYPE property of every table.
        void untype();
        /// Removes a column (and its cells) from a table.
        void removeColumn(const QString& type, const QString& column);
        QByteArray toBytes() const;
        void write(const QString& path) const;
    };

    struct Verse {
        int book = 0;
        int chapter = 0;
        int verse = 0;
        QString text;
        /// Strong numbers without letter, and the word number of each.
        QList<int> strongCodes;
        QList<int> wordNumbers;
        QString morphCodes;
        /// TAB-separated.
        QString footnoteCodes;
        QString footnoteTexts;
        QString bookTitle;
        QString chapterTitle;
        QString sectionTitle;
        QString beforeWord;
        QString afterWord;
        /// Internal forms joined by "|".
        QString verseRefs;
    };

    struct Bible {
        Params params;
        QList<Verse> verses;
        bool strong = false;
        /// STRONGCODES as a list of texts instead of numbers.
        bool strongCodesAsText = false;
        bool footnoteTexts = false;
        bool titles = false;
        bool formatText = false;
        bool unaccented = false;
        /// The WORD_POSITION_INDEX store; false writes the older layout.
        bool wordPositions = true;
        /// Lines "B.C.V text"; other lines "param NAME = value".
        static Bible fromText(const QString& description);
    };

    struct Entry {
        QString headword;
        /// An integer or a text; null for none.
        QVariant code;
        QString text;
        QVariant etymology;
    };

    struct ItemVerse {
        int book = 0;
        int chapter = 0;
        int verse = 0;
        int verseEnd = 0;
        int itemId = 0;
        int paragraphFrom = 0;
        int paragraphTo = 0;
    };

    struct Dictionary {
        Params params;
        /// In the order of their codes (or headwords).
        QList<Entry> entries;
        /// One per entry for a verse-keyed commentary ("B.C.V").
        QStringList verseParents;
        QList<ItemVerse> itemVerses;
        QList<QPair<QString, QByteArray>> files;
        bool etymology = false;
        /// The WORD_POSITION_INDEX store; false writes the older layout.
        bool wordPositions = true;
    };

    struct RefItem {
        QString title;
        QString verseRefs;
    };

    struct CrossReference {
        Params params;
        QList<RefItem> items;
    };

    struct AudioVerse {
        int book = 0;
        int chapter = 0;
        int verse = 0;
        qint64 start = 0;
        /// Milliseconds; null for an open end.
        QVariant end;
    };

    struct AudioChapter {
        int book = 0;
        int chapter = 0;
        QString fileName;
    };

    struct AudioTiming {
        Params params;
        /// In Bible order.
        QList<AudioVerse> verses;
        /// In Bible order; a chapter may be left out.
        QList<AudioChapter> chapters;
    };

    struct Map {
        Params params;
        /// The typed stores after the ITEM store (see typedTable).
        QList<ModuleTable> stores;
    };

    static Module bible(const Bible& description);
    static Module dictionary(const Dictionary& description);
    static Module crossReference(const CrossReference& description);
    /// ITEM, AUDIO_VERSE_START, AUDIO_CHAPTER_START and AUDIO_FILENAME.
    static Module audio(const AudioTiming& description);
    /// The ITEM store with the parameters, then the given stores.
    static Module map(const Map& description);

    /// An ITEM table that holds only the module parameters.
    static ModuleTable parameterTable(const Params& params);
    /// A table of a given type from a header line "NAME:T NAME:T ..." (T a
    /// type byte) and rows of cells separated by "|" ("~" null; lists
    /// comma-separated).
    static ModuleTable typedTable(const QString& type, const QString& header, const QStringList& rows);

    /// The stored words of a text, placed so that the reader's join gives the
    /// text back exactly. Blanks separate words; tags ("<...>") and entities
    /// ("&amp;") are words of their own, and so is each searchable delimiter
    /// anywhere in a run of text (Beth-el is beth, - and el; an apostrophe
    /// between letters stays in its word) and each non-searchable one at
    /// either end of a part of the run, as a search looks the words up. The
    /// reader joins the words with one blank, except before a one-character
    /// delimiter, after "(", "[", "{" or "-", and on either side of the empty
    /// word (a null QString, id 0): empty words and blank words (" ") stand
    /// where its join would differ from the text. A word whose only capital
    /// is its first letter is stored in lower case with its position noted.
    static void splitText(const QString& text, QStringList& words, QList<int>& capitals);
    /// The same with the module's own delimiters.
    static void splitText(const QString& text, const QString& nonSearchable, const QString& searchable,
                          QStringList& words, QList<int>& capitals);

    /// The WORD_POSITION_INDEX store: for each word id (forms in id order),
    /// one entry per occurrence, the item id in the upper 16 bits and the
    /// number of words before it in the item that are no gaps
    /// (MySearching::isPhraseGap with gapDelims) in the lower 16; gaps get no
    /// entries. None when an item or a count does not fit 16 bits.
    static std::optional<ModuleTable> wordPositionIndex(const QStringList& forms, const QList<QList<int>>& itemWords,
                                                        const QString& gapDelims);
    /// The gap delimiters of a module with these delimiters, as the search
    /// counts positions with them.
    static QString gapDelims(const QString& nonSearchable, const QString& searchable);

    /// A Bible of the full size: 66 books, 1189 chapters, 31,102 verses over
    /// a vocabulary of 13,000 words, with Strong numbers on every word.
    static Bible fullSizeBible();
};
