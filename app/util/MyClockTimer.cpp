#include "util/MyClockTimer.h"

#include "util/MyClock.h"
#include "util/MyUtil.h"

#include <QObject>

namespace {

/// Holds a timer for a QObject's lifetime.
class TimerHolder : public QObject {
public:
    TimerHolder(QObject* owner, std::function<void()> onTimeout) : QObject(owner), timer(std::move(onTimeout)) { }
    MyClockTimer timer;
};

} // namespace

namespace {
constexpr qint64 kStepMs = 50;
}

struct MyClockTimer::State {
    std::function<void()> onTimeout;
    /// When it fires; -1 while stopped.
    qint64 due = -1;
    /// When the sleep under way ends; -1 when none is.
    qint64 wakeAt = -1;
    /// Of the sleep that counts; an older one ends without firing.
    int generation = 0;
};

MyClockTimer::MyClockTimer(std::function<void()> onTimeout) : m_state(std::make_shared<State>())
{
    m_state->onTimeout = std::move(onTimeout);
}

MyClockTimer::~MyClockTimer() noexcept
{
    m_state->due = -1;
    ++m_state->generation;
    m_state->onTimeout = nullptr;
}

MyClockTimer* MyClockTimer::ownedBy(QObject* owner, std::function<void()> onTimeout)
{
    return &(new TimerHolder(owner, std::move(onTimeout)))->timer;
}

void MyClockTimer::start(qint64 ms)
{
    m_state->due = MyClock::currentTimeMillis() + qMax<qint64>(1, ms);
    // A sleep under way that ends before the new time sleeps on; one sleep
    // serves many restarts (a pause after the last of many scroll steps).
    if (m_state->wakeAt >= 0 && m_state->wakeAt <= m_state->due)
        return;
    MyUtil::launch(wait(m_state, ++m_state->generation));
}

void MyClockTimer::stop() { m_state->due = -1; }

bool MyClockTimer::isActive() const { return m_state->due >= 0; }

QCoro::Task<> MyClockTimer::wait(std::shared_ptr<State> state, int generation)
{
    for (;;) {
        if (state->generation != generation)
            co_return;
        if (state->due < 0) {
            state->wakeAt = -1;
            co_return;
        }
        const qint64 left = state->due - MyClock::currentTimeMillis();
        if (left <= 0)
            break;
        // A sleep cannot be cut short: in short steps one that was stopped
        // ends soon, and the program is idle again for whoever waits for it.
        const qint64 step = qMin(left, kStepMs);
        state->wakeAt = MyClock::currentTimeMillis() + step;
        co_await MyClock::instance().sleep(step);
    }
    state->due = -1;
    state->wakeAt = -1;
    // The callback may start the timer again.
    const std::function<void()> onTimeout = state->onTimeout;
    MyUtil::runGuarded(onTimeout);
}
