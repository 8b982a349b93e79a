#pragma once

#include "bible/VerseParam.h"
#include "db/MyDictParam.h"

#include <QString>

#include <optional>

/// The dictionary interface: what the dictionary, commentary, note and e-book
/// screens ask of a dictionary-like database, whether a module file or one of
/// the user's SQLite databases.
class MyDictDb {
public:
    virtual ~MyDictDb() noexcept = default;

    /// The module code; null when the database names none.
    virtual QString getDictModuleCode() = 0;
    /// The category of the dictionary, or null.
    virtual QString getDictCategoryType() = 0;
    virtual bool isCommentary() = 0;
    virtual bool isEbook() = 0;
    virtual bool isHtmlText() = 0;
    virtual bool isDisplayCode() = 0;
    virtual bool isEtymologyExist() = 0;
    virtual bool isHebrew() = 0;
    virtual bool isGreek() = 0;
    virtual bool isHebrewOrGreek() = 0;
    /// Whether the entry lies in the Hebrew part of a Strong dictionary.
    virtual bool isHebrewNumber(int itemId) = 0;
    /// The entry that a code, headword or verse text names; -1 when none.
    virtual int lookupDictID(const QString& text, bool nearest = false, bool checkPrefix = true) = 0;
    /// The entry's code as shown; "" for -1.
    virtual QString getDictLookupCodeStr(int itemId) = 0;
    /// Code and headword as shown; null for -1.
    virtual QString getDictCodeWordscriptStr(int itemId) = 0;
    virtual QString getDictCodeWordscriptTransliterationStr(int itemId) = 0;
    /// The reference of an entry: module code, id, position 0, code and headword.
    virtual MyDictParam getDictParam(int itemId) = 0;
    /// The verse a commentary entry belongs to; none when it has none.
    virtual std::optional<VerseParam> getCommentaryVerseParam(int itemId) = 0;
    virtual void close() = 0;
};
