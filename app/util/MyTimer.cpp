#include "util/MyTimer.h"

#include "util/MyClock.h"
#include "util/MyUtil.h"


struct MyTimer::Ticker {
    std::function<void()> callback;
    bool cancelled = false;
};

QCoro::Task<> MyTimer::tick(std::shared_ptr<Ticker> ticker)
{
    // Due times are counted from the start, so slow callbacks do not make the period drift.
    const qint64 start = MyClock::currentTimeMillis();
    for (qint64 n = 1;; ++n) {
        co_await MyClock::instance().sleep(start + n * MyTimer::periodMs - MyClock::currentTimeMillis());
        if (ticker->cancelled)
            co_return;
        try {
            ticker->callback();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
        if (ticker->cancelled)
            co_return;
        // A thread busy past several due times gets one tick, not a burst.
        const qint64 behind = (MyClock::currentTimeMillis() - start) / MyTimer::periodMs;
        if (behind > n)
            n = behind;
    }
}

MyTimer::MyTimer() = default;

MyTimer::~MyTimer() noexcept
{
    for (auto& ticker : m_started)
        ticker->cancelled = true;
}

void MyTimer::schedule(std::function<void()> callback)
{
    auto ticker = std::make_shared<Ticker>();
    ticker->callback = std::move(callback);
    timer = ticker;
    // Forget timers that have stopped.
    std::erase_if(m_started, [](const std::shared_ptr<Ticker>& t) { return t->cancelled; });
    m_started.push_back(ticker);
    MyUtil::launch(tick(std::move(ticker)));
}

void MyTimer::cancel()
{
    if (timer)
        timer->cancelled = true;
}

bool MyTimer::isRunning() const { return timer && !timer->cancelled; }
