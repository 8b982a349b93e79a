/*
 * Keeps the child views and the orientation, and calls updateWidget after each change made through
 * its methods. Writing the public fields directly does not.
 */
#include "uiutilandroid/LinearLayout.h"

#include "uiutilandroid/LinearLayoutWidget.h"

LinearLayout::LinearLayout() = default;

void LinearLayout::addView(std::shared_ptr<View> view, const std::optional<LayoutParams>& params)
{
    // The params are set before the view joins the list, so the update below already works with
    // them.
    if (params && view)
        view->setLayoutParams(*params);
    children.add(std::move(view));
    updateWidget();
}

std::shared_ptr<View> LinearLayout::getChildAt(int position) const { return children.elementAt(position); }

void LinearLayout::removeAllViews()
{
    children = ViewList();
    updateWidget();
}

void LinearLayout::setOrientation(int code)
{
    orientation = code;
    updateWidget();
}

ViewWidget* LinearLayout::buildCustomWidget(ViewState* state)
{
    return ensureWidget<LinearLayoutWidget>(state, [&] { return new LinearLayoutWidget(state, this); });
}
