#pragma once

#include "util/MyCalcToken.h"
#include "util/MyVector.h"

#include <QString>

#include <memory>
#include <optional>

class MyDbItem;
class MySearchKey;
class MySearchParam;

/// Base of every database of the program, SQLite files and module files alike:
/// the module code, names, versions, messages and word delimiters, all read
/// from the database's named parameters.
class MyDb {
public:
    virtual ~MyDb() noexcept;

    // Supplied by each kind.
    /// A named parameter, or a null text when the database has none of that name.
    virtual QString getDbParameter(const QString& name) = 0;
    /// The item (entry) of an id; the handle may be shared with the database.
    virtual std::shared_ptr<MyDbItem> getDbItem(int id) = 0;
    virtual int getItemMaxId() = 0;
    virtual int getItemRowCount() = 0;
    /// Position of an item in item order; negative when the id is not found.
    virtual int convertItemIdToIndex(int id) = 0;
    /// The item id at a position of the item order; -1 when none.
    virtual int convertItemIndexToId(int index) = 0;
    virtual void close() = 0;
    /// Replaces the module code (the registry renames a repeated code).
    virtual void setDbModuleCode(const QString& code) = 0;
    /// The search back-end of the kind: fills the hit sets of the keys it
    /// handles and marks them searched. A kind without one finds nothing.
    virtual void search(MySearchParam& param, const MyVector<std::shared_ptr<MySearchKey>>& keys);
    /// Puts every item id from first to last (both included) into the map,
    /// keys only; by default every number of the range.
    virtual void searchingFillHashMap(MyCalcHashMap& map, int first, int last);

    /// The module code; null for a database that is no module.
    virtual QString getDbModuleCode();
    /// Display name (cached): MODULE_NAME_<LANG>, MODULE_NAME, the catalogue title, "".
    virtual QString getModuleName();
    /// Language code: the parameter LANGUAGE, "en" when absent.
    virtual QString getLanguage();
    /// "BIBLE", "STRONG", "CMT", "EBOOK", "DICT", "REF", "MAP", "AUDIO", or null.
    virtual QString getDbModuleType();

    QString getModuleCode() { return getDbModuleCode(); }
    QString getModuleShortName();
    QString getModuleVersion();
    QString getModuleMinimumProgramVersion();
    QString getModuleMinimumAndroidProgramVersion();
    QString getDefaultFontName();
    /// The start message of the module in the user-interface language, or null.
    QString getModuleMessage();
    bool isModuleMessageAlwaysVisible();
    /// Licence text, or null.
    QString getLicenseText();
    QString getStruVersion();
    QString getBibleRefChapterSeparator();
    QString getNonSearchableDelimsStr();
    QString getSearchableDelimsStr();
    /// Non-searchable then searchable delimiters, cached.
    QString getDelimsStr();

    /// The text without leading and trailing blanks (U+0020 only).
    static QString trimWithDelims(const QString& text);
    static QString defaultNonSearchableDelims();
    static QString defaultSearchableDelims();

    void setModuleMessageWasDisplayed() { m_moduleMessageDisplayed = true; }
    bool isModuleMessageDisplayed() const { return m_moduleMessageDisplayed; }

    /// Index after index, or -1 past the last item.
    int getNextItemIndex(int index);
    /// The next item's id, or -1 after the last item or for an unknown id.
    int getNextItemId(int id);
    /// The previous item's id, or -1 before the first item or for an unknown id.
    int getPrevItemId(int id);

    /// The path of the database file.
    const QString& getFileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

protected:
    /// Empties the cached schema version, before a new one is written.
    void clearStruVersionCache() { m_struVersion.reset(); }
    /// The first present parameter of the names, in order; null when none.
    QString firstParameter(std::initializer_list<QString> names);
    static QString langSuffix();

    bool m_moduleMessageDisplayed = false;

private:
    std::optional<QString> m_nonSearchableDelims;
    std::optional<QString> m_searchableDelims;
    std::optional<QString> m_delims;
    std::optional<QString> m_defaultFontName;
    std::optional<QString> m_bibleRefChapterSeparator;
    std::optional<QString> m_struVersion;
    std::optional<QString> m_moduleName;
    QString m_fileName;
};
