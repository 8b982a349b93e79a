/*
 * Holds a slider view's values and focus node and supplies its SeekBarWidget; isPressed() depends
 * on the widget attaching that node.
 */
#include "uiutilandroid/SeekBar.h"

#include "uiutilandroid/FocusNode.h"
#include "uiutilandroid/SeekBarWidget.h"

SeekBar::SeekBar() : focusNode(std::make_unique<FocusNode>()) {}

SeekBar::~SeekBar() noexcept = default;

bool SeekBar::isPressed() const { return focusNode->hasFocus(); }

ViewWidget* SeekBar::buildCustomWidget(ViewState* state)
{
    return ensureWidget<SeekBarWidget>(state, [&] { return new SeekBarWidget(0, 0, this, state); });
}
