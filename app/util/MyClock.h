#pragma once

#include <QtGlobal>

#include <qcoro/qcorotask.h>

/// The one source of time. Tests replace it with a virtual clock so rules such
/// as "after 2 seconds" or "once a day" run in microseconds.
class MyClock {
public:
    virtual ~MyClock() noexcept;
    /// Milliseconds since the epoch.
    virtual qint64 nowMs() const = 0;
    /// Completes after ms milliseconds of this clock's time.
    virtual QCoro::Task<> sleep(qint64 ms) = 0;

    /// The current clock: the system clock unless a test installed another.
    static MyClock& instance();
    /// Installs a clock (borrowed); null restores the system clock.
    static void setInstance(MyClock* clock);

    static qint64 currentTimeMillis() { return instance().nowMs(); }
};

/// Wall-clock time and Qt timers.
class MySystemClock : public MyClock {
public:
    qint64 nowMs() const override;
    QCoro::Task<> sleep(qint64 ms) override;
};
