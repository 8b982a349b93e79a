#pragma once

#include "bible/VerseParam.h"
#include "stackpanel/MyStackSubPanelInterface.h"

#include <memory>

class LinearLayout;
class MyBibleDb;
class MyExpandableListView;
class MySearchDataStore;
class MyStackMainPanel;
class MyVerseListAdapter;

/// The highlighted verses of one Bible module, one group per kind.
class MyStackHighlightResultSubPanel : public MyStackSubPanelInterface,
                                       public std::enable_shared_from_this<MyStackHighlightResultSubPanel> {
public:
    MyStackHighlightResultSubPanel(MyStackMainPanel* mainPanel, int moduleId, const QString& moduleCode);
    ~MyStackHighlightResultSubPanel() noexcept override;

    MyStackMainPanel* mainPanel;
    std::shared_ptr<MyExpandableListView> listView;
    std::shared_ptr<MyVerseListAdapter> adapter;
    std::shared_ptr<LinearLayout> outerLayout;
    std::shared_ptr<LinearLayout> contentLayout;
    int moduleId;
    QString moduleCode;

    QString getSubPanelClassName() const override { return QStringLiteral("MyStackHighlightResultSubPanel"); }
    void loadHighlightVerseList();
    void initResults(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> table);
    void doResultClick(int group, int child);
    /// Asks, then deletes every range of the kind on the verse row.
    void operation_DELETE_HIGHLIGHT(int group, int child, int verseRow, const VerseParam& verse, int kind);
    /// The deletion itself; true when a row was found.
    bool deleteHighlights(int verseRow, int kind);

    void refreshSubPanel() override { loadHighlightVerseList(); }
    void activateSubPanel() override;
    void changeNightMode() override;
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    QString getStackSubPanelTitle() override;
    void fillStackSubPanelTitleLayout() override;

private:
    /// Opens or closes the groups by the list's size and fills the title.
    void showResults();
    void redraw();
};
