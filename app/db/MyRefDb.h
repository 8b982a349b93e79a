#pragma once

#include "bible/MyVerseDbComparator.h"
#include "bible/VerseParam.h"
#include "db/MyDbFile.h"

#include <optional>

/// A cross-reference module (".ref"): items that are titled lists of Bible
/// references, and an index from every verse to the items that refer to it.
/// Its four tables come in a fixed order: WORD, ITEM, WORD_COUNT_INDEX and
/// the verse index.
class MyRefDb : public MyDbFile {
public:
    MyRefDb() = default;
    /// Opens the file at once.
    explicit MyRefDb(const QString& path) { open(path); }

    void open(const QString& path);

    /// REF_TYPE, cached once found.
    QString getRefModuleCode();
    QString getDbModuleCode() override { return getRefModuleCode(); }
    void setDbModuleCode(const QString& code) override { m_moduleCode = code; }
    QString getDbModuleType() override { return QStringLiteral("REF"); }
    /// REF_SOURCE_DICT_TYPE, "" when absent; cached.
    QString getRefSourceDictType();
    /// REF_ALWAYS_DECOMPOSE, false when absent; cached.
    bool getRefAlwaysDecompose();

    /// The sorted, merged references of the items that refer to the verse
    /// (only the item at itemRow when it is 0 or more).
    MyVector<VerseParam> getAllVerses(const VerseParam& verse, int itemRow);

    void close() override;

    MyDataStore* getVerseIndexDS() const { return m_verseIndexDS.get(); }

    /// The references of a "|"-joined list of internal forms, each range
    /// inside a chapter split into its verses.
    static MyVector<VerseParam> getVerseParamFromString(const QString& text);
    /// The references of every text, sorted, without duplicates, merged.
    static MyVector<VerseParam> getVerseParamFromStringVector(const MyVector<QString>& texts);
    /// One reference per verse of a range inside a chapter; otherwise the
    /// reference alone.
    static MyVector<VerseParam> getSplittedVerseParamVFromVerseParam(const VerseParam& ref);
    /// Sorts, drops duplicates and merges neighbours into ranges, in place.
    static void sortDeleteDuplicatedMergeVerseParams(MyVector<VerseParam>& list);
    static void deleteDuplicatedVerseParams(MyVector<VerseParam>& list);
    static void mergeVerseParams(MyVector<VerseParam>& list);

protected:
    void openNext(std::unique_ptr<MyDataStore> store) override;

private:
    std::unique_ptr<MyDataStore> m_verseIndexDS;
    int m_position = 0;
    int VERSE_INDEX_BOOK = -1;
    int VERSE_INDEX_ROWIDS = -1;
    MyVerseDbComparator m_verseIndexComparator;
    std::optional<QString> m_moduleCode;
    std::optional<QString> m_sourceDictType;
    std::optional<bool> m_alwaysDecompose;
};
