/*
 * Runs and steers automatic scrolling for one host. A start opens the pop-up, reads the stored
 * speed step and launches a ScrollThread; a stop tells that loop to end, drops it and closes the
 * pop-up. The thread pointer doubles as the running flag that the start, stop and speed methods
 * test. initLayout must come first, because its prefix forms the setting keys and selects the
 * Bible host's extra step. The rectangle helpers at the end work on their arguments alone.
 */
#include "bible/MyScrollUtil.h"

#include "bible/MyScrollUtilInterface2.h"
#include "bible/ScrollThread.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "uiutil/MyBuildContext.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutil/MyToolBarManager.h"
#include "uiutilandroid/PopupWindow.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/ViewState.h"
#include "util/MyUtil.h"

#include <algorithm>

namespace scrollutil_detail {

/// The pop-up's own screen state: it rebuilds only the speed buttons.
class PopupState : public ViewState {};

} // namespace scrollutil_detail

const std::array<int, MyScrollUtil::kSpeedCount>& MyScrollUtil::scrollSleepMillisArray()
{
    // Index 0 waits 250 ms and index 19 waits 10 ms. A larger kSpeedCount needs more entries here,
    // since std::array fills missing ones with 0.
    static const std::array<int, kSpeedCount> millis = {250, 212, 180, 150, 130, 110, 95, 80, 70, 60,
                                                        50,  45,  38,  32,  27,  22,  18, 15, 12, 10};
    return millis;
}

// Out-of-range steps go to the nearest end: 25 gives 19 and -3 gives 0, so the result can index
// the pause table.
int MyScrollUtil::clampScrollIndex(int index) { return std::clamp(index, 0, kSpeedCount - 1); }

MyScrollUtil::MyScrollUtil() = default;

MyScrollUtil::~MyScrollUtil() noexcept
{
    // A loop asleep at this moment wakes to find itself stopped and let go.
    if (scrollThread) {
        scrollThread->stopRequested = true;
        scrollThread->scrollUtil = nullptr;
    }
}

void MyScrollUtil::initLayout(const QString& prefix, std::shared_ptr<ScrollViewA> view,
                              const std::shared_ptr<View>& readingLayout,
                              std::shared_ptr<MyScrollUtilInterface2> callbacks)
{
    Q_UNUSED(readingLayout);
    propertyPrefix = prefix;
    scrollView = std::move(view);
    scrollCallbacks = std::move(callbacks);
}

QString MyScrollUtil::scrollIndexKey() const
{
    return propertyPrefix + (SpecUtil::isPortraitScreenOrientation() ? QStringLiteral("_SCROLL_INDEX_PORTRAIT")
                                                                     : QStringLiteral("_SCROLL_INDEX_LANDSCAPE"));
}

QString MyScrollUtil::scrollIndexDefault() const
{
    // Step 10 is a 50 ms pause and step 7 an 80 ms one, so landscape starts slower.
    return SpecUtil::isPortraitScreenOrientation() ? QStringLiteral("10") : QStringLiteral("7");
}

void MyScrollUtil::operation_START_STOP_SCROLL(const std::shared_ptr<ViewState>& state)
{
    // Read before the Bible host's before-click step, which stops a running
    // scroll itself: the button then means stop, not start again.
    const bool running = isScrolling();
    if (isBibleHost())
        MyBiblePanelInterface::instance().beforeClick();
    if (running)
        stopScroll();
    else
        startScroll(state);
}

void MyScrollUtil::startScroll(const std::shared_ptr<ViewState>& state)
{
    // Taken over even when a scroll is already running, so later refreshes go to the newest
    // caller's state.
    hostState = state;
    MyUtil::runGuarded([this] {
        if (scrollThread)
            return;
        // Opened first because it creates the two buttons made visible below.
        openScrollPopupWindow();
        SpecUtil::addFlagKeepScreenOn();
        const QString stored = AppUtil::getSysDataDb()->getProperty(scrollIndexKey(), scrollIndexDefault());
        scrollIndex = clampScrollIndex(MyUtil::stringToInt(stored));
        auto thread = std::make_shared<ScrollThread>(this);
        scrollThread = thread;
        thread->start();
        if (scrollPlusButton)
            scrollPlusButton->setVisibility(View::VISIBLE);
        if (scrollMinusButton)
            scrollMinusButton->setVisibility(View::VISIBLE);
        if (scrollCallbacks)
            scrollCallbacks->startScroll();
        refreshHost();
    });
}

void MyScrollUtil::stopScroll()
{
    // Must be read before the reset below, since isScrolling tests the pointer. When nothing ran,
    // the pop-up still closes and the host is refreshed, but the screen flag and the callback are
    // left alone.
    const bool wasRunning = isScrolling();
    if (wasRunning) {
        scrollThread->stopRequested = true;
        scrollThread->scrollUtil = nullptr;
    }
    // Dropped outside the guarded block, so the scroll counts as stopped even if the work on the
    // views throws.
    scrollThread.reset();
    MyUtil::runGuarded([this, wasRunning] {
        closeScrollPopupWindow();
        if (scrollPlusButton)
            scrollPlusButton->setVisibility(View::GONE);
        if (scrollMinusButton)
            scrollMinusButton->setVisibility(View::GONE);
        if (wasRunning) {
            SpecUtil::clearFlagKeepScreenOn();
            if (scrollCallbacks)
                scrollCallbacks->stopScroll();
        }
        refreshHost();
    });
}

void MyScrollUtil::refreshHost()
{
    // The host's state is held weakly: once it is gone, the refresh is skipped.
    if (auto state = hostState.lock())
        state->requestRefresh();
}

void MyScrollUtil::operation_DISPLAY_SCROLL_PLUS() { changeSpeed(1); }

void MyScrollUtil::operation_DISPLAY_SCROLL_MINUS() { changeSpeed(-1); }

void MyScrollUtil::changeSpeed(int delta)
{
    if (!isScrolling())
        return;
    // At either end the press does nothing: from step 19 a plus gives 20, which is rejected with
    // no write and no message.
    const int next = scrollIndex + delta;
    if (next < 0 || next >= kSpeedCount)
        return;
    scrollIndex = next;
    AppUtil::getSysDataDb()->setDbParameter(scrollIndexKey(), QString::number(scrollIndex));
    // The message counts from 1 while the setting counts from 0: step 10 shows as 11.
    MyUtil::myToast(QString::number(scrollIndex + 1));
    MyUtil::runGuarded([] { SpecUtil::addFlagKeepScreenOn(); });
}

void MyScrollUtil::openScrollPopupWindow()
{
    closeScrollPopupWindow();
    scrollPopupWindow = std::make_unique<PopupWindow>();
    // Escape closes the speed buttons only together with the scrolling they steer.
    scrollPopupWindow->onEscape = [this] { stopScroll(); };
    scrollPopupToolbarManager = std::make_shared<MyToolBarManager>();
    scrollPopupToolbarManager->backgroundColor = QColor(Qt::transparent);
    scrollPopupToolbarManager->backgroundDecoration.reset();
    scrollPopupToolbarManager->buttonTopMargin = 3;

    auto guarded = [](void (MyScrollUtil::*operation)(), MyScrollUtil* self) {
        return [operation, self] { MyUtil::runGuarded([&] { (self->*operation)(); }); };
    };
    scrollPlusButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2(QStringLiteral("Increase_scrolling_speed")));
    scrollPlusButton->id = QStringLiteral("scrollPlusButton");
    scrollPlusButton->setImageDrawable(SpecUtil::getScrollPlusIcon(scrollPlusButton.get()));
    scrollPlusButton->onClickListener = guarded(&MyScrollUtil::operation_DISPLAY_SCROLL_PLUS, this);
    scrollPopupToolbarManager->addToolBarButton(scrollPlusButton, 0.9);
    scrollMinusButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2(QStringLiteral("Decrease_scrolling_speed")));
    scrollMinusButton->id = QStringLiteral("scrollMinusButton");
    scrollMinusButton->setImageDrawable(SpecUtil::getScrollMinusIcon(scrollMinusButton.get()));
    scrollMinusButton->onClickListener = guarded(&MyScrollUtil::operation_DISPLAY_SCROLL_MINUS, this);
    scrollPopupToolbarManager->addToolBarButton(scrollMinusButton, 0.9);
    showPopupWindow();
}

void MyScrollUtil::showPopupWindow()
{
    if (!scrollPopupWindow || !scrollPopupToolbarManager)
        return;
    auto state = std::make_shared<scrollutil_detail::PopupState>();
    state->setRootView(scrollPopupToolbarManager);
    std::shared_ptr<MyToolBarManager> manager = scrollPopupToolbarManager;
    // The closure shares ownership of the manager and the state, since the manager is handed the
    // state only as a raw pointer.
    scrollPopupWindow->_overlayEntryWidgetRunnable = [manager, state]() -> QWidget* {
        return manager->buildCustomWidget(state.get());
    };
    const int w = manager->getMeasuredWidth();
    const int h = manager->getMeasuredHeight();
    QWidget* context = MyBuildContext::current();
    // A desktop window has no system bar at its bottom.
    const int bottomInset = 0;
    // Places the pop-up near the bottom right, 60 from the right edge and 16 from the bottom: a
    // screen 1000 wide and a pop-up 50 wide give x = 890.
    const int x = SpecUtil::getScreenWidthInPx(context) - w - 60;
    const int y = SpecUtil::getScreenHeightInPx(context) - h - 16 - bottomInset;
    scrollPopupWindow->showAtLocation(context, x, y, w, h);
}

void MyScrollUtil::closeScrollPopupWindow()
{
    if (!scrollPopupWindow)
        return;
    scrollPopupWindow->dismiss();
    scrollPopupWindow.reset();
}

int MyScrollUtil::findFirstOverlapping(const std::vector<std::vector<Probe>>& rows, const Probe& probe)
{
    int i = -1;
    for (const auto& row : rows) {
        for (const Probe& r : row) {
            // The count runs on across rows: after a row of two, the next row's first rectangle
            // has index 2.
            ++i;
            // Edges that only touch do not count: a probe starting at 100 misses a rectangle
            // ending at 100.
            if (probe.right > r.left && probe.left < r.right && probe.bottom > r.top && probe.top < r.bottom)
                return i;
        }
    }
    return -1;
}

MyScrollUtil::Probe MyScrollUtil::visibleProbe(double scrollY, double viewWidth, double viewHeight)
{
    return Probe{0, scrollY, viewWidth, scrollY + viewHeight};
}

// The one pixel of height lets a line on a rectangle's top edge match: y = 100 against 100 to 140
// passes because 101 > 100, where zero height would fail.
MyScrollUtil::Probe MyScrollUtil::touchProbe(double y, double viewWidth) { return Probe{0, y, viewWidth, y + 1}; }
