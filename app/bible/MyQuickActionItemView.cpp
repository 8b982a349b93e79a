/*
 * Sets up an image button of fixed size and padding with a focus node of its own.
 */
#include "bible/MyQuickActionItemView.h"

#include "uiutilandroid/FocusNode.h"

MyQuickActionItemView::MyQuickActionItemView()
{
    focusNode = std::make_unique<FocusNode>();
    layout_width = 54;
    layout_height = 54;
    setPadding(8, 8, 8, 8);
    padding = 8;
}

MyQuickActionItemView::~MyQuickActionItemView() noexcept = default;
