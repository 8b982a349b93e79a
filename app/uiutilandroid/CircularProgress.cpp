/*
 * Gives an endless circular indicator its widget, created through ensureWidget by a factory bound
 * to the state.
 */
#include "uiutilandroid/CircularProgress.h"

#include "uiutilandroid/CircularProgressWidget.h"

CircularProgress::CircularProgress() = default;

ViewWidget* CircularProgress::buildCustomWidget(ViewState* state)
{
    return ensureWidget<CircularProgressWidget>(state, [&] { return new CircularProgressWidget(this, state); });
}
