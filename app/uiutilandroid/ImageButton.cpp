/*
 * Gives ensureWidget a factory for the button's widget. The focus node is created with the view,
 * so focus can be requested before a widget exists.
 */
#include "uiutilandroid/ImageButton.h"

#include "uiutilandroid/FocusNode.h"
#include "uiutilandroid/ImageButtonWidget.h"

ImageButton::ImageButton() : focusNode(std::make_unique<FocusNode>()) {}

ImageButton::~ImageButton() noexcept = default;

void ImageButton::performClick()
{
    if (onClickListener)
        onClickListener();
}

ViewWidget* ImageButton::buildCustomWidget(ViewState* state)
{
    return ensureWidget<ImageButtonWidget>(state, [&] { return new ImageButtonWidget(state, this); });
}
