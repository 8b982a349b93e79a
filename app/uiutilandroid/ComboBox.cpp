/*
 * Keeps the list of (code, text) pairs and the selected one. Changes to the list or the selection
 * are stored first and then passed on through updateWidget, so the widget reads the new state. The
 * selection is a shared pointer of its own, which is why it outlives the removal of its item from
 * the list.
 */
#include "uiutilandroid/ComboBox.h"

#include "uiutilandroid/ComboBoxWidget.h"
#include "util/MyValue.h"

ComboBox::ComboBox() = default;

void ComboBox::addItem(const std::shared_ptr<MyCodeString>& item)
{
    items.add(item);
    updateWidget();
}

void ComboBox::addItem(const QVariant& item)
{
    // A variant that already holds a pair is unwrapped; otherwise the pair would become the code
    // of a second pair.
    if (item.metaType() == QMetaType::fromType<std::shared_ptr<MyCodeString>>()) {
        addItem(item.value<std::shared_ptr<MyCodeString>>());
        return;
    }
    addItem(std::make_shared<MyCodeString>(item, myToString(item)));
}

void ComboBox::addItem(const QVariant& item, const QString& text) { addItem(std::make_shared<MyCodeString>(item, text)); }

void ComboBox::clearItems()
{
    items.removeAllElements();
    updateWidget();
}

void ComboBox::remove(const std::shared_ptr<MyCodeString>& item)
{
    items.removeObject(item);
    updateWidget();
}

void ComboBox::setSelection(int index)
{
    if (items.empty())
        return;
    selectedItem = items.elementAt(index);
    updateWidget();
}

void ComboBox::setSelectedItem(const QVariant& value)
{
    const int i = getArrayAdapterCodePosition(value);
    if (i == -1)
        return;
    selectedItem = items.elementAt(i);
    updateWidget();
}

int ComboBox::getArrayAdapterCodePosition(const QVariant& value) const
{
    const bool isPair = value.metaType() == QMetaType::fromType<std::shared_ptr<MyCodeString>>();
    const auto pair = isPair ? value.value<std::shared_ptr<MyCodeString>>() : nullptr;
    for (int i = 0; i < items.size(); ++i) {
        const auto& item = items.list.at(i);
        if (!item)
            continue;
        // An invalid variant stands for null and matches only an item whose code is of the Null
        // kind.
        if (!value.isValid()) {
            if (myKind(item->code) == MyValueKind::Null)
                return i;
            continue;
        }
        // A pair is looked up by identity, so another pair with an equal code is not found; a
        // plain value is compared with the codes.
        if ((pair && item == pair) || (!isPair && myEquals(item->code, value)))
            return i;
    }
    return -1;
}

int ComboBox::getSelectedItemPosition() const
{
    if (!selectedItem)
        return -1;
    // Compares codes, not pointers: with the codes 5, 7, 7 and the third item selected, the result
    // is 1.
    for (int i = 0; i < items.size(); ++i)
        if (items.list.at(i) && myEquals(items.list.at(i)->code, selectedItem->code))
            return i;
    return -1;
}

QVariant ComboBox::getSelectedItemCode() const { return selectedItem ? selectedItem->code : QVariant(); }

ViewWidget* ComboBox::buildCustomWidget(ViewState* state)
{
    return ensureWidget<ComboBoxWidget>(state, [&] { return new ComboBoxWidget(this, state); });
}
