#pragma once

#include "stackpanel/MyStackListSubPanel.h"

#include <memory>

class MyExpandableListAdapter;

/// The verse-list categories with their icons, colours and verse counts.
class MyStackBookmarkCategoryListSubPanel : public MyStackListSubPanel {
public:
    explicit MyStackBookmarkCategoryListSubPanel(MyStackMainPanel* mainPanel);
    ~MyStackBookmarkCategoryListSubPanel() noexcept override;

    std::shared_ptr<MyExpandableListAdapter> adapter;

    QString getSubPanelClassName() const override { return QStringLiteral("MyStackBookmarkCategoryListSubPanel"); }
    void loadCategories();
    void doResultClick(int group, int child) override;
    void operation_BOOKMARK_NEW_CATEGORY();
    void refreshSubPanel() override { loadCategories(); }
    void fillStackSubPanelTitleLayout() override;

    /// A category look's colour adjusted for the day or night mode (kind 1
    /// background, 2 text colour).
    static quint32 adjustLookColor(int kind, quint32 colour, bool night);
};
