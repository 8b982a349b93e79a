#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

/// A repeating tick every 500 ms of the program clock, on the user-interface
/// thread.
class MyTimer {
public:
    static constexpr int periodMs = 500;

    MyTimer();
    /// Stops every timer this object started: their callbacks usually refer
    /// to the owner that is going away.
    ~MyTimer() noexcept;
    MyTimer(const MyTimer&) = delete;
    MyTimer& operator=(const MyTimer&) = delete;

    /// Starts a timer that calls the callback on every tick, the first one
    /// 500 ms from now. A timer started earlier keeps running: cancel it first.
    /// A failure in the callback goes to the error dialog; ticking goes on.
    void schedule(std::function<void()> callback);
    /// Stops the stored timer, including a tick already due; does nothing
    /// when there is none or it is stopped already.
    void cancel();
    /// Whether the stored timer is running.
    bool isRunning() const;

private:
    struct Ticker;
    static QCoro::Task<> tick(std::shared_ptr<Ticker> ticker);
    std::shared_ptr<Ticker> timer;
    std::vector<std::shared_ptr<Ticker>> m_started;
};
