#include "support/VirtualClock.h"

#include "util/MyException.h"
#include "util/MyRefresh.h"
#include "util/MyTimer.h"
#include "util/MyUtil.h"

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
        MyUtil::setErrorPresenter(nullptr);
        MyUtil::setErrorLogName(QString());
    }
    // Records the clock time of each call.
    std::function<void()> recorder(QList<qint64>* at)
    {
        return [this, at] { *at << clock.nowMs() - start; };
    }

    QTemporaryDir dir;
    VirtualClock clock;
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
    clock.advance(1000);
    EXPECT_EQ(ticks, (QList<qint64>{500, 1000, 1500, 4200, 4700}));
}

TEST_F(Timers, CancelInsideATickAndDestructionStopTicking)
{
    int count = 0;
    MyTimer timer;
    timer.schedule([&] {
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
        refresh->refreshAfter(recorder(&runs));
    } // the object is gone; both runs still happen
    clock.advance(299);
    EXPECT_TRUE(runs.isEmpty());
    clock.advance(2000);
    EXPECT_EQ(runs, (QList<qint64>{400, 500}));
}
