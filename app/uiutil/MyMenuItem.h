#pragma once

#include "util/MyVector.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

/// One item of a pop-up menu; a menu is a root item whose sub-items are the
/// rows and whose title is the menu's title.
class MyMenuItem {
public:
    std::optional<QString> id;
    std::optional<QString> title;
    QIcon icon;
    bool hasSubMenu = false;
    MyVector<std::shared_ptr<MyMenuItem>> subItems;
    std::function<void()> action;

    /// Appends the item (a new empty one when none is given) and returns it.
    std::shared_ptr<MyMenuItem> addMenuItem(std::shared_ptr<MyMenuItem> item = nullptr);
    /// Shows the sub-items as a menu dialog; a failure is shown and no menu opens.
    void show();
};
