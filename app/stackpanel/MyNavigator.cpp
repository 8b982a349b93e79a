/*
 * Runs the main window's page stack, where the last route in the vector is the page on view. A
 * push builds the page, shows it and then informs the screen and the observer; a pop informs them
 * first, uncovers the page below and leaves the clean-up until the transition time is over. Back
 * keys go through maybePop(), where the screen may refuse, while pop() and popUntil() do not ask
 * it.
 */
#include "stackpanel/MyNavigator.h"

#include "stackpanel/MyAppActivity.h"
#include "stackpanel/MyStackMainStatefulWidget.h"
#include "uiutil/SlideTransitionRouteBuilder.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

#include <QKeyEvent>
#include <QStackedLayout>

MyNavigator::MyNavigator(MyRouteObserver* observer, QWidget* parent) : QWidget(parent), m_observer(observer)
{
    setObjectName(QStringLiteral("navigator"));
    m_layout = new QStackedLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    // Closing the top layer is a base service; the page stack it may pop lives here.
    LegacyExtensions::popPage = [](QWidget* context) {
        MyNavigator* nav = MyNavigator::of(context);
        return nav && nav->pop();
    };
}

MyNavigator::~MyNavigator() noexcept
{
    // Disposes the states from the top down while the pages still exist; the QWidget base deletes
    // the child pages after this body.
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it)
        if ((*it)->screen && (*it)->screen->state)
            (*it)->screen->state->dispose();
}

void MyNavigator::push(std::shared_ptr<MyPageRoute> route)
{
    if (!route)
        return;
    if (auto* previous = currentRoute())
        previous->isActive = true; // covered routes stay active until popped
    // The route joins the stack before its page is built, so currentRoute() already returns it
    // inside createPage(), though its page is still null.
    m_routes.push_back(route);
    route->isActive = true;
    QWidget* page = route->screen ? route->screen->createPage(route.get()) : new QWidget;
    route->page = page;
    m_layout->addWidget(page);
    m_layout->setCurrentWidget(page);
    if (route->screen)
        route->screen->routePushed();
    if (m_observer)
        Q_EMIT m_observer->didPush(route.get());
}

bool MyNavigator::pop()
{
    if (m_routes.size() <= 1)
        return false;
    // This copy keeps the route alive once the vector has let go of it; the calls below and the
    // delayed clean-up still use it.
    auto route = m_routes.back();
    m_routes.pop_back();
    route->isActive = false;
    if (route->screen)
        route->screen->routePopped();
    if (m_observer)
        Q_EMIT m_observer->didPop(route.get());
    if (auto* top = currentRoute(); top && top->page)
        m_layout->setCurrentWidget(top->page);
    // The state goes when the page's transition would have ended, as a toolkit does.
    QPointer<QWidget> page = route->page;
    // The route is captured strongly and the page through a QPointer, because the navigator may
    // delete its pages before the delay ends.
    MyUtil::postDelayed(
        [route, page] {
            // If the state has meanwhile been tied to another route, it is left alone.
            if (route->screen && route->screen->state && route->screen->state->route == route.get())
                route->screen->state->dispose();
            if (page)
                page->deleteLater();
        },
        SlideTransitionRouteBuilder::kPageTransitionMs);
    return true;
}

void MyNavigator::popUntil(const QString& name)
{
    // The topmost match ends the loop. A name that is not on the stack pops down to the first
    // route, which stays.
    while (m_routes.size() > 1) {
        auto* top = currentRoute();
        if (top && top->isActive && top->name == name)
            return;
        pop();
    }
}

void MyNavigator::maybePop()
{
    auto* top = currentRoute();
    if (!top || !top->screen)
        return;
    // Holds the screen through its own onBackRequest(), even if that call changes the stack.
    auto keep = top->screen;
    if (keep->onBackRequest())
        pop();
}

MyPageRoute* MyNavigator::currentRoute() const { return m_routes.empty() ? nullptr : m_routes.back().get(); }

MyPageRoute* MyNavigator::routeOf(const QWidget* widget) const
{
    // Climbs from the widget through its parents for each route. A route whose page is gone holds
    // null and cannot match, as the climb stops before null.
    for (const auto& r : m_routes)
        for (const QWidget* w = widget; w; w = w->parentWidget())
            if (w == r->page)
                return r.get();
    return nullptr;
}

MyNavigator* MyNavigator::of(QWidget* context)
{
    // The climb starts at the widget itself; a null context goes straight to the application's
    // navigator.
    for (QWidget* w = context; w; w = w->parentWidget())
        if (auto* nav = qobject_cast<MyNavigator*>(w))
            return nav;
    auto* app = MyAppActivity::current();
    return app ? app->navigator() : nullptr;
}

void MyNavigator::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        maybePop();
        // The key counts as handled even when the screen refuses, so it does not travel on to a
        // parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
