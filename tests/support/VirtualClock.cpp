/*
 * Sleeping coroutines wait in a map keyed by due time, and advance() resumes them from its front.
 */
#include "support/VirtualClock.h"

struct VirtualClock::Awaiter {
    VirtualClock* clock;
    qint64 due;
    bool await_ready() const noexcept { return due <= clock->m_now; }
    void await_suspend(std::coroutine_handle<> h) { clock->m_waiting.emplace(due, h); }
    void await_resume() const noexcept {}
};

VirtualClock::VirtualClock(qint64 startMs) : m_now(startMs) { MyClock::setInstance(this); }

VirtualClock::~VirtualClock() noexcept
{
    MyClock::setInstance(nullptr);
    // Sleepers left behind belong to coroutines that never finish; their frames leak by design of the test.
}

QCoro::Task<> VirtualClock::sleep(qint64 ms) { co_await Awaiter{this, m_now + qMax<qint64>(0, ms)}; }

void VirtualClock::advance(qint64 ms)
{
    const qint64 target = m_now + ms;
    while (!m_waiting.empty() && m_waiting.begin()->first <= target) {
        auto it = m_waiting.begin();
        // After setNow() has jumped past a due time, qMax keeps the clock from running back.
        m_now = qMax(m_now, it->first);
        auto handle = it->second;
        // Erased before resuming, as the coroutine may sleep again and add an entry; one due by
        // target wakes in this same loop.
        m_waiting.erase(it);
        handle.resume();
    }
    m_now = target;
}
