/*
 * Supplies the factory that makes an ImageViewWidget tied to this view and state.
 */
#include "uiutilandroid/ImageView.h"

#include "uiutilandroid/ImageViewWidget.h"

ImageView::ImageView() = default;

ViewWidget* ImageView::buildCustomWidget(ViewState* state)
{
    return ensureWidget<ImageViewWidget>(state, [&] { return new ImageViewWidget(state, this); });
}
