/*
 * Passes the ready control on at each build, so a replaced control reaches an existing widget too.
 */
#include "uiutilandroid/InnerView.h"

#include "uiutilandroid/InnerWidget.h"

ViewWidget* InnerView::buildCustomWidget(ViewState* state)
{
    auto* w = ensureWidget<InnerWidget>(state, [&] { return new InnerWidget(readyControl.data(), state); });
    w->setReadyControl(readyControl.data());
    return w;
}
