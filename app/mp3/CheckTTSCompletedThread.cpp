/*
 * Polls the shared speaking flag every 100 ms, first until speech begins and then until it ends,
 * and has the player go on to its next item.
 */
#include "mp3/CheckTTSCompletedThread.h"

#include "mp3/MyPlayMp3.h"

#include "util/MyUtil.h"

QCoro::Task<> CheckTTSCompletedThread::start()
{
    // Held so that a poller forgotten by its player still sees its cancel flag.
    auto self = shared_from_this();
    try {
        co_await run();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

QCoro::Task<> CheckTTSCompletedThread::run()
{
    qint64 waited = 0;
    while (!cancel && !MyPlayMp3::isSpeaking()) {
        co_await MyUtil::sleep(100);
        waited += 100;
        // Speech that has not begun after 21 polls counts as over, so the queue still moves on.
        if (waited > 2000)
            break;
    }
    while (!cancel && MyPlayMp3::isSpeaking())
        co_await MyUtil::sleep(100);
    if (cancel)
        co_return;
    // A newer poller in this slot is left alone.
    if (outer->checkTTSCompletedThread.get() == this)
        outer->checkTTSCompletedThread.reset();
    if (!cancel && !outer->stopFlag)
        outer->playNext();
}
