/*
 * Gives a CheckBox its CheckBoxWidget through ensureWidget, which receives a factory lambda.
 */
#include "uiutilandroid/CheckBox.h"

#include "uiutilandroid/CheckBoxWidget.h"

CheckBox::CheckBox() = default;

ViewWidget* CheckBox::buildCustomWidget(ViewState* state)
{
    return ensureWidget<CheckBoxWidget>(state, [&] { return new CheckBoxWidget(this, state); });
}
