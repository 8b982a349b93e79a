#pragma once
// A player owner that records what the player asked of it, on the common
// controls' test screen with its virtual clock.

#include "uiutil/UiTestFixture.h"

#include "mp3/MyMp3ChooserListener.h"
#include "mp3/MyPlayMp3.h"
#include "mp3/MyPlayMp3Interface.h"

#include <QStringList>

#include <functional>

/// Records every call as one word: start, next, pause, stop, elapsed, initMax, chosen N.
class RecordingOwner : public MyPlayMp3Interface, public MyMp3ChooserListener {
public:
    QStringList calls;
    /// Runs inside startPlayPlus / playNextPlus when set.
    std::function<void()> onStart;
    std::function<void()> onNext;

    QCoro::Task<> startPlayPlus() override
    {
        calls << QStringLiteral("start");
        if (onStart)
            onStart();
        co_return;
    }
    void playNextPlus() override
    {
        calls << QStringLiteral("next");
        if (onNext)
            onNext();
    }
    void pausePlayPlus() override { calls << QStringLiteral("pause"); }
    void stopPlayPlus() override { calls << QStringLiteral("stop"); }
    QCoro::Task<> readingSeekBarElapsedTimeUpdate() override
    {
        calls << QStringLiteral("elapsed");
        co_return;
    }
    QCoro::Task<> readingSeekBarProgressInitMax() override
    {
        calls << QStringLiteral("initMax");
        co_return;
    }
    QCoro::Task<> onMyMp3ChooserListener(int id) override
    {
        calls << QStringLiteral("chosen %1").arg(id);
        co_return;
    }

    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }
    /// The calls other than the 500 ms elapsed-time ticks.
    QStringList events() const
    {
        QStringList out;
        for (const QString& c : calls)
            if (c != QStringLiteral("elapsed"))
                out << c;
        return out;
    }
};

class AudioTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The shared speech handles belong to the services of the test that made them.
        MyPlayMp3::releaseTTS();
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
    }
    void TearDown() override
    {
        MyPlayMp3::releaseTTS();
        MyUtil::setErrorPresenter(nullptr);
        UiTest::TearDown();
    }

    FakeAudioPlayer* audio() { return services.audioPlayer.players.empty() ? nullptr : services.audioPlayer.players.back(); }
    FakeSpeechEngine* engine(size_t i) { return i < services.speech.engines.size() ? services.speech.engines[i] : nullptr; }

    /// Plays on for ms in the poller's 100 ms steps.
    void play(qint64 ms)
    {
        for (qint64 t = 0; t < ms; t += 100) {
            if (audio())
                audio()->advance(100);
            clock.advance(100);
        }
    }

    QStringList errors;
    RecordingOwner owner;
};
