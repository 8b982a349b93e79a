/*
 * Runs sleeping coroutines against a clock that moves only when told to, then against real time.
 * While a VirtualClock exists, MyClock::instance() and currentTimeMillis() follow it, so the log
 * shows the exact virtual moment of each wake-up. The second test has no such clock and must pump
 * the event loop for its timer to fire.
 */
#include "support/VirtualClock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {
QCoro::Task<> sleeper(QStringList* log, QString name, qint64 ms)
{
    co_await MyClock::instance().sleep(ms);
    *log << QStringLiteral("%1@%2").arg(name).arg(MyClock::currentTimeMillis());
}
} // namespace

TEST(VirtualClock, WakesSleepersInTimeOrderOnlyWhenAdvanced)
{
    VirtualClock clock(1000);
    QStringList log;
    auto a = sleeper(&log, QStringLiteral("a"), 500);
    auto b = sleeper(&log, QStringLiteral("b"), 100);
    auto c = sleeper(&log, QStringLiteral("c"), 0);
    EXPECT_EQ(log, QStringList{QStringLiteral("c@1000")});
    EXPECT_EQ(clock.sleepers(), 2);

    // 1000 + 99 is one short of b's wake time 1100. The next step jumps to 2099, yet b and a log
    // 1100 and 1500, their own due times.
    clock.advance(99);
    EXPECT_EQ(log.size(), 1);
    clock.advance(1000);
    EXPECT_EQ(log, (QStringList{QStringLiteral("c@1000"), QStringLiteral("b@1100"), QStringLiteral("a@1500")}));
    EXPECT_EQ(clock.nowMs(), 2099);
}

TEST(MyClock, SystemClockSleepsOnRealTimers)
{
    const qint64 before = MyClock::currentTimeMillis();
    bool done = false;
    // The closure must outlive the coroutine: its frame reads the captures through it.
    auto body = [&]() -> QCoro::Task<> {
        co_await MyClock::instance().sleep(20);
        done = true;
    };
    auto task = body();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(MyClock::currentTimeMillis() - before, 19);
}
