/*
 * Builds a menu as a tree of items and shows one level at a time: show() turns each sub-item into
 * a button of a dialog, and a button with a sub-menu calls show() on its own item.
 */
#include "uiutil/MyMenuItem.h"

#include "uiutil/MyToolBarButton.h"
#include "uiutil/MyToolbarMenuChooserDialog.h"

#include "util/MyException.h"
#include "util/MyUtil.h"

std::shared_ptr<MyMenuItem> MyMenuItem::addMenuItem(std::shared_ptr<MyMenuItem> item)
{
    if (!item)
        item = std::make_shared<MyMenuItem>();
    hasSubMenu = true;
    subItems.add(item);
    return item;
}

void MyMenuItem::show()
{
    try {
        MyVector<std::shared_ptr<MyToolBarButton>> buttons;
        for (int i = 0; i < subItems.size(); ++i) {
            std::shared_ptr<MyMenuItem> item = subItems.elementAt(i);
            auto button = std::make_shared<MyToolBarButton>();
            button->setMyTooltipText(item->title);
            button->setImageDrawable(item->icon);
            button->tag1 = item->id;
            button->onClickListener = item->action;
            if (item->hasSubMenu) {
                // Checked because the title is dereferenced below; the exception ends in the
                // catch, before the dialog is made.
                if (!item->title)
                    throw MyException(QStringLiteral("A menu item with a sub-menu has no title."));
                button->setMyTooltipText(*item->title + QStringLiteral(" >"));
                // Replaces the item's own action. The captured shared pointer keeps the item alive
                // as long as the button's listener.
                button->onClickListener = [item] { item->show(); };
            }
            buttons.add(button);
        }
        auto dialog = std::make_shared<MyToolbarMenuChooserDialog>(title, buttons);
        dialog->show();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
