#pragma once

#include "bible/MyVerseDbComparator.h"
#include "bible/VerseParam.h"
#include "db/MyDbFile.h"
#include "db/MyDictDb.h"
#include "db/MyDictParam.h"

#include <QByteArray>

#include <optional>

class MySearchDataStore;

/// A module file whose items are entries: dictionaries (".dic"),
/// commentaries (".cmt"), e-books (".ebook") and word-translation modules
/// (".transl"); Strong dictionaries hold a Hebrew part, a Greek part or both.
class MyDictDbFile : public MyDbFile, public MyDictDb {
public:
    /// Opens the file; throws MyException when it cannot be read.
    explicit MyDictDbFile(const QString& path);

    // The dictionary interface.
    /// DICT_TYPE, cached once found.
    QString getDictModuleCode() override;
    /// DICT_CATEGORY_TYPE; "STRONG" for a Hebrew or Greek dictionary without it.
    QString getDictCategoryType() override;
    /// Entries are attached to verses (the module has ITEM_VERSE_PARENT).
    bool isCommentary() override;
    bool isEbook() override;
    bool isHtmlText() override;
    bool isDisplayCode() override;
    bool isEtymologyExist() override;
    bool isHebrew() override;
    bool isGreek() override;
    bool isHebrewOrGreek() override { return isHebrew() || isGreek(); }
    bool isHebrewNumber(int itemId) override;
    int lookupDictID(const QString& text, bool nearest = false, bool checkPrefix = true) override;
    QString getDictLookupCodeStr(int itemId) override;
    QString getDictCodeWordscriptStr(int itemId) override;
    QString getDictCodeWordscriptTransliterationStr(int itemId) override;
    void close() override;

    QString getDbModuleCode() override { return getDictModuleCode(); }
    void setDbModuleCode(const QString& code) override { m_moduleCode = code; }

    /// The entry as a reference (module code, id, code and headword).
    MyDictParam getDictParam(int itemId) override;
    /// The verse of a commentary entry; nullopt without ITEM_VERSE_PARENT.
    std::optional<VerseParam> getCommentaryVerseParam(int itemId) override;

    /// "N" (the default) when codes are numbers.
    QString getDictCodeDataType();
    bool isDictCodeNumericalDataType() { return getDictCodeDataType() == QLatin1String("N"); }
    bool isDictCodeSorted();
    bool isHebrewAndGreek() { return isHebrew() && isGreek(); }
    /// "H", "G" or "" for the entry's Strong code.
    QString getStrongNumberPrefix(int itemId);
    /// The first stored file with that name (ignoring case); -1 when none.
    int getFileId(const QString& name);
    /// The bytes of a stored file; nullopt when the module stores no files.
    std::optional<QByteArray> getImageContent(int row);

    /// The entries that speak of the verse (verse 0: the whole chapter), one
    /// row per matching index row; the first maxTexts rows (all for 0, none
    /// when negative) carry the paragraph about the verse.
    std::shared_ptr<MySearchDataStore> searchItemVerseParam(qint64 book, qint64 chapter, qint64 verse, int maxTexts);
    /// From a row that a binary search of a store sorted by BOOK, CHAPTER and
    /// VERSE returned, the row to use for the reference; -1 when none.
    static int adjustVerseIndex(MyDataStoreBase& store, const VerseParam& reference, int row, bool withVerseEnd,
                                bool rangeMode);

    MyDataStore* getItemVerseParentDS() const { return m_itemVerseParentDS.get(); }
    MyDataStore* getFileDS() const { return m_fileDS.get(); }
    MyDataStore* getFileContentDS() const { return m_fileContentDS.get(); }
    MyDataStore* getItemVerseDS() const { return m_itemVerseDS.get(); }

    /// Held start rows of the Strong parts: 0 until the parameters give them.
    int getHebrewStartId() const { return m_hebrewStartId; }
    int getGreekStartId() const { return m_greekStartId; }

protected:
    void openNext(std::unique_ptr<MyDataStore> store) override;

private:
    void open(const QString& path);
    /// "Jn 3:16" for the entry's ITEM_VERSE_PARENT row.
    QString verseParentText(int itemId);
    QString headwordOf(int itemId);
    QString codeTextOf(int itemId);
    std::optional<qint64> integerParameter(const char* name);

    std::unique_ptr<MyDataStore> m_itemVerseParentDS;
    std::unique_ptr<MyDataStore> m_fileDS;
    std::unique_ptr<MyDataStore> m_fileContentDS;
    std::unique_ptr<MyDataStore> m_itemVerseDS;

    int m_hebrewStartId = 0;
    int m_greekStartId = 0;

    int ITEM_VERSE_PARENT_BOOK = -1;
    int ITEM_VERSE_PARENT_CHAPTER = -1;
    int ITEM_VERSE_PARENT_VERSE = -1;
    int ITEM_ETYMOLOGY_FROM = -1;
    int FILE_NAME = -1;
    int FILECONTENT_CONTENT = -1;

    // The verse index columns of this module (modules may order them differently).
    int ITEMVERSE_BOOK = -1;
    int ITEMVERSE_CHAPTER = -1;
    int ITEMVERSE_VERSE = -1;
    int ITEMVERSE_VERSE_END = -1;
    int ITEMVERSE_ITEM_ID = -1;
    int ITEMVERSE_PARAGRAPH_HTML_POS_FROM = -1;
    int ITEMVERSE_PARAGRAPH_HTML_POS_TO = -1;

    MyVerseDbComparator m_itemVerseParentComparator;

    std::optional<QString> m_moduleCode;
    std::optional<QString> m_categoryType;
    std::optional<bool> m_displayCode;
    std::optional<bool> m_ebook;
    std::optional<bool> m_etymology;
};
