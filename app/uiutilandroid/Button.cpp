/*
 * Setters store a push button's look and then call updateWidget so that a shown widget follows;
 * fields assigned directly get no such call.
 */
#include "uiutilandroid/Button.h"

#include "uiutilandroid/ButtonWidget.h"
#include "uiutilandroid/FocusNode.h"

Button::Button() : focusNode(std::make_unique<FocusNode>()) {}

Button::~Button() noexcept = default;

void Button::setTextSize(int size)
{
    fontSize = size;
    updateWidget();
}

void Button::setSingleLine()
{
    maxLines = 1;
    updateWidget();
}

// Replaces all four images, so a null icon removes the one set before.
void Button::setCompoundDrawablesWithIntrinsicBounds(const QIcon& left, const QIcon& right)
{
    drawableLeft = left;
    drawableRight = right;
    drawableTop = QIcon();
    drawableBottom = QIcon();
    updateWidget();
}

void Button::performClick()
{
    if (onClickListener)
        onClickListener();
}

ViewWidget* Button::buildCustomWidget(ViewState* state)
{
    return ensureWidget<ButtonWidget>(state, [&] { return new ButtonWidget(state, this); });
}
