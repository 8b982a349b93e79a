/*
 * Each call puts its callback in runnable and schedules it through MyUtil::postDelayed.
 */
#include "util/MyRefresh.h"

#include "util/MyUtil.h"

void MyRefresh::refreshAfter(std::function<void()> callback)
{
    runnable = std::make_shared<MyRefreshRunnable>(MyRefreshRunnable{std::move(callback)});
    MyUtil::postDelayed(runnable->callback, delayMs);
}
