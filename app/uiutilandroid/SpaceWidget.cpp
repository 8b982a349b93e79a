/*
 * Passes width -1 and height 20 to a ViewWidget that has no view behind it.
 */
#include "uiutilandroid/SpaceWidget.h"

SpaceWidget::SpaceWidget(ViewState* state, QWidget* parent)
    : ViewWidget(state, nullptr, ViewWidgetParams::sized(-1, 20), parent)
{
}
