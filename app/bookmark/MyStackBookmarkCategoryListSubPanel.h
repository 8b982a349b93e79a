#pragma once

#include "stackpanel/MyStackSubPanelInterface.h"

#include <memory>

class LinearLayout;
class MyExpandableListAdapter;
class MyExpandableListView;
class MyStackMainPanel;

/// The verse-list categories with their icons, colours and verse counts.
class MyStackBookmarkCategoryListSubPanel : public MyStackSubPanelInterface,
                                            public std::enable_shared_from_this<MyStackBookmarkCategoryListSubPanel> {
public:
    explicit MyStackBookmarkCategoryListSubPanel(MyStackMainPanel* mainPanel);
    ~MyStackBookmarkCategoryListSubPanel() noexcept override;

    MyStackMainPanel* mainPanel;
    std::shared_ptr<MyExpandableListView> listView;
    std::shared_ptr<MyExpandableListAdapter> adapter;
    std::shared_ptr<LinearLayout> outerLayout;
    std::shared_ptr<LinearLayout> contentLayout;

    QString getSubPanelClassName() const override { return QStringLiteral("MyStackBookmarkCategoryListSubPanel"); }
    void loadCategories();
    void doResultClick(int group, int child);
    void operation_BOOKMARK_NEW_CATEGORY();
    void refreshSubPanel() override { loadCategories(); }
    void changeNightMode() override;
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    void fillStackSubPanelTitleLayout() override;

    /// A category look's colour adjusted for the day or night mode (kind 1
    /// background, 2 text colour).
    static quint32 adjustLookColor(int kind, quint32 colour, bool night);
};
