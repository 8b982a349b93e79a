#pragma once
// What a GUI step waits for instead of a fixed time: the program has done
// what the step started. Slides, scrolls and other finite animations have
// ended, posted events are handled, and the timers, clock sleeps and network
// replies that fall due within the step's horizon are done.

#include "util/MyClock.h"

#include <QAbstractAnimation>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBasicTimer>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

#include <chrono>
#include <memory>
#include <set>

namespace gui {

/// Drives animations on a 16 ms tick as Qt's own driver does, and tells
/// whether any runs: it also sees those of objects outside the widget tree,
/// such as the scroll of a text.
class WatchedAnimationDriver : public QAnimationDriver {
public:
    /// The installed driver, installed on first use; it lives as long as the process.
    static WatchedAnimationDriver& instance()
    {
        static WatchedAnimationDriver* driver = [] {
            auto* d = new WatchedAnimationDriver;
            d->install();
            return d;
        }();
        return *driver;
    }

protected:
    void start() override
    {
        QAnimationDriver::start();
        m_tick.start(16, Qt::PreciseTimer, this);
    }
    void stop() override
    {
        m_tick.stop();
        QAnimationDriver::stop();
    }
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == m_tick.timerId())
            advance();
        else
            QAnimationDriver::timerEvent(event);
    }

private:
    QBasicTimer m_tick;
};

/// Wall-clock time whose sleepers are counted.
class WatchedClock : public MySystemClock {
public:
    /// The clock of the GUI tests; it lives as long as the process, as sleepers may outlive a test.
    static WatchedClock& instance()
    {
        static auto* clock = new WatchedClock;
        return *clock;
    }

    QCoro::Task<> sleep(qint64 ms) override
    {
        // Lives in the coroutine's frame: a sleep that is destroyed unfinished is forgotten too.
        const Asleep asleep(m_due, Steady::now() + std::chrono::milliseconds(qMax<qint64>(0, ms)));
        co_await MySystemClock::sleep(ms);
    }

    /// Milliseconds until the first sleeper wakes (0 when one is due already), or -1 when none sleeps.
    qint64 firstWakeIn() const
    {
        if (m_due->empty())
            return -1;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*m_due->begin() - Steady::now());
        return qMax<qint64>(0, left.count());
    }

private:
    using Steady = std::chrono::steady_clock;
    using Due = std::multiset<Steady::time_point>;
    struct Asleep {
        Asleep(const std::shared_ptr<Due>& all, Steady::time_point at) : due(all), it(all->insert(at)) { }
        ~Asleep() { due->erase(it); }
        Asleep(const Asleep&) = delete;
        Asleep& operator=(const Asleep&) = delete;
        std::shared_ptr<Due> due;
        Due::iterator it;
    };
    std::shared_ptr<Due> m_due = std::make_shared<Due>();
};

/// Why the program is not idle yet, or an empty text when it is. Timers and
/// sleeps count when they fall due within `horizonMs`.
inline QString programBusy(qint64 horizonMs)
{
    bool finiteAnimation = false;
    bool endlessAnimation = false;
    QList<QObject*> roots{QCoreApplication::instance()};
    for (QWidget* w : QApplication::topLevelWidgets())
        roots << w;
    for (QObject* root : roots)
        for (QObject* o : root->findChildren<QObject*>()) {
            if (const auto* a = qobject_cast<const QAbstractAnimation*>(o)) {
                if (a->state() == QAbstractAnimation::Running)
                    (a->totalDuration() < 0 ? endlessAnimation : finiteAnimation) = true;
            } else if (const auto* t = qobject_cast<const QTimer*>(o)) {
                if (t->isActive() && t->isSingleShot() && t->remainingTime() <= horizonMs)
                    return QStringLiteral("a timer of %1 ms under %2")
                        .arg(t->interval())
                        .arg(QString::fromLatin1(t->parent() ? t->parent()->metaObject()->className() : "nothing"));
            }
        }
    // A reply may stream for long (a download being watched): it is waited for within the horizon only.
    if (horizonMs > 0)
        for (const QNetworkReply* r : QCoreApplication::instance()->findChildren<QNetworkReply*>())
            if (r->isRunning())
                return QStringLiteral("a request to ") + r->url().toString();
    if (finiteAnimation)
        return QStringLiteral("an animation");
    // The driver runs for every animation; an endless one (a spinner) keeps it
    // going, and then only the animations found above are waited for.
    if (WatchedAnimationDriver::instance().isRunning() && !endlessAnimation)
        return QStringLiteral("an animation outside the window");
    // QTimer::singleShot with a delay makes a hidden timer under the event dispatcher.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        for (QObject* o : dispatcher->children())
            for (const auto& info : dispatcher->registeredTimers(o))
                if (dispatcher->remainingTime(info.timerId) <= horizonMs)
                    return QStringLiteral("a single-shot timer of %1 ms").arg(info.interval);
    const qint64 wake = WatchedClock::instance().firstWakeIn();
    if (wake >= 0 && wake <= horizonMs)
        return QStringLiteral("a sleep of the program clock");
    return QString();
}

/// Runs the event loop until the program is idle twice in a row (see programBusy),
/// counting timers due within `horizonMs` from now. Work that goes on longer than
/// the horizon and five seconds more is left to the step's own check.
inline void waitUntilIdle(int horizonMs)
{
    const QDeadlineTimer horizon(horizonMs, Qt::PreciseTimer);
    const QDeadlineTimer limit(horizonMs + 5000, Qt::PreciseTimer);
    int quiet = 0;
    QString busy;
    while (quiet < 2) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        busy = programBusy(horizon.remainingTime());
        if (busy.isEmpty()) {
            ++quiet;
            continue;
        }
        quiet = 0;
        if (limit.hasExpired()) {
            qInfo("still busy after %d ms: %s", horizonMs + 5000, qPrintable(busy));
            return;
        }
        QTest::qWait(2);
    }
}

} // namespace gui
