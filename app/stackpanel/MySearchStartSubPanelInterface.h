#pragma once

#include <QString>

#include <memory>

class MyDb;
class MySearchDataStore;
class MySearchParam;
class MySearching;

/// What the shell asks of a search start sub-panel (the search window's
/// root): put a text into its field, search it, show a ready result table.
class MySearchStartSubPanelInterface {
public:
    virtual ~MySearchStartSubPanelInterface() noexcept = default;

    virtual void setSearchEditText(const QString& text) = 0;
    /// Searches the field's text in the Bibles and the dictionaries passing
    /// the filters ("ALL", or empty for none).
    virtual void operation_SEARCH_ALL(const QString& bibleFilter, const QString& dictFilter,
                                      std::shared_ptr<MySearchParam> param) = 0;
    /// Shows a result table as a result list; row -1 selects none.
    virtual void initResults(std::shared_ptr<MyDb> db, std::shared_ptr<MySearchDataStore> rows, const QString& title,
                             std::shared_ptr<MySearching> searching, int row) = 0;
};
