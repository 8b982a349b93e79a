#pragma once

#include <qcoro/qcorotask.h>

/// The owner of a player: it chooses every next item and shows the state.
class MyPlayMp3Interface {
public:
    virtual ~MyPlayMp3Interface() noexcept = default;

    /// Before anything plays (a new run or a resume). The owner may stop the
    /// player here; it then does not go on.
    virtual QCoro::Task<> startPlayPlus() = 0;
    /// The next item is due: play it, or stop the player when there is none.
    virtual void playNextPlus() = 0;
    /// After the player paused.
    virtual void pausePlayPlus() = 0;
    /// After the player stopped.
    virtual void stopPlayPlus() = 0;

    // Owners without a seek bar leave these three empty.

    /// Every 500 ms while a file is loaded, also while it is paused.
    virtual QCoro::Task<> readingSeekBarElapsedTimeUpdate() { co_return; }
    /// After an item was started: the seek bar's range, value and texts.
    virtual QCoro::Task<> readingSeekBarProgressInitMax() { co_return; }
    /// The user moved the seek bar to progress.
    virtual QCoro::Task<> readingSeekBarProgressChanged(int progress)
    {
        Q_UNUSED(progress);
        co_return;
    }
};
