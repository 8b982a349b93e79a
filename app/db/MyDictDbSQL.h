#pragma once

#include "db/MyDbServicesInterface.h"
#include "db/MyDbSQL.h"
#include "db/MyDictDb.h"

#include <optional>

/// A user database (notes, personal commentary, verse lists, highlights, a
/// user dictionary) seen through the dictionary interface: entries are items,
/// an entry's text is its content row, a commentary entry is found by its verse.
class MyDictDbSQL : public MyDbSQL, public MyDictDb {
public:
    /// Opens the file; with create a missing one is created (fill it with
    /// createDb). A foreign file, one the user put into the module folder, is
    /// opened with the engine's defensive settings.
    MyDictDbSQL(const QString& path, bool create, bool foreign = false);
    ~MyDictDbSQL() noexcept override;

    // The dictionary interface.
    QString getDictModuleCode() override;
    QString getDictCategoryType() override;
    bool isCommentary() override;
    bool isEbook() override;
    bool isHtmlText() override;
    bool isDisplayCode() override;
    bool isEtymologyExist() override;
    bool isHebrew() override;
    bool isGreek() override;
    bool isHebrewOrGreek() override;
    bool isHebrewNumber(int itemId) override;
    /// The item a headword or, in a commentary, a verse text names; -1 when none.
    /// nearest and checkPrefix have no effect here.
    int lookupDictID(const QString& text, bool nearest = false, bool checkPrefix = true) override;
    QString getDictLookupCodeStr(int itemId) override;
    QString getDictCodeWordscriptStr(int itemId) override;
    QString getDictCodeWordscriptTransliterationStr(int itemId) override;
    /// In a commentary the headword is the entry's verse text when it has a
    /// verse; otherwise the item's code and name.
    MyDictParam getDictParam(int itemId) override;
    /// The verse of the item's commentary row, without module code or range.
    std::optional<VerseParam> getCommentaryVerseParam(int itemId) override;
    /// Closes the database; a failure goes to the error dialog, not to the caller.
    void close() override;
    void setDbModuleCode(const QString& code) override { m_dictModuleCode = code; }

    /// The verse of a commentary entry, or nullopt when it has none.
    std::optional<MyDbServicesInterface::Verse> getCommentaryVerse(int itemId);
    /// "<short book name> <chapter>:<verse>".
    static QString verseText(const MyDbServicesInterface::Verse& verse);

    /// The name of the base, with "MyNote" and "MyCommentary" translated.
    QString getModuleName() override;

    std::optional<bool> getBooleanDbParameter(const QString& name);
    std::optional<int> getIntegerDbParameter(const QString& name);

private:
    int hebrewStartId();
    int greekStartId();

    std::optional<QString> m_dictModuleCode;
    std::optional<QString> m_categoryType;
    std::optional<bool> m_etymology;
    std::optional<bool> m_displayCode;
    std::optional<bool> m_commentary;
    std::optional<bool> m_ebook;
    std::optional<int> m_hebrewStartId;
    std::optional<int> m_greekStartId;
};
