/*
 * Declares the first level of the highlight window. The adapter's rows are rebuilt as a whole by
 * loadCategories, which also serves as the refresh, and doResultClick takes the module from the
 * clicked row to open its verses.
 */
#pragma once

#include "stackpanel/MyStackListSubPanel.h"

#include <memory>

class MyExpandableListAdapter;

/// The installed Bible modules that have highlights.
class MyStackHighlightCategoryListSubPanel : public MyStackListSubPanel {
public:
    explicit MyStackHighlightCategoryListSubPanel(MyStackMainPanel* mainPanel);
    ~MyStackHighlightCategoryListSubPanel() noexcept override;

    std::shared_ptr<MyExpandableListAdapter> adapter;

    QString getSubPanelClassName() const override { return QStringLiteral("MyStackHighlightCategoryListSubPanel"); }
    void loadCategories();
    void doResultClick(int group, int child) override;
    void refreshSubPanel() override { loadCategories(); }
    QString getStackSubPanelTitle() override;
    void fillStackSubPanelTitleLayout() override;
};
