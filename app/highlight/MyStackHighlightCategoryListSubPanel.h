#pragma once

#include "stackpanel/MyStackSubPanelInterface.h"

#include <memory>

class LinearLayout;
class MyExpandableListAdapter;
class MyExpandableListView;
class MyStackMainPanel;

/// The installed Bible modules that have highlights.
class MyStackHighlightCategoryListSubPanel : public MyStackSubPanelInterface,
                                             public std::enable_shared_from_this<MyStackHighlightCategoryListSubPanel> {
public:
    explicit MyStackHighlightCategoryListSubPanel(MyStackMainPanel* mainPanel);
    ~MyStackHighlightCategoryListSubPanel() noexcept override;

    MyStackMainPanel* mainPanel;
    std::shared_ptr<MyExpandableListView> listView;
    std::shared_ptr<MyExpandableListAdapter> adapter;
    std::shared_ptr<LinearLayout> outerLayout;
    std::shared_ptr<LinearLayout> contentLayout;

    QString getSubPanelClassName() const override { return QStringLiteral("MyStackHighlightCategoryListSubPanel"); }
    void loadCategories();
    void doResultClick(int group, int child);
    void refreshSubPanel() override { loadCategories(); }
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    QString getStackSubPanelTitle() override;
    void fillStackSubPanelTitleLayout() override;
};
