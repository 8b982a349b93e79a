#pragma once

#include "util/MyRefreshRunnable.h"

#include <functional>
#include <memory>

/// Runs a callback once, 400 ms after it is asked to.
class MyRefresh {
public:
    static constexpr int delayMs = 400;

    /// Every call runs its own callback once, 400 ms later, even when this
    /// object is gone by then; an earlier pending run is not cancelled.
    void refreshAfter(std::function<void()> callback);

private:
    std::shared_ptr<MyRefreshRunnable> runnable;
};
