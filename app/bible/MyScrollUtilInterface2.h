#pragma once

#include <functional>
#include <utility>

/// The two actions a scrolling host runs when its automatic scroll starts
/// and stops (the Bible and dictionary hosts hide their chapter buttons).
class MyScrollUtilInterface2 {
public:
    MyScrollUtilInterface2(std::function<void()> started, std::function<void()> stopped)
        : onStartScroll(std::move(started)), onStopScroll(std::move(stopped))
    {
    }

    std::function<void()> onStartScroll;
    std::function<void()> onStopScroll;

    void startScroll()
    {
        if (onStartScroll)
            onStartScroll();
    }
    void stopScroll()
    {
        if (onStopScroll)
            onStopScroll();
    }
};
