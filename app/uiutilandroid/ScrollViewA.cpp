/*
 * Holds the children of a scrolling view and moves its scroll position through a controller that
 * outlives the widget. Changes to the children are stored first and then passed on by
 * updateWidget. The two scrollTo variants run later and hold the controller weakly, so a view
 * destroyed in the meantime turns them into nothing.
 */
#include "uiutilandroid/ScrollViewA.h"

#include "uiutilandroid/ScrollController.h"
#include "uiutilandroid/ScrollViewWidget.h"
#include "uiutilandroid/ViewState.h"
#include "util/MyUtil.h"

#include <QEasingCurve>

ScrollViewA::ScrollViewA() : scrollController(std::make_shared<ScrollController>()) {}

ScrollViewA::~ScrollViewA() noexcept = default;

void ScrollViewA::addView(std::shared_ptr<View> view)
{
    children.add(std::move(view));
    updateWidget();
}

void ScrollViewA::removeAllViews()
{
    children = ViewList();
    updateWidget();
}

bool ScrollViewA::hasScrollPosition() const { return scrollController && scrollController->hasClients(); }

void ScrollViewA::scrollTo(int offset)
{
    std::weak_ptr<ScrollController> controller = scrollController;
    QPointer<ScrollViewWidget> w = dynamic_cast<ScrollViewWidget*>(widget());
    // Fitting the content first brings the scroll range up to date; a jump within the old range
    // could be cut short.
    auto jump = [controller, w, offset] {
        auto c = controller.lock();
        if (!c)
            return;
        // The new content may not be laid out yet.
        if (w)
            w->updateContentSize();
        if (c->hasClients())
            c->jumpTo(offset);
    };
    // Changed views reach the widgets at the state's pending refresh: the
    // jump waits for it, as it waits for a frame being built.
    if (!MyUtil::isInFrame() && w && w->state() && w->state()->isRefreshPending())
        MyUtil::postAfterEvent(w.data(), jump);
    else
        MyUtil::addPostFrameCallback(jump);
}

void ScrollViewA::smoothScrollTo(int offset)
{
    std::weak_ptr<ScrollController> controller = scrollController;
    MyUtil::postDelayed(
        [controller, offset] {
            auto c = controller.lock();
            // Checked when the delay is over, since the area may have been hidden or detached by
            // then.
            if (!c || !c->hasClients())
                return;
            // The control points are those of the CSS "ease" curve: a quick start that slows
            // towards the end.
            QEasingCurve ease(QEasingCurve::BezierSpline);
            ease.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
            c->animateTo(offset, 300, ease);
        },
        50);
}

void ScrollViewA::scrollBy()
{
    // From 120 this goes to 121; at the largest offset the bar stays where it is.
    if (hasScrollPosition())
        scrollController->jumpTo(getScrollY() + 1);
}

int ScrollViewA::getScrollY() const { return hasScrollPosition() ? int(scrollController->offset()) : 0; }

int ScrollViewA::getScrollBottomPos() const
{
    return hasScrollPosition() ? int(scrollController->maxScrollExtent()) : 0;
}

ViewWidget* ScrollViewA::buildCustomWidget(ViewState* state)
{
    return ensureWidget<ScrollViewWidget>(state, [&] { return new ScrollViewWidget(state, this); });
}
