#pragma once

#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QObject;

/// A single-shot timer on the program clock (MyClock), so that tests move it
/// on instead of waiting: a long press, a tooltip's wait, a pause after the
/// last of several events. Started again it counts from then; stopped, or
/// destroyed with its owner, it does not fire.
class MyClockTimer {
public:
    /// onTimeout runs on the user-interface thread; a failure in it goes to msgError.
    explicit MyClockTimer(std::function<void()> onTimeout);
    ~MyClockTimer() noexcept;
    MyClockTimer(const MyClockTimer&) = delete;
    MyClockTimer& operator=(const MyClockTimer&) = delete;

    /// A timer that lives as long as owner does, and so never fires after it.
    static MyClockTimer* ownedBy(QObject* owner, std::function<void()> onTimeout);

    /// Fires once, ms (more than 0) milliseconds from now, in place of any earlier start.
    void start(qint64 ms);
    void stop();
    /// Whether it is started and has not fired or been stopped.
    bool isActive() const;

private:
    struct State;
    static QCoro::Task<> wait(std::shared_ptr<State> state, int generation);
    std::shared_ptr<State> m_state;
};
