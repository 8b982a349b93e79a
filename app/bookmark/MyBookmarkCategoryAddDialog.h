#pragma once

#include "uiutil/MyDialog.h"

#include <QString>

#include <memory>

class ComboBox;
class EditText;
class LinearLayout;
class MyBookmarkCategoryAddListener;
class MyButtonBlue;
class MyButtonCream;
class MyDictDbSQL;
class MyToolBarButton;
class MyToolBarColorButton;
class TextView;

/// Creates or changes a category of verse lists, notes or the personal
/// commentary: its name and its look (an icon and a text style), which the
/// Bible text shows on the verses of verse lists and commentary notes.
class MyBookmarkCategoryAddDialog : public MyDialog {
public:
    /// With no database it works on the verse-list database, where a category
    /// is also an item row (itemId names an existing one). propertyId names an
    /// existing note or commentary category; 0 makes a new one.
    MyBookmarkCategoryAddDialog(std::shared_ptr<MyDictDbSQL> db, std::shared_ptr<MyBookmarkCategoryAddListener> listener,
                                int propertyId, int itemId);
    ~MyBookmarkCategoryAddDialog() noexcept override;

    std::shared_ptr<MyDictDbSQL> db;
    std::shared_ptr<MyBookmarkCategoryAddListener> listener;
    int propertyId;
    int itemId;
    bool isBookmarkDb = false;

    std::shared_ptr<EditText> nameTextField;
    /// Its tag1 holds the chosen icon name (a QString, "" for none).
    std::shared_ptr<MyToolBarButton> iconButton;
    std::shared_ptr<ComboBox> styleComboBox;
    std::shared_ptr<MyToolBarColorButton> styleColorButton;
    std::shared_ptr<TextView> catNameTextView;
    std::shared_ptr<TextView> iconTextView;
    std::shared_ptr<TextView> styleTextView;
    std::shared_ptr<MyButtonBlue> okButton;
    std::shared_ptr<MyButtonCream> cancelButton;

    /// Opens the database when none was given, reads the category and fills
    /// the controls. A database that cannot be opened closes the dialog with
    /// the error shown.
    void initState() override;
    std::shared_ptr<View> layout_bookmark_category_add_dialog();
    /// The colour button shows only for a colour style.
    void displayIconButtonVisible();
    /// The colour palette for the selected colour style; nothing for other styles.
    void styleColorButtonClicked();
    /// Checks the name, stores the category in one transaction, tells the
    /// listener inside it and closes. On a failure the dialog stays open.
    void save();

    /// The icon name the icon button holds.
    QString iconName() const;
    void setIconName(const QString& name);

private:
    void buildControls(const QString& name, int iconKind, const QString& iconValue, int styleKind,
                       const QString& styleValue);
    std::shared_ptr<View> m_content;
    std::shared_ptr<LinearLayout> m_iconLayout;
    std::shared_ptr<LinearLayout> m_styleLayout;
};
