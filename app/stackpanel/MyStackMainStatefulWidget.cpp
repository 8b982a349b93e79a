/*
 * Connects a lasting screen object with the short-lived state object made for each showing.
 * createPage disposes the former state, sets up a new one and builds at once; refresh then moves
 * the screen's content into the page, and dispose takes it out again. Route events record their
 * outcome in stateText, which dismiss polls. The screen owns its state, while the state refers
 * back weakly, so the two do not keep each other alive.
 */
#include "stackpanel/MyStackMainStatefulWidget.h"

#include "stackpanel/MyAppActivity.h"
#include "stackpanel/MyNavigator.h"
#include "uiutil/MyBuildContext.h"
#include "util/MyUtil.h"

#include <QVBoxLayout>

#include <cstdio>

MyStackMainState::MyStackMainState(std::shared_ptr<MyStackMainStatefulWidget> widget) : screen(widget) {}

MyStackMainState::~MyStackMainState() noexcept = default;

void MyStackMainState::redraw(const std::function<void()>& action)
{
    try {
        if (action)
            action();
        // The action has run in any case; only the rebuild depends on a live page.
        if (isMounted())
            requestRefresh();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyStackMainState::refresh()
{
    auto s = screen.lock();
    if (!s || !isMounted())
        return;
    try {
        QWidget* content = s->build(this);
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        // Content already in this page stays in place. Otherwise the old widgets are detached, not
        // deleted, since the screen owns them; takeAt hands over the layout items, which must be
        // deleted here.
        if (content && content->parentWidget() != page.data()) {
            while (QLayoutItem* item = layout->takeAt(0)) {
                if (QWidget* w = item->widget()) {
                    w->hide();
                    w->setParent(nullptr);
                }
                delete item;
            }
            layout->addWidget(content);
            content->show();
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyStackMainState::didChangeDependencies()
{
    if (initialised)
        return;
    auto s = screen.lock();
    if (!s)
        return;
    if (route) {
        auto* app = MyAppActivity::current();
        if (app && app->navigator() && app->navigator()->currentRoute() == route)
            MyBuildContext::setCurrent(page);
    }
    // The flag opened belongs to the screen and initialised to the state, so the first showing
    // runs openParentEvents and later ones activateParentEvents.
    if (s->opened) {
        s->activateParentEvents();
        redraw();
    } else {
        s->openParentEvents();
    }
    s->opened = true;
    initialised = true;
}

void MyStackMainState::dispose()
{
    if (disposed)
        return;
    disposed = true;
    if (auto s = screen.lock())
        s->stateDisposed();
    // The screen keeps its content: take it back before the page goes.
    if (page) {
        if (auto* layout = page->layout())
            while (QLayoutItem* item = layout->takeAt(0)) {
                if (QWidget* w = item->widget()) {
                    w->hide();
                    w->setParent(nullptr);
                }
                delete item;
            }
    }
}

MyStackMainStatefulWidget::MyStackMainStatefulWidget()
{
    if (auto* app = MyAppActivity::current()) {
        routeObserver = app->routeObserver();
        pushedV = app->pushedV;
    }
    // Without an application list the screen gets a private one, so the route events can use
    // pushedV unchecked.
    if (!pushedV)
        pushedV = std::make_shared<MyVector<QString>>();
}

MyStackMainStatefulWidget::~MyStackMainStatefulWidget() noexcept = default;

void MyStackMainStatefulWidget::activateParentEvents() {}

void MyStackMainStatefulWidget::openParentEvents() { initState(); }

bool MyStackMainStatefulWidget::onBackRequest() { return true; }

QWidget* MyStackMainStatefulWidget::createPage(MyPageRoute* route)
{
    // The old state must let go of the content before a new page takes it.
    if (state && !state->disposed)
        state->dispose();
    state = std::make_shared<MyStackMainState>(shared_from_this());
    state->route = route;
    auto* page = new QWidget;
    page->setObjectName(getClassName() + QStringLiteral("Page"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    state->page = page;
    // Needs route and page, so both are set first.
    state->didChangeDependencies();
    state->buildNow();
    return page;
}

void MyStackMainStatefulWidget::routePushed()
{
    pushedV->add(getClassName());
    stateText = QStringLiteral("DIDPUSH");
}

void MyStackMainStatefulWidget::routePopped()
{
    // Removes a single entry: a name pushed twice is still listed once.
    const int i = pushedV->indexOf(getClassName());
    if (i >= 0)
        pushedV->removeAt(i);
    stateText = QStringLiteral("DIDPOP");
}

void MyStackMainStatefulWidget::stateDisposed() { stateText = QStringLiteral("DISPOSE"); }

QCoro::Task<> MyStackMainStatefulWidget::dismiss(std::function<void()> then)
{
    // Keeps the screen alive across the waits below.
    auto self = shared_from_this();
    bool wait = false;
    if (state && state->page && !state->disposed) {
        MyNavigator* nav = MyNavigator::of(state->page);
        if (nav && nav->currentRoute() && nav->currentRoute()->screen == self)
            wait = nav->pop();
    }
    // Matches "DIDPOP" but not "DIDPUSH"; a pop already reported needs no wait.
    if (stateText.contains(QStringLiteral("POP")))
        wait = false;
    int waited = 0;
    while (wait) {
        co_await MyUtil::sleep(100);
        waited += 100;
        // 1000 is not above the limit, so the eleventh sleep, at 1100 ms, ends the wait.
        if (waited > 1000) {
            MyUtil::println(QStringLiteral("> 1000 wait for dismiss ") + self->getClassName());
            break;
        }
        if (stateText.contains(QStringLiteral("POP")))
            break;
    }
    // Posted after a timeout too.
    if (then)
        MyUtil::post(then);
}
