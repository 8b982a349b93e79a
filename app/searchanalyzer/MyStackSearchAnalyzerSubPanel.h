#pragma once

#include "search/MyStackSearchResultSubPanel.h"

#include "uiutil/MyProgressDialog.h"

/// The statistics tree of one search's hits in one Bible with Strong
/// numbers: word stems, words and Strong numbers with their hit and verse
/// counts. A child opens the verses it covers.
class MyStackSearchAnalyzerSubPanel : public MyStackSearchResultSubPanel {
public:
    explicit MyStackSearchAnalyzerSubPanel(MyStackMainPanel* mainPanel);

    QString getSubPanelClassName() const override { return QStringLiteral("MyStackSearchAnalyzerSubPanel"); }
    /// Analyses the module's hits of the search and fills the list; the table,
    /// title and position play no part.
    void splitResults(const MyProgressDialog::SearchPanel* groupPanel, std::shared_ptr<MyDb> db,
                      std::shared_ptr<MySearchDataStore> table, const QString& newTitle,
                      std::shared_ptr<MySearching> searching, int position);
    void initResults(std::shared_ptr<MyDb> db, std::shared_ptr<MySearchDataStore> table, const QString& newTitle,
                     std::shared_ptr<MySearching> searching, int position) override;
    void doResultClick(int group, int child) override;
    void refreshSubPanel() override;
    void fillStackSubPanelTitleLayout() override;
    QString getStackSubPanelTitle() override;
    void operation_FILTER_MENU();
};
