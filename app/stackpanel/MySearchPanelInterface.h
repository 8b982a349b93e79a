#pragma once

#include <QString>

#include <memory>

class MyBibleDb;
class MyDb;
class MyHistory;
class MySearchDataStore;

/// What other screens ask of the Bible search panel. The search subsystem
/// serves it once its classes are registered; before that the null object
/// MySearchPanelNull answers.
class MySearchPanelInterface {
public:
    virtual ~MySearchPanelInterface() noexcept = default;

    /// Searches the text in all Bibles and dictionaries.
    virtual void searchAll(const QString& text) = 0;
    /// The result sub-panel shows the rows under the caption.
    virtual void showSearchResults(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> rows,
                                   const QString& caption) = 0;

    /// A search of the search start sub-panel: "SEARCH_IN_BIBLES", "SEARCH_IN_DICTS"
    /// or "SEARCH_ALL", on the Bible ("BIBLE") or dictionary ("DICT") search panel.
    virtual void searchOperation(const QString& panel, const QString& operation, const QString& text) = 0;
    /// Shows a result table on the dictionary search panel (after it was selected).
    virtual void initSearchResult(std::shared_ptr<MyDb> dict, std::shared_ptr<MySearchDataStore> rows,
                                  const QString& title, int selectedRow) = 0;
    /// A day (group) of the Bible history as a result list of the search window.
    virtual void addToResultList(const std::shared_ptr<MyHistory>& history, int group) = 0;
    /// The result lists of both search panels stop reading aloud.
    virtual void stopReading() = 0;

    /// The Bible panel shows other translations now: the scope that names them follows.
    virtual void bibleSelectionChanged() = 0;

    /// The search panel's services, or the null object.
    static MySearchPanelInterface& instance();
    /// Hands the callers the search panel's services (not owned); null puts the null object back.
    static void setInstance(MySearchPanelInterface* panel);
};
