/*
 * Hands out the installed clock, or one lazily built system clock when none is installed.
 */
#include "util/MyClock.h"

#include <QDateTime>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace {
MyClock* g_clock = nullptr;
}

MyClock::~MyClock() noexcept = default;

MyClock& MyClock::instance()
{
    static MySystemClock system;
    return g_clock ? *g_clock : system;
}

void MyClock::setInstance(MyClock* clock) { g_clock = clock; }

qint64 MySystemClock::nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }

// A negative wait is raised to 0 before it becomes a timer interval.
QCoro::Task<> MySystemClock::sleep(qint64 ms) { co_await QCoro::sleepFor(std::chrono::milliseconds(qMax<qint64>(0, ms))); }
