#pragma once

#include "stackpanel/MySearchPanelInterface.h"

/// The search panel's stand-in while the search subsystem is not there: a
/// search goes to the registry's search panel when one was made, else the
/// user is told it is not available; each call is logged.
class MySearchPanelNull : public MySearchPanelInterface {
public:
    void searchAll(const QString& text) override;
    void showSearchResults(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> rows,
                           const QString& caption) override;
    void searchOperation(const QString& panel, const QString& operation, const QString& text) override;
    void initSearchResult(std::shared_ptr<MyDb> dict, std::shared_ptr<MySearchDataStore> rows, const QString& title,
                          int selectedRow) override;
    void bibleSelectionChanged() override;
    void addToResultList(const std::shared_ptr<MyHistory>& history, int group) override;
    void stopReading() override;
};
