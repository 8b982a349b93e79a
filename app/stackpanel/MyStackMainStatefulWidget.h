#pragma once

#include "uiutilandroid/ViewState.h"
#include "util/MyVector.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class MyPageRoute;
class MyRouteObserver;
class MyStackMainStatefulWidget;

/// The state object of one showing of a screen: made anew each time the
/// screen is built into a route (or embedded beside the Bible panel).
class MyStackMainState : public ViewState {
public:
    explicit MyStackMainState(std::shared_ptr<MyStackMainStatefulWidget> screen);
    ~MyStackMainState() noexcept override;

    std::weak_ptr<MyStackMainStatefulWidget> screen;
    /// The page that holds the screen's content.
    QPointer<QWidget> page;
    MyPageRoute* route = nullptr;
    bool initialised = false;
    bool disposed = false;

    /// Runs the action and schedules a rebuild; an error goes to msgError.
    void redraw(const std::function<void()>& action = {});
    bool isMounted() const { return page && !disposed; }
    /// The first dependency pass (once per state object).
    void didChangeDependencies();
    void dispose();
    /// Brings the page in line with the screen at once.
    void buildNow() { refresh(); }

protected:
    void refresh() override;
};

/// The base of every screen pushed as a route: it records whether its route
/// was pushed or popped, runs the first-show set-up once, decides what a back
/// request does and offers dismiss. Screens are shared objects.
class MyStackMainStatefulWidget : public std::enable_shared_from_this<MyStackMainStatefulWidget> {
public:
    MyStackMainStatefulWidget();
    virtual ~MyStackMainStatefulWidget() noexcept;
    MyStackMainStatefulWidget(const MyStackMainStatefulWidget&) = delete;
    MyStackMainStatefulWidget& operator=(const MyStackMainStatefulWidget&) = delete;

    /// "", "DIDPUSH", "DIDPOP" or "DISPOSE".
    QString stateText;
    QPointer<MyRouteObserver> routeObserver;
    /// The application's one list of pushed screen names.
    std::shared_ptr<MyVector<QString>> pushedV;
    std::shared_ptr<MyStackMainState> state;
    bool opened = false;

    /// The class name entered into the pushed-screen list.
    virtual QString getClassName() const = 0;
    virtual bool isMainPanel() const { return false; }
    /// First-show set-up, run once by openParentEvents.
    virtual void initState() {}
    virtual void activateParentEvents();
    virtual void openParentEvents();
    /// The screen's content for its current state object; owned by the screen.
    virtual QWidget* build(MyStackMainState* state) = 0;
    /// Whether a back request may pop the route.
    virtual bool onBackRequest();

    /// Makes a new state object for a showing and returns its page.
    QWidget* createPage(MyPageRoute* route);
    /// Pops the screen's route, waits for the pop (at most 1100 ms), then runs then.
    QCoro::Task<> dismiss(std::function<void()> then = {});

    /// Route events.
    void routePushed();
    void routePopped();
    void stateDisposed();
};
