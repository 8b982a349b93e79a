#pragma once

#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <memory>

class MyPlayMp3;

/// Watches the file a player plays: pauses it at the end position and asks
/// for the next item when the file is over.
class CheckMediaPlayerCompletedThread : public std::enable_shared_from_this<CheckMediaPlayerCompletedThread> {
public:
    /// endMs 0 or less: no end position.
    CheckMediaPlayerCompletedThread(MyPlayMp3* player, qint64 end) : outer(player), endMs(end) {}

    MyPlayMp3* outer;
    /// Ends the loop at its next step; the player is never touched again.
    bool cancel = false;
    qint64 endMs;

    /// Runs until the file is over or the poller is cancelled; never raises.
    QCoro::Task<> start();

private:
    QCoro::Task<> run();
};
