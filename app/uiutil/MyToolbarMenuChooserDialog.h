#pragma once

#include "uiutil/MyDialog.h"

#include "uiutilandroid/MyListViewAdapter.h"

#include <optional>
#include <vector>

class ListViewA;
class MyToolBarButton;
class MyToolbarMenuChooserDialog;

/// Draws the rows of a menu dialog: each row a toolbar button's icon and the
/// first line of its tooltip.
class MyToolbarMenuChooserArrayAdapter : public MyListViewAdapter {
public:
    explicit MyToolbarMenuChooserArrayAdapter(MyToolbarMenuChooserDialog* dialog);

    MyToolbarMenuChooserDialog* dialog;
    /// The button of each row, in order (the row texts are in items).
    std::vector<std::shared_ptr<MyToolBarButton>> rowButtons;

    void addRow(std::shared_ptr<MyToolBarButton> button);
    void clearRows();
    ViewWidget* getView(int index, ViewState* state) override;
    ViewWidget* layout_toolbar_menu_chooser_list(ViewState* state, LinearLayout* rowLayout, ImageView* iconView,
                                                 TextView* textView, const QString& stateText = QString());
};

/// A menu shown as a dialog: one row per toolbar button; a tap closes the
/// dialog and then clicks the button.
class MyToolbarMenuChooserDialog : public MyDialog {
public:
    MyToolbarMenuChooserDialog(const std::optional<QString>& title, MyVector<std::shared_ptr<MyToolBarButton>> buttons);

    std::shared_ptr<ListViewA> listView;
    std::shared_ptr<MyToolbarMenuChooserArrayAdapter> adapter;
    MyVector<std::shared_ptr<MyToolBarButton>> buttonV;

    void fillTable();

protected:
    bool keyPressed(QKeyEvent* event) override;
};
