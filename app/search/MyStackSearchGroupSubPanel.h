#pragma once

#include "search/MyStackSearchResultSubPanel.h"
#include "uiutil/MyProgressDialog.h"

/// The overview of a search over several modules: one row per module under
/// groups by Bible language and by kind of dictionary, and, for Bibles with
/// Strong numbers, a row under the search analyzer.
class MyStackSearchGroupSubPanel : public MyStackSearchResultSubPanel, public MyProgressDialog::SearchPanel {
public:
    explicit MyStackSearchGroupSubPanel(MyStackMainPanel* mainPanel);

    /// Set when the user cancels the analyzer's progress; read between its steps.
    bool stopRequested = false;

    QString getSubPanelClassName() const override { return QStringLiteral("MyStackSearchGroupSubPanel"); }
    void initResults(std::shared_ptr<MyDb> db, std::shared_ptr<MySearchDataStore> table, const QString& newTitle,
                     std::shared_ptr<MySearching> searching, int position) override;
    void doResultClick(int group, int child) override;
    QString getStackSubPanelTitle() override;
    void fillStackSubPanelTitleLayout() override;

    bool isStop() const override { return stopRequested; }
    void setStop(bool stop) override { stopRequested = stop; }
};
