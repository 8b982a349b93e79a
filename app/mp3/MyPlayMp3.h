#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace native {
class AudioPlayer;
class SpeechEngine;
}
class CheckMediaPlayerCompletedThread;
class CheckTTSCompletedThread;
class MyPlayMp3Interface;
class MyTimer;

/// The one player behind every read-aloud feature: plays a stretch of a local
/// audio file or speaks a text, and asks its owner for every next item. The
/// two speech handles and the speaking flag are shared by all players.
class MyPlayMp3 {
public:
    /// The end position that means: to the end of the file (500 hours).
    static constexpr qint64 toEndOfMp3 = 1800000000;

    /// The owner is borrowed and may be null.
    explicit MyPlayMp3(MyPlayMp3Interface* owner);
    ~MyPlayMp3() noexcept;
    MyPlayMp3(const MyPlayMp3&) = delete;
    MyPlayMp3& operator=(const MyPlayMp3&) = delete;

    /// Null when the platform could not make one: audio operations then do nothing.
    std::unique_ptr<native::AudioPlayer> mediaPlayer;
    /// Set by stop and pause; while set, no next item is asked for.
    bool stopFlag = false;
    /// Set by a pause that found audio playing.
    bool pauseFlag = false;
    std::shared_ptr<CheckTTSCompletedThread> checkTTSCompletedThread;
    std::shared_ptr<CheckMediaPlayerCompletedThread> checkMediaPlayerCompletedThread;
    /// The audio poller paused the file at least 200 ms before its end, so it can go on from there.
    bool stoppedInsideTheFile = false;
    /// The path last given to playMp3File.
    QString lastFile;
    /// -1 after a new file; else where the file was last stopped or paused (ms).
    qint64 lastPosition = -1;
    /// Ticks the owner's elapsed-time update while a file is loaded.
    std::unique_ptr<MyTimer> positionTimer;
    MyPlayMp3Interface* myPlayMp3Interface;

    /// Makes the shared speech handles that are missing.
    static void createTTS();
    /// Deletes the shared speech handles; the next player makes them anew.
    /// For a change of the platform services (tests) and the end of the process.
    static void releaseTTS();
    /// Yes from the synthesiser's start event to its completion event.
    static bool isSpeaking();
    /// Without a sound device speech runs silently and the text moves on as if
    /// read: tells the user instead, and answers true.
    static bool saidNoAudioOutput();

    /// Plays the file from startMs to endMs (0 or less, or toEndOfMp3: to its
    /// end). With continueFlag the loaded file resumes where it stands.
    QCoro::Task<> playMp3File(QString path, qint64 startMs, qint64 endMs, bool continueFlag);
    /// Speaks the text (HTML made plain); false when the language is empty or not offered.
    QCoro::Task<bool> speakTTS(QString language, QString text);
    /// Chooses and prepares the speech handle for the language; false, with a
    /// message to the user, when the language is not offered.
    QCoro::Task<bool> initTTS(QString language);
    /// Whether the synthesiser offers the language, in any spelling of its region.
    QCoro::Task<bool> isLanguageAvailable(QString language);

    /// Starts a run: the owner's startPlayPlus, then the first item.
    QCoro::Task<> startAndPlayNext();
    /// Resumes paused audio to the end of its file.
    QCoro::Task<> startPausedPlay();
    /// Asks the owner for the next item unless stopped.
    void playNext();
    QCoro::Task<> pausePlay();
    QCoro::Task<> stopPlay();
    bool isPlaying() const;
    /// Nothing plays, and the player was stopped rather than paused.
    bool isStopped() const;

    QCoro::Task<> mediaPlayer_start();
    QCoro::Task<> mediaPlayer_pause();
    QCoro::Task<> mediaPlayer_stop();
    QCoro::Task<> mediaPlayer_seekTo(qint64 ms);
    /// 0 without an audio player.
    QCoro::Task<qint64> mediaPlayer_getCurrentPosition();
    /// The loaded file's length; 0 without an audio player or when the platform reports none.
    QCoro::Task<qint64> mediaPlayer_getDuration();
    bool mediaPlayer_isPlaying() const;

    /// "mm:ss", with "hh:" in front from one hour on.
    static QString getTimeStr(qint64 ms);

private:
    friend class CheckMediaPlayerCompletedThread;
    friend class CheckTTSCompletedThread;
    void cancelAudioPoller();
    void cancelSpeechPoller();
    void cancelPositionTimer();
    void startPositionTimer();
    static void stopSpeech();

    /// Lets a coroutine see, after a wait, that the player is gone.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};
