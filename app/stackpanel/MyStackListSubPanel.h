#pragma once

#include "stackpanel/MyStackSubPanelInterface.h"

#include <memory>

class LinearLayout;
class MyExpandableListView;
class MyStackMainPanel;
class MyTitleStackLayout;

/// What list sub-panels (those of the verse-list, highlight and dictionary
/// windows) share: the main panel, the list at full size 10 px below the top of its column,
/// a child click that runs doResultClick (showing what it raises), and a
/// title row that is filled only while the sub-panel is the top of its stack.
class MyStackListSubPanel : public MyStackSubPanelInterface, public std::enable_shared_from_this<MyStackListSubPanel> {
public:
    ~MyStackListSubPanel() noexcept override;

    MyStackMainPanel* mainPanel;
    std::shared_ptr<MyExpandableListView> listView;
    std::shared_ptr<LinearLayout> outerLayout;
    std::shared_ptr<LinearLayout> contentLayout;

    virtual void doResultClick(int group, int child) = 0;
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    /// The list takes the new colours and its rows are built anew, their dividers with them.
    void changeNightMode() override;

protected:
    /// Which view keeps the 10 px above the list: the list, or the column around it.
    enum class TopMargin { OnList, OnColumn };

    explicit MyStackListSubPanel(MyStackMainPanel* mainPanel, TopMargin margin = TopMargin::OnList);

    /// What a child's click does; by default doResultClick.
    virtual void onChildClick(int group, int child) { doResultClick(group, child); }
    /// The title bar while this sub-panel is the top of its stack, else null.
    MyTitleStackLayout* titleBarOnTop();
    /// Asks the window for one rebuild.
    void redraw();
    /// This sub-panel as its own class, for callbacks that may outlive it.
    template <class Self>
    std::weak_ptr<Self> weakSelf()
    {
        return std::static_pointer_cast<Self>(weak_from_this().lock());
    }
};
