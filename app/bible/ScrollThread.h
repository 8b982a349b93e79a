#pragma once

#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <memory>

class MyScrollUtil;

/// One run of automatic scrolling: a step, a pause, and again, until it is
/// asked to stop. It lives on through its last pause after being stopped.
class ScrollThread : public std::enable_shared_from_this<ScrollThread> {
public:
    explicit ScrollThread(MyScrollUtil* owner) : scrollUtil(owner) {}

    int lastScrollY = -1;
    bool stopRequested = false;
    qint64 lastVerseCheckMillis = 0;
    /// The owner while this loop is registered there; none once it is let go.
    MyScrollUtil* scrollUtil = nullptr;

    /// Starts the loop; its first step runs before this returns.
    void start();
    QCoro::Task<> run();
    /// One pixel further and the verse tracking.
    void step();
};
