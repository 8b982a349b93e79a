/*
 * Supplies the widget that shows a progress bar and asks it to refresh when the shape changes.
 */
#include "uiutilandroid/ProgressBar.h"

#include "uiutilandroid/ProgressBarWidget.h"

ProgressBar::ProgressBar() = default;

void ProgressBar::setIndeterminate()
{
    isCircular = false;
    updateWidget();
}

ViewWidget* ProgressBar::buildCustomWidget(ViewState* state)
{
    return ensureWidget<ProgressBarWidget>(state, [&] { return new ProgressBarWidget(this, state); });
}
