#pragma once

#include "bookmark/MyStackVerseResultSubPanel.h"

#include "bible/VerseParam.h"

#include <memory>

class MyBibleDb;
class MySearchDataStore;

/// The highlighted verses of one Bible module, one group per kind.
class MyStackHighlightResultSubPanel : public MyStackVerseResultSubPanel {
public:
    MyStackHighlightResultSubPanel(MyStackMainPanel* mainPanel, int moduleId, const QString& moduleCode);
    ~MyStackHighlightResultSubPanel() noexcept override;

    int moduleId;
    QString moduleCode;

    QString getSubPanelClassName() const override { return QStringLiteral("MyStackHighlightResultSubPanel"); }
    void loadHighlightVerseList();
    void initResults(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> table);
    void doResultClick(int group, int child) override;
    /// Asks, then deletes every range of the kind on the verse row.
    void operation_DELETE_HIGHLIGHT(int group, int child, int verseRow, const VerseParam& verse, int kind);
    /// The deletion itself; true when a row was found.
    bool deleteHighlights(int verseRow, int kind);

    void refreshSubPanel() override { loadHighlightVerseList(); }
    void activateSubPanel() override;
    void changeNightMode() override;
    QString getStackSubPanelTitle() override;
    void fillStackSubPanelTitleLayout() override;
};
