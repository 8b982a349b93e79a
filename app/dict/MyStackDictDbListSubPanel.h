#pragma once

#include "db/MyDictParam.h"
#include "stackpanel/MyStackSubPanelInterface.h"
#include "util/MyVector.h"

#include <memory>

class LinearLayout;
class MyExpandableListAdapter;
class MyExpandableListView;
class MyStackMainPanel;

/// The bottom of the dictionary and note windows: the installed modules in
/// groups by kind under a group of the last read entries. In note mode only
/// the user databases.
class MyStackDictDbListSubPanel : public MyStackSubPanelInterface,
                                  public std::enable_shared_from_this<MyStackDictDbListSubPanel> {
public:
    MyStackDictDbListSubPanel(MyStackMainPanel* mainPanel, bool noteMode);
    ~MyStackDictDbListSubPanel() noexcept override;

    MyStackMainPanel* mainPanel;
    std::shared_ptr<MyExpandableListView> listView;
    std::shared_ptr<MyExpandableListAdapter> adapter;
    std::shared_ptr<LinearLayout> outerLayout;
    std::shared_ptr<LinearLayout> contentLayout;
    bool isNoteMode = false;
    /// -1 while there is none.
    int lastUsedGroupIndex = -1;
    /// The references of the last-used rows, by the index a row keeps as its object.
    MyVector<MyDictParam> lastUsedParams;

    QString getSubPanelClassName() const override { return QStringLiteral("MyStackDictDbListSubPanel"); }
    void loadDictionaries(bool noteMode);
    void refreshLastUsed();
    void doResultClick(int group, int child);
    void refreshSubPanel() override { loadDictionaries(isNoteMode); }
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    QString getStackSubPanelTitle() override;
    void fillStackSubPanelTitleLayout() override;

private:
    void redraw();
};
