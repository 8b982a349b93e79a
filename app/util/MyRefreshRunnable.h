#pragma once

#include <functional>

/// The callback of one delayed refresh.
struct MyRefreshRunnable {
    std::function<void()> callback;
};
