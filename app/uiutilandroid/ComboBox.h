#pragma once

#include "uiutilandroid/View.h"
#include "util/MyCodeString.h"

/// A drop-down list of (code, text) items of which one can be selected.
class ComboBox : public View {
public:
    ComboBox();

    /// Runs after the user picked an item (already selected then).
    std::function<void()> onItemSelectedListener;
    /// One of the items (the same object), or null.
    std::shared_ptr<MyCodeString> selectedItem;
    MyVector<std::shared_ptr<MyCodeString>> items;
    /// Background of the opened list.
    std::optional<QColor> dropDownColor;

    /// Appends the pair itself.
    void addItem(const std::shared_ptr<MyCodeString>& item);
    /// Appends a pair with the item as code and its text form as text.
    void addItem(const QVariant& item);
    /// Appends a pair with the item as code and the given text.
    void addItem(const QVariant& item, const QString& text);
    /// Removes all items; the selected item stays selected.
    void clearItems();
    void clear() { clearItems(); }
    /// Removes the first occurrence of the pair.
    void remove(const std::shared_ptr<MyCodeString>& item);
    int getCount() const { return items.size(); }
    /// Selects the item at the index; an empty list keeps the selection.
    void setSelection(int index);
    /// Selects the item whose code is the value; nothing changes when none has it.
    void setSelectedItem(const QVariant& value);
    /// The first item whose code equals the value (or which is the value), -1 when none.
    int getArrayAdapterCodePosition(const QVariant& value) const;
    /// The first item with the selected item's code; -1 when nothing is selected or matches.
    int getSelectedItemPosition() const;
    /// The selected item's code, or null.
    QVariant getSelectedItemCode() const;

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
