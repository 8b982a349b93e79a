#pragma once

#include "bible/MyVerseDbComparator.h"
#include "bible/VerseParam.h"
#include "db/MyDbFile.h"

#include <QHash>

#include <optional>

/// A Bible module (".bbl"): one ITEM row per verse in Bible order, the
/// chapter index that locates a verse's row, and the row-aligned stores of
/// Strong numbers, morphology, footnotes, titles and formatting text.
class MyBibleDb : public MyDbFile {
public:
    /// Opens the module file; throws MyException when it cannot be read.
    void open(const QString& path);

    /// The parameter BIBLE_TYPE, cached once found.
    QString getBibleModuleCode();
    QString getDbModuleCode() override { return getBibleModuleCode(); }
    void setDbModuleCode(const QString& code) override { m_moduleCode = code; }
    QString getDbModuleType() override { return QStringLiteral("BIBLE"); }

    /// The ITEM row of the verse, -1 when the module does not hold it.
    int searchStartRowID(qint64 book, qint64 chapter, qint64 verse = 1);
    /// The row of Matthew 1:1, where the New Testament starts; -1 when the
    /// module lacks it. Looked up once.
    int getNewTestamentStartRow();
    /// The number of verse rows of the chapter, -1 when it is not in the module.
    int getLastVerse(qint64 book, qint64 chapter);
    /// The last chapter of the book, -1 when the book has no chapter 1 here.
    int getLastChapter(qint64 book);
    /// The book of the first and of the last chapter-index row; 1 when empty.
    int getFirstBook();
    int getLastBook();
    /// Book, chapter and verse of a row; all 0 for a row that does not exist.
    VerseParam getVerseParam(int row);

    bool isOldTestamentHebrewStrong();
    bool isFootNoteBeforeText();
    /// Null when absent; cached once found.
    QString getFootNoteDictCategoryType();
    QString getFootNoteDictDisplayCutTo();
    /// Not cached.
    QString getDefaultStrongDictType();

    bool isStrongExist();
    bool isMorphExist();
    bool isFootNoteExist();
    bool isFootNoteTextExist();
    bool isTitleExist();
    bool isFormatTextExist();

    /// The FOOTNOTECODES of the row, null without footnotes.
    QString getFootNoteCodes(int row);
    /// The codes split at TAB; nullopt without footnotes.
    std::optional<MyVector<QString>> getFootNoteCodeV(int row);
    QString getFootNoteTexts(int row);
    std::optional<MyVector<QString>> getFootNoteTextV(int row);

    /// "H" for a book below 40 when the Old Testament has Hebrew numbers, else "G".
    QString getStrongPrefix(qint64 book);
    /// The open dictionary named by DEFAULT_STRONG_DICT_TYPE, or null.
    std::shared_ptr<MyDb> getDefaultStrongDict();

    bool isHebrewLanguage();
    bool isGreekLanguage();
    bool isArabicLanguage();
    /// "HEBREW_BIBLE", "GREEK_BIBLE" or "BIBLE".
    QString getBibleFontProperty();

    void close() override;

    MyDataStore* getChapterIndexDS() const { return m_chapterIndexDS.get(); }
    MyDataStore* getStrongDS() const { return m_strongDS.get(); }
    MyDataStore* getStrongCountDS() const { return m_strongCountDS.get(); }
    MyDataStore* getFootNoteTextDS() const { return m_footNoteTextDS.get(); }
    MyDataStore* getTitleDS() const { return m_titleDS.get(); }
    MyDataStore* getFormatTextDS() const { return m_formatTextDS.get(); }

    /// Column positions of the STRONG and STRONG_COUNT stores; -1 when absent.
    int getStrongCodesColumn() const { return STRONG_STRONGCODES; }
    int getWordNumbersColumn() const { return STRONG_WORDNUMBERS; }
    int getMorphCodesColumn() const { return STRONG_MORPHCODES; }
    int getStrongCountCodeColumn() const { return STRONG_COUNT_STRONGCODE; }
    int getStrongCountRowIdsColumn() const { return STRONG_COUNT_ROWIDS; }

protected:
    void openNext(std::unique_ptr<MyDataStore> store) override;

private:
    bool parameterFlag(const char* name, bool defaultValue);
    /// The chapter-index row of book and chapter, -1 when absent.
    int findChapter(qint64 book, qint64 chapter);
    /// STARTROWID of a chapter-index row, checked against the ITEM store.
    int startRowOf(int indexRow);
    bool rowIs(int row, qint64 book, qint64 chapter, qint64 verse);
    /// An integer cell of the ITEM store; 0 when the column is absent.
    qint64 itemNumber(int row, int column);
    MyDataStore& chapterIndex();
    /// Throws unless row belongs to the row-aligned store.
    void checkAligned(const MyDataStore& store, int row, const char* name) const;

    std::unique_ptr<MyDataStore> m_chapterIndexDS;
    std::optional<int> m_newTestamentStartRow;
    std::unique_ptr<MyDataStore> m_strongDS;
    std::unique_ptr<MyDataStore> m_strongCountDS;
    std::unique_ptr<MyDataStore> m_footNoteTextDS;
    std::unique_ptr<MyDataStore> m_titleDS;
    std::unique_ptr<MyDataStore> m_formatTextDS;

    int CHAPTER_INDEX_BOOK = -1;
    int CHAPTER_INDEX_CHAPTER = -1;
    int CHAPTER_INDEX_STARTROWID = -1;
    int ITEM_ROWID = -1;
    int STRONG_STRONGCODES = -1;
    int STRONG_WORDNUMBERS = -1;
    int STRONG_MORPHCODES = -1;
    int STRONG_FOOTNOTECODES = -1;
    int STRONG_COUNT_STRONGCODE = -1;
    int STRONG_COUNT_ROWIDS = -1;
    int FOOTNOTE_TEXT_FOOTNOTETEXTS = -1;

    MyVerseDbComparator m_chapterIndexComparator;
    /// findChapter's answers, -1 included.
    QHash<std::pair<qint64, qint64>, int> m_chapterRows;

    std::optional<QString> m_moduleCode;
    std::optional<QString> m_footNoteDictCategoryType;
    std::optional<QString> m_footNoteDictDisplayCutTo;
    std::optional<bool> m_oldTestamentHebrewStrong;
    std::optional<bool> m_footNoteBeforeText;
    std::optional<bool> m_strongExist;
    std::optional<bool> m_morphExist;
    std::optional<bool> m_footNoteExist;
    std::optional<bool> m_footNoteTextExist;
    std::optional<bool> m_titleExist;
    std::optional<bool> m_formatTextExist;
};

/// The class of Bible module files.
class MyBibleDbFile : public MyBibleDb {
public:
    MyBibleDbFile() = default;
    /// Opens the file at once.
    explicit MyBibleDbFile(const QString& path) { open(path); }
};
