#pragma once

#include "util/MyClock.h"

#include <coroutine>
#include <map>

/// A clock that moves only when the test says so. Installed for its lifetime.
/// Sleepers wake in time order inside advance(), on the calling thread.
class VirtualClock : public MyClock {
public:
    explicit VirtualClock(qint64 startMs = 1'700'000'000'000);
    ~VirtualClock() noexcept override;

    qint64 nowMs() const override { return m_now; }
    QCoro::Task<> sleep(qint64 ms) override;

    /// Moves time on by ms, waking every sleeper that falls due, in order.
    void advance(qint64 ms);
    void setNow(qint64 ms) { m_now = ms; }
    /// Number of coroutines asleep on this clock.
    int sleepers() const { return static_cast<int>(m_waiting.size()); }

private:
    struct Awaiter;
    qint64 m_now;
    std::multimap<qint64, std::coroutine_handle<>> m_waiting;
};
