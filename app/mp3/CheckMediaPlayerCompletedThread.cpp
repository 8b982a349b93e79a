#include "mp3/CheckMediaPlayerCompletedThread.h"

#include "mp3/MyPlayMp3.h"

#include "entry/NativeServices.h"
#include "util/MyUtil.h"

QCoro::Task<> CheckMediaPlayerCompletedThread::start()
{
    // Held so that a poller forgotten by its player still sees its cancel flag.
    auto self = shared_from_this();
    try {
        co_await run();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

QCoro::Task<> CheckMediaPlayerCompletedThread::run()
{
    // A file that never starts is taken as over after 21 checks.
    qint64 waited = 0;
    while (!cancel) {
        if (outer->mediaPlayer_isPlaying())
            break;
        co_await MyUtil::sleep(100);
        waited += 100;
        if (waited > 2000)
            break;
    }
    while (!cancel && outer->mediaPlayer && outer->mediaPlayer_isPlaying()) {
        native::AudioPlayer* player = outer->mediaPlayer.get();
        const qint64 p = player->position();
        qint64 d = player->duration();
        if (d <= 0)
            d = 3000;
        if ((endMs >= 1 && p >= endMs) || p >= d) {
            player->pause();
            outer->lastPosition = player->position();
            // Near the end there is nothing left to go on with.
            outer->stoppedInsideTheFile = player->position() <= d - 200;
        }
        co_await MyUtil::sleep(100);
    }
    if (cancel)
        co_return;
    if (outer->checkMediaPlayerCompletedThread.get() == this)
        outer->checkMediaPlayerCompletedThread.reset();
    if (!cancel && !outer->stopFlag)
        outer->playNext();
}
