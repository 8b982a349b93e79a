#pragma once

#include "db/MyDictParam.h"
#include "stackpanel/MyStackListSubPanel.h"
#include "util/MyVector.h"

#include <memory>

class MyExpandableListAdapter;

/// The bottom of the dictionary and note windows: the installed modules in
/// groups by kind under a group of the last read entries. In note mode only
/// the user databases.
class MyStackDictDbListSubPanel : public MyStackListSubPanel {
public:
    MyStackDictDbListSubPanel(MyStackMainPanel* mainPanel, bool noteMode);
    ~MyStackDictDbListSubPanel() noexcept override;

    std::shared_ptr<MyExpandableListAdapter> adapter;
    bool isNoteMode = false;
    /// -1 while there is none.
    int lastUsedGroupIndex = -1;
    /// The references of the last-used rows, by the index a row keeps as its object.
    MyVector<MyDictParam> lastUsedParams;

    QString getSubPanelClassName() const override { return QStringLiteral("MyStackDictDbListSubPanel"); }
    void loadDictionaries(bool noteMode);
    void refreshLastUsed();
    void doResultClick(int group, int child) override;
    void refreshSubPanel() override { loadDictionaries(isNoteMode); }
    QString getStackSubPanelTitle() override;
    void fillStackSubPanelTitleLayout() override;
};
