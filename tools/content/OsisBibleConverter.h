#pragma once

#include "BibleText.h"
#include "BookNames.h"
#include "ConversionReport.h"
#include "MarkupTokenizer.h"
#include "SwordLibrary.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace content {

/// Turns the OSIS markup of a Bible export, entry by entry in export order,
/// into verses. What the source puts before a verse (book and chapter
/// headings, paragraph and poem starts at the end of the previous verse) is
/// carried to the next verse; red letters that run across verses stay open.
class OsisBibleConverter {
public:
    explicit OsisBibleConverter(ConversionReport* report = nullptr);

    /// Feeds the next entry. Returns the verse when the entry is a verse of the
    /// 66 books, also one without words; nothing for headings, introductions
    /// and books outside the 66 (their titles and starting codes go on to the
    /// next verse).
    std::optional<BibleVerse> addEntry(const SwordVerseKey& key, const QString& osis);
    std::optional<BibleVerse> addEntry(const QString& key, const QString& osis);

    /// A whole export: the verses in order (an entry that repeats or goes back
    /// to an earlier verse is left out and reported).
    static BibleText convert(const ModuleInfo& info, const QList<ImpEntry>& entries);

    /// The stored markup of one verse's OSIS text read on its own.
    static StoredVerse storedVerse(const QString& osis, int book, int chapter = 1, int verse = 1);

private:
    enum class Mode { Verse, ChapterIntro, BookIntro };
    struct StyleFrame {
        QString name;
        unsigned style = 0;
    };
    struct WordFrame {
        QStringList strongs;
        QStringList morphs;
        qsizetype charsAtStart = 0;
    };

    void beginEntry(const SwordVerseKey& key, Mode mode);
    std::optional<BibleVerse> finishEntry();
    void resetBook();

    void handleText(const QString& text);
    void handleTag(const MarkupToken& tag);
    void handleNoteToken(const MarkupToken& token);
    void handleTitleToken(const MarkupToken& token);

    void startToken();
    void finishToken();
    unsigned activeStyles() const;
    void pushStyle(const QString& name, unsigned style);
    bool popStyle(const QString& name);
    void addStartCode(const QString& code);
    void addEndCode(const QString& code);

    QStringList parseStrongs(const QString& lemma);
    QStringList parseMorphs(const QString& morph) const;
    void attachWordFrame(const WordFrame& frame);

    void beginNote(const MarkupToken& tag);
    void finishNote();
    void beginTitle(const QString& element, const QString& type);
    void finishTitle();

    ConversionReport m_ownReport;
    ConversionReport* m_report;

    Mode m_mode = Mode::Verse;
    QString m_where;
    BibleVerse m_verse;
    int m_book = 0;

    QList<StyleFrame> m_styles;
    QList<WordFrame> m_wordFrames;
    QList<bool> m_divIsParagraph;

    bool m_inToken = false;
    BibleWord m_current;
    qsizetype m_chars = 0;
    bool m_splitBeforeLetter = false;
    bool m_splitUnlessEnclitic = false;
    bool m_splitAfterAdded = false;
    int m_lastTitleWord = -1;

    QStringList m_pendingBefore;
    QList<int> m_pendingFootnotes;
    QStringList m_carrySectionTitles;
    QStringList m_carryBookTitles;
    bool m_inForeignBook = false;
    bool m_afterBookEnd = false;
    QString m_skippedBook;

    int m_noteDepth = 0;
    RichText m_note;
    bool m_noteCrossRef = false;
    int m_noteSkipDepth = 0;
    QList<StyleFrame> m_noteStyles;
    bool m_noteInRef = false;
    QString m_noteRefTarget;
    QString m_noteRefText;

    int m_titleDepth = 0;
    QString m_titleElement;
    QString m_titleType;
    QString m_titleText;
    int m_titleSkipDepth = 0;
};

} // namespace content
