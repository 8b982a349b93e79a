#pragma once

#include "uiutil/MyExpandableListAdapter.h"

#include <QString>

/// The icon chooser's two levels: one group per shape (its value the shape's
/// blue icon name) with one child per colour (its value the icon name).
class MyBookmarkIconChooserListAdapter : public MyExpandableListAdapter {
public:
    explicit MyBookmarkIconChooserListAdapter(MyExpandableListView* listView);

    MyVector<QString> iconCategoryV;
    MyVector<MyVector<QString>> iconCategoryVV;

    int getGroupCount() override;
    int getChildrenCount(int group) override;
    QString getGroup(int group) const;
    QString getChild(int group, int child) const;
    ViewWidget* getGroupView(int group, ViewState* state) override;
    ViewWidget* getChildView(int group, int child, ViewState* state) override;
};
