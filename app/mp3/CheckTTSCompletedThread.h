#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

class MyPlayMp3;

/// Watches the shared speaking flag and asks for the next item when the
/// utterance is over.
class CheckTTSCompletedThread : public std::enable_shared_from_this<CheckTTSCompletedThread> {
public:
    explicit CheckTTSCompletedThread(MyPlayMp3* player) : outer(player) {}

    MyPlayMp3* outer;
    /// Ends the loop at its next step; the player is never touched again.
    bool cancel = false;

    /// Runs until the utterance is over or the poller is cancelled; never raises.
    QCoro::Task<> start();

private:
    QCoro::Task<> run();
};
