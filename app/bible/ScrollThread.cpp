#include "bible/ScrollThread.h"

#include "bible/MyScrollUtil.h"

#include "stackpanel/MyBiblePanelInterface.h"
#include "uiutilandroid/ScrollViewA.h"
#include "util/MyClock.h"
#include "util/MyUtil.h"

void ScrollThread::start() { MyUtil::launch(run()); }

QCoro::Task<> ScrollThread::run()
{
    // Keeps this loop alive across its pauses, whoever else lets go of it.
    const std::shared_ptr<ScrollThread> self = shared_from_this();
    try {
        for (;;) {
            if (!stopRequested)
                step();
            if (stopRequested) {
                // Only a loop that is still registered (it found the end of
                // the text) stops the scroll; a loop stopped from outside
                // must not stop a newer one.
                if (scrollUtil && scrollUtil->scrollThread == self)
                    scrollUtil->stopScroll();
                co_return;
            }
            if (!scrollUtil)
                co_return;
            const int index = MyScrollUtil::clampScrollIndex(scrollUtil->scrollIndex);
            co_await MyUtil::sleep(MyScrollUtil::scrollSleepMillisArray()[std::size_t(index)]);
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void ScrollThread::step()
{
    try {
        MyScrollUtil* util = scrollUtil;
        if (!util || !util->scrollView)
            return;
        ScrollViewA& view = *util->scrollView;
        MyBiblePanelInterface& bible = MyBiblePanelInterface::instance();
        const bool userScrolling = bible.isUserScrolling();
        if (!userScrolling)
            view.scrollBy();
        const int y = view.getScrollY();
        const int bottom = view.getScrollBottomPos();
        if (y == lastScrollY && y >= bottom)
            stopRequested = true;
        lastScrollY = view.getScrollY();
        const qint64 now = MyClock::currentTimeMillis();
        if (lastVerseCheckMillis != 0 && now - lastVerseCheckMillis <= 500)
            return;
        if (util->isBibleHost())
            bible.checkScrollVisibleObject();
        lastVerseCheckMillis = now;
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
