#pragma once

#include "uiutilandroid/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class MyExpandableListAdapter;
class ScrollController;

/// A scrolling list of groups that the user opens and closes, each with its
/// child rows. Only the rows in view of the open groups get widgets, so a
/// group of many thousands of rows stays smooth.
class MyExpandableListView : public View {
public:
    MyExpandableListView();
    ~MyExpandableListView() noexcept override;

    std::shared_ptr<ScrollController> scrollController;
    std::shared_ptr<MyExpandableListAdapter> adapter;
    /// Group and child index of a clicked child row.
    std::function<void(int group, int child)> onChildClickListener;
    std::function<void(int group, int child)> onChildLongClickListener;
    std::optional<QColor> dividerColor;
    std::optional<double> childDividerHeight;

    void myInit();
    /// The separator colour of the current mode for the lines after the child rows.
    virtual void changeNightMode();
    void setAdapter(std::shared_ptr<MyExpandableListAdapter> listAdapter);
    std::shared_ptr<MyExpandableListAdapter> getExpandableListAdapter() const { return adapter; }
    void setOnChildClickListener(std::function<void(int group, int child)> listener);
    void setChildDividerHeight(int height);
    /// The child divider height becomes 2.
    void setDividerHeight();

    /// Opens a group (see the placeholder rule for adapters with their own counts).
    void expandGroup(int group);
    void expandAllGroups();
    void collapseAllGroups();
    bool isGroupExpanded(int group);
    /// Scrolls the child's row into view over 200 ms; nothing when it is not on screen.
    void setSelectedChild(int group, int child);
    /// Puts the child's row at the top of the list, also when the list or
    /// the row is not built yet: then once the list is built with it.
    void scrollToChild(int group, int child);
    /// The child asked for by scrollToChild, until the list's widget takes it.
    std::optional<std::pair<int, int>> wantedChild;
    /// The vertical scroll offset; 0 (with a notice) when the list is not on screen.
    int getScrollY() const;

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
