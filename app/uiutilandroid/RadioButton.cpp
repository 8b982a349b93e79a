/*
 * Links radio buttons through one shared list and applies a choice to the whole list, refreshing
 * the buttons whose state changes.
 */
#include "uiutilandroid/RadioButton.h"

#include "uiutilandroid/RadioButtonWidget.h"

RadioButton::RadioButton() = default;

void RadioButton::setGroup(const QList<std::shared_ptr<RadioButton>>& buttons)
{
    auto group = std::make_shared<RadioButtonGroup>();
    for (const auto& b : buttons)
        group->append(b);
    // Null entries take no number: for A, null, B the values are A = 1 and B = 2.
    int n = 1;
    for (const auto& b : buttons) {
        if (!b)
            continue;
        b->group = group;
        b->value = n++;
        b->updateWidget();
    }
}

QList<RadioButton*> RadioButton::members() const
{
    QList<RadioButton*> out;
    if (!group) {
        out.append(const_cast<RadioButton*>(this));
        return out;
    }
    // The list holds weak references because each button owns the list; strong ones would keep the
    // group alive in a cycle. Buttons that are gone are skipped.
    for (const auto& w : *group)
        if (auto b = w.lock())
            out.append(b.get());
    return out;
}

void RadioButton::setGroupCurValue(int v)
{
    for (RadioButton* b : members()) {
        const bool on = b->value && *b->value == v;
        // An unset state differs from both true and false, so it becomes definite here.
        if (b->checked != on) {
            b->checked = on;
            b->updateWidget();
        }
    }
}

int RadioButton::getGroupCurValue() const
{
    for (RadioButton* b : members())
        if (b->checked.value_or(false))
            return b->value.value_or(-1);
    return -1;
}

void RadioButton::setChecked(bool on)
{
    checked = on;
    updateWidget();
    if (on)
        setGroupCurValue(value.value_or(-1));
}

ViewWidget* RadioButton::buildCustomWidget(ViewState* state)
{
    return ensureWidget<RadioButtonWidget>(state, [&] { return new RadioButtonWidget(this, state); });
}
