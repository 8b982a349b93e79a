#pragma once

#include "uiutilandroid/ScrollViewA.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>

class LinearLayout;
class MyNavigationDrawerManager;

/// The drawer's scrolling column of headings and entry rows.
class MySlidingMenuScrollView : public ScrollViewA {
public:
    MySlidingMenuScrollView();

    MyNavigationDrawerManager* slidingMenu = nullptr;
    std::shared_ptr<LinearLayout> menuLayout;

    /// What the menu holds, in order: a heading (no action) or an entry.
    struct Row {
        QString label;
        bool heading = false;
        std::function<void()> action;
    };
    std::vector<Row> rows;

    void myInit(MyNavigationDrawerManager* manager);
    /// A heading; "<b>" and "</b>" make it bold.
    void addGroupView(const QString& html);
    /// An entry row; a tap closes the drawer, then runs the action.
    void addButtonView(const QIcon& icon, const QString& label, std::function<void()> action);
    void removeAllMenus();
};
