/*
 * Runs timers, delayed runs and posted calls on a VirtualClock, which the tests move with advance,
 * so they can expect exact milliseconds without waiting. The fixture holds the clock and collects
 * reported messages in errors instead of showing them. Callbacks made by recorder note the clock
 * time counted from the fixture's start, so a list such as 500, 1000 holds times since the test
 * began.
 */
#include "support/VirtualClock.h"

#include "util/MyClockTimer.h"
#include "util/MyException.h"
#include "util/MyRefresh.h"
#include "util/MyTimer.h"
#include "util/MyUtil.h"

#include <QCoreApplication>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

class Timers : public ::testing::Test {
protected:
    void SetUp() override
    {
        MyUtil::setErrorLogName(dir.filePath(QStringLiteral("errorlog.txt")));
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
    }
    void TearDown() override
    {
        // The presenter captures this, so it has to be taken back before the fixture is destroyed;
        // an error reported later would write to a dead list.
        MyUtil::setErrorPresenter(nullptr);
        MyUtil::setErrorLogName(QString());
    }
    // Records the clock time of each call.
    std::function<void()> recorder(QList<qint64>* at)
    {
        // Only the pointer is kept, so the list must outlive every timer that may still call this.
        return [this, at] { *at << clock.nowMs() - start; };
    }

    QTemporaryDir dir;
    VirtualClock clock;
    // Has to stay declared after clock: members are initialized in the order of their declaration,
    // and this one reads the clock.
    const qint64 start = clock.nowMs();
    QStringList errors;
};

} // namespace

TEST_F(Timers, TicksEvery500msUntilCancelled)
{
    MyTimer timer;
    timer.cancel(); // never scheduled: nothing happens
    EXPECT_FALSE(timer.isRunning());

    QList<qint64> ticks;
    timer.schedule(recorder(&ticks));
    EXPECT_TRUE(timer.isRunning());
    clock.advance(499);
    EXPECT_TRUE(ticks.isEmpty());
    // Reaches 1500 in one step, yet each tick must see its own due time and not the end of the
    // step.
    clock.advance(1001);
    EXPECT_EQ(ticks, (QList<qint64>{500, 1000, 1500}));

    clock.advance(200);
    timer.cancel();
    timer.cancel();
    EXPECT_FALSE(timer.isRunning());
    clock.advance(2000); // the tick due at 2000 never comes
    EXPECT_EQ(ticks.size(), 3);

    // Scheduling again on the same object ticks again.
    timer.schedule(recorder(&ticks));
    // The clock stands at 1500 + 200 + 2000 = 3700, and the period counts from the new schedule
    // call, which gives 4200 and 4700.
    clock.advance(1000);
    EXPECT_EQ(ticks, (QList<qint64>{500, 1000, 1500, 4200, 4700}));
}

TEST_F(Timers, CancelInsideATickAndDestructionStopTicking)
{
    int count = 0;
    MyTimer timer;
    timer.schedule([&] {
        // The second tick, at 1000, cancels the timer from inside its own callback; the remaining
        // 4000 ms must bring no further call.
        if (++count == 2)
            timer.cancel();
    });
    clock.advance(5000);
    EXPECT_EQ(count, 2);

    int orphan = 0;
    {
        MyTimer gone;
        gone.schedule([&] { ++orphan; });
        clock.advance(500);
    }
    clock.advance(5000);
    EXPECT_EQ(orphan, 1);
}

TEST_F(Timers, FailingTickIsReportedAndTickingGoesOn)
{
    int count = 0;
    MyTimer timer;
    timer.schedule([&] {
        if (++count == 1)
            throw MyException(QStringLiteral("tick failed"));
    });
    EXPECT_NO_THROW(clock.advance(1500));
    EXPECT_EQ(count, 3);
    // Only the first of the three ticks throws, so there is one message, and it arrives with a
    // line break added.
    EXPECT_EQ(errors, QStringList{QStringLiteral("tick failed\n")});
    timer.cancel();
}

TEST_F(Timers, RefreshRunsOnce400msAfterEachCall)
{
    QList<qint64> runs;
    {
        auto refresh = std::make_unique<MyRefresh>();
        refresh->refreshAfter(recorder(&runs));
        clock.advance(100);
        // A second call does not replace the first: the runs come at 0 + 400 and 100 + 400.
        refresh->refreshAfter(recorder(&runs));
    } // the object is gone; both runs still happen
    // Brings the clock to 399, one millisecond before the first run.
    clock.advance(299);
    EXPECT_TRUE(runs.isEmpty());
    clock.advance(2000);
    EXPECT_EQ(runs, (QList<qint64>{400, 500}));
}

TEST_F(Timers, AClockTimerFiresOnceAtItsTimeCountedFromItsLastStart)
{
    QList<qint64> fired;
    MyClockTimer timer(recorder(&fired));
    EXPECT_FALSE(timer.isActive());
    timer.start(500);
    EXPECT_TRUE(timer.isActive());
    clock.advance(499);
    EXPECT_TRUE(fired.isEmpty());
    clock.advance(1);
    EXPECT_EQ(fired, (QList<qint64>{500}));
    EXPECT_FALSE(timer.isActive());
    clock.advance(5000);
    EXPECT_EQ(fired.size(), 1) << "single shot";

    // Restarts push it on (a pause after the last scroll step); one shorter than the sleep under way is kept.
    const qint64 at = clock.nowMs() - start;
    // The clock is at 5500 here. The first start would fire at 5750, but the one made at 5700
    // moves that to 5950, so nothing has fired by 5900. After the stop, 100 ms more end at 6000,
    // which is at + 500.
    timer.start(250);
    clock.advance(200);
    timer.start(250);
    clock.advance(200);
    EXPECT_EQ(fired.size(), 1);
    timer.stop();
    timer.start(100);
    clock.advance(100);
    EXPECT_EQ(fired, (QList<qint64>{500, at + 500}));

    // Stopped, it does not fire; started again, it does.
    timer.start(300);
    clock.advance(100);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    clock.advance(1000);
    EXPECT_EQ(fired.size(), 2);
}

TEST_F(Timers, AClockTimerGoneWithItsOwnerNeverFires)
{
    int fired = 0;
    {
        MyClockTimer timer([&] { ++fired; });
        timer.start(100);
    }
    auto owner = std::make_unique<QObject>();
    MyClockTimer* owned = MyClockTimer::ownedBy(owner.get(), [&] { ++fired; });
    owned->start(100);
    // The timer is tied to this object, so owned must not be used from here on.
    owner.reset();
    clock.advance(1000);
    EXPECT_EQ(fired, 0);

    // A failure goes to the error dialog; the timer can be started again from its own callback.
    MyClockTimer* timer = nullptr;
    // The callback reaches its own timer through a pointer that is filled in after construction,
    // so the first start has to come after that assignment.
    MyClockTimer again([&] {
        // Restarts before throwing: the calls come after 50 and 100 ms, both fail, and the second
        // does not restart. That makes two calls and two messages.
        if (++fired == 1)
            timer->start(50);
        throw MyException(QStringLiteral("timer failed"));
    });
    timer = &again;
    again.start(50);
    EXPECT_NO_THROW(clock.advance(1000));
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(errors, (QStringList{QStringLiteral("timer failed\n"), QStringLiteral("timer failed\n")}));
}

TEST_F(Timers, APostedCallRunsAfterTheCurrentEventUnlessItsOwnerIsGone)
{
    QStringList order;
    auto owner = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    QMetaObject::invokeMethod(
        owner.get(), [&] { order << QStringLiteral("posted before"); }, Qt::QueuedConnection);
    MyUtil::postAfterEvent(owner.get(), [&] { order << QStringLiteral("after the event"); });
    MyUtil::postDelayed(
        owner.get(), [&] { order << QStringLiteral("no delay"); }, 0);
    MyUtil::postAfterEvent(nullptr, [&] { order << QStringLiteral("the application's"); });
    MyUtil::postAfterEvent(gone.get(), [&] { order << QStringLiteral("gone"); });
    MyUtil::postDelayed(
        owner.get(), [&] { order << QStringLiteral("on the clock"); }, 300);
    MyUtil::postDelayed(
        gone.get(), [&] { order << QStringLiteral("gone on the clock"); }, 300);
    EXPECT_TRUE(order.isEmpty()) << "nothing runs inside the current event";
    // Destroyed before the queue is processed, so neither its posted call nor its delayed one may
    // run.
    gone.reset();
    // Runs the waiting calls in the order they were posted. The call with delay 0 is among them
    // and needs no step of the clock, while the one with 300 has to wait for advance.
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (QStringList{QStringLiteral("posted before"), QStringLiteral("after the event"),
                                  QStringLiteral("no delay"), QStringLiteral("the application's")}));
    clock.advance(300);
    EXPECT_EQ(order.size(), 5);
    EXPECT_EQ(order.last(), QStringLiteral("on the clock"));
}
