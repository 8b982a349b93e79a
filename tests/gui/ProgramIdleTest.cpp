#include "gui/ProgramIdle.h"

#include "util/MyUtil.h"

#include <QElapsedTimer>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace gui {

// Each way the program puts work off: the wait of a GUI step ends once it is
// done, and does not wait for timers due after the horizon. An animation is
// waited for to its end, however short the horizon.
TEST(ProgramIdle, WaitsForWhatIsDueWithinTheHorizonAndNoLonger)
{
    WatchedAnimationDriver::instance();
    MyClock::setInstance(&WatchedClock::instance());
    QObject owner;
    struct Case {
        const char* name;
        std::function<void(int ms, bool* done)> start;
        bool timer;
    };
    const Case cases[] = {
        {"QTimer::singleShot", [&](int ms, bool* done) { QTimer::singleShot(ms, &owner, [done] { *done = true; }); },
         true},
        {"a QTimer in the application",
         [&](int ms, bool* done) {
             auto* t = new QTimer(QCoreApplication::instance());
             t->setSingleShot(true);
             QObject::connect(t, &QTimer::timeout, t, [t, done] {
                 *done = true;
                 t->deleteLater();
             });
             t->start(ms);
         },
         true},
        {"a delayed call on the program clock",
         [&](int ms, bool* done) { MyUtil::postDelayed([done] { *done = true; }, ms); }, true},
        {"an animation nobody owns",
         [&](int ms, bool* done) {
             auto* a = new QVariantAnimation;
             a->setStartValue(0);
             a->setEndValue(1);
             a->setDuration(ms);
             QObject::connect(a, &QAbstractAnimation::finished, [done] { *done = true; });
             a->start(QAbstractAnimation::DeleteWhenStopped);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool soon = false;
        bool late = false;
        c.start(c.timer ? 100 : 300, &soon);
        if (c.timer)
            c.start(1000, &late);
        QElapsedTimer clock;
        clock.start();
        waitUntilIdle(c.timer ? 300 : 0);
        EXPECT_TRUE(soon);
        EXPECT_FALSE(late);
        EXPECT_LT(clock.elapsed(), 900);
        if (c.timer) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return late; }, 5000));
        }
    }
    MyClock::setInstance(nullptr);
}

} // namespace gui
