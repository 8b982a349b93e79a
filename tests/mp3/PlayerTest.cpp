#include "mp3/AudioTestSupport.h"

#include "mp3/CheckMediaPlayerCompletedThread.h"

#include "support/AwaitTask.h"

namespace {

// The tests do not create this file; its length is the entry in the durations.
const QString kFile = QStringLiteral("/music/john1.mp3");

// The player holds a pointer to the owner, so it is destroyed before the base class is torn down.
class PlayerTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        services.audioPlayer.durations.insert(kFile, 10000);
        player = std::make_unique<MyPlayMp3>(&owner);
    }
    void TearDown() override
    {
        player.reset();
        AudioTest::TearDown();
    }

    std::unique_ptr<MyPlayMp3> player;
};

TEST_F(PlayerTest, StretchOfAFilePausesAtItsEndAndAsksForTheNext)
{
    // Starting at 1000, 2900 ms of play reach 3900, just short of the end at 4000. The next 200 ms
    // pass it, and the player pauses at 4000 and not at 4100.
    awaitTask(player->playMp3File(kFile, 1000, 4000, false));
    EXPECT_EQ(audio()->calls, (QStringList{"release", "setSource " + kFile, "seek 1000", "resume"}));
    EXPECT_EQ(player->lastFile, kFile);
    // No stopping place is known while the file runs.
    EXPECT_EQ(player->lastPosition, -1);
    play(2900);
    EXPECT_EQ(owner.count("next"), 0);
    play(200);
    EXPECT_EQ(audio()->state(), native::AudioPlayer::State::Paused);
    EXPECT_EQ(player->lastPosition, 4000);
    EXPECT_TRUE(player->stoppedInsideTheFile);
    EXPECT_EQ(owner.count("next"), 1);
    EXPECT_EQ(player->checkMediaPlayerCompletedThread, nullptr);
}

TEST_F(PlayerTest, ContinuingResumesTheLoadedFileWithoutSeeking)
{
    awaitTask(player->playMp3File(kFile, 0, 2000, false));
    play(2200);
    ASSERT_TRUE(player->stoppedInsideTheFile);
    // Drops the calls of the first stretch, so the list shows only what continuing needs: no
    // release, no new source and no seek.
    audio()->calls.clear();
    awaitTask(player->playMp3File(kFile, 2000, 5000, true));
    EXPECT_EQ(audio()->calls, QStringList{"resume"});
    play(3200);
    EXPECT_EQ(player->lastPosition, 5000);
    EXPECT_EQ(owner.count("next"), 2);
}

TEST_F(PlayerTest, EndPositionsAndTheEndOfTheFile)
{
    struct Case {
        const char* name;
        qint64 duration;
        qint64 end;
        qint64 pausedAt;
        bool inside;
    };
    // A stop counts as inside the file only if at least 200 ms remain: 10000 - 9800 = 200 does,
    // 10000 - 9900 = 100 does not. Without a known duration, playing to the end of the file gives
    // up after 3000 ms.
    const Case cases[] = {
        {"no end position", 10000, 0, 10000, false},
        {"to the end of the file", 10000, MyPlayMp3::toEndOfMp3, 10000, false},
        {"no duration reported", 0, MyPlayMp3::toEndOfMp3, 3000, false},
        {"less than 200 ms before the end", 10000, 9900, 9900, false},
        {"200 ms before the end", 10000, 9800, 9800, true},
        {"well inside", 10000, 5000, 5000, true},
    };
    for (const Case& c : cases) {
        services.audioPlayer.durations.insert(kFile, c.duration);
        owner.calls.clear();
        awaitTask(player->playMp3File(kFile, 0, c.end, false));
        // Longer than the longest case, so every stretch has come to its end.
        play(12000);
        EXPECT_EQ(player->mediaPlayer->position(), c.pausedAt) << c.name;
        EXPECT_EQ(player->stoppedInsideTheFile, c.inside) << c.name;
        EXPECT_EQ(owner.count("next"), 1) << c.name;
    }
}

// The checks come every 100 ms: 20 of them fit into 2000 ms and ask for nothing, and the 21st at
// 2100 ms moves on. One dead file thus does not hold up the reading for ever.
TEST_F(PlayerTest, FileThatNeverStartsAsksForTheNextAfterTwentyOneChecks)
{
    audio()->refuseToPlay = true;
    awaitTask(player->playMp3File(kFile, 0, 0, false));
    clock.advance(2000);
    EXPECT_EQ(owner.count("next"), 0);
    clock.advance(100);
    EXPECT_EQ(owner.count("next"), 1);
}

TEST_F(PlayerTest, APlatformErrorOnAFileIsShownWithTheFile)
{
    awaitTask(player->playMp3File(kFile, 0, 0, false));
    Q_EMIT audio()->errorOccurred(QStringLiteral("Unsupported format"));
    // The error is shown from a later check, not from within the signal.
    clock.advance(100);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(kFile)) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Unsupported format"))) << errors[0].toStdString();
}

// Two ticks come in the first 1000 ms, two more while paused, and none after the stop.
TEST_F(PlayerTest, ElapsedTimeTicksEvery500MsAlsoWhilePausedUntilStopped)
{
    awaitTask(player->playMp3File(kFile, 0, 0, false));
    play(1000);
    EXPECT_EQ(owner.count("elapsed"), 2);
    awaitTask(player->pausePlay());
    clock.advance(1000);
    EXPECT_EQ(owner.count("elapsed"), 4);
    awaitTask(player->stopPlay());
    clock.advance(1000);
    EXPECT_EQ(owner.count("elapsed"), 4);
}

TEST_F(PlayerTest, StartPauseResumeStop)
{
    // The callback is not a coroutine and cannot wait, so the task is launched and runs on its
    // own.
    owner.onNext = [this] { MyUtil::launch(player->playMp3File(kFile, 0, 0, false)); };
    awaitTask(player->startAndPlayNext());
    EXPECT_EQ(owner.events(), (QStringList{"start", "next"}));
    play(1000);
    EXPECT_TRUE(player->isPlaying());

    awaitTask(player->pausePlay());
    EXPECT_TRUE(player->pauseFlag);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isStopped());
    EXPECT_EQ(player->lastPosition, 1000);
    // The audio poller ends with the pause and asks for nothing.
    play(500);
    // The elapsed ticks are counted by name elsewhere but are left out of events().
    EXPECT_EQ(owner.events(), (QStringList{"start", "next", "pause"}));

    awaitTask(player->startPausedPlay());
    EXPECT_EQ(audio()->state(), native::AudioPlayer::State::Playing);
    ASSERT_NE(player->checkMediaPlayerCompletedThread, nullptr);
    // The file was started without an end position, so the new poller after the pause runs to its
    // full duration.
    EXPECT_EQ(player->checkMediaPlayerCompletedThread->endMs, 10000);
    // Resuming reports a start but does not ask for an item, since the loaded file goes on.
    EXPECT_EQ(owner.events(), (QStringList{"start", "next", "pause", "start"}));

    awaitTask(player->stopPlay());
    EXPECT_TRUE(player->isStopped());
    EXPECT_EQ(player->lastPosition, 1000);
    EXPECT_EQ(audio()->state(), native::AudioPlayer::State::Stopped);
    // Enough time for the file to have ended; after a stop this must not bring a "next".
    play(12000);
    EXPECT_EQ(owner.events(), (QStringList{"start", "next", "pause", "start", "stop"}));
}

TEST_F(PlayerTest, StopWithNothingPlayingStillTellsTheOwner)
{
    awaitTask(player->stopPlay());
    EXPECT_EQ(owner.events(), QStringList{"stop"});
    EXPECT_TRUE(player->isStopped());
    // Once stopped, asking for the next item does nothing.
    player->playNext();
    EXPECT_EQ(owner.count("next"), 0);
}

// The stop comes from inside the start callback, so the player has to look at its state again
// after that call and before it asks for an item.
TEST_F(PlayerTest, OwnerThatStopsInStartPlayPlusGetsNoItem)
{
    owner.onStart = [this] { MyUtil::launch(player->stopPlay()); };
    awaitTask(player->startAndPlayNext());
    EXPECT_EQ(owner.events(), (QStringList{"start", "stop"}));
}

TEST_F(PlayerTest, WithoutAnAudioPlayerTheErrorIsShownAndAudioDoesNothing)
{
    player.reset();
    errors.clear();
    // Must be set before the player is built, because the sound player is made in its constructor.
    services.audioPlayer.failToCreate = true;
    player = std::make_unique<MyPlayMp3>(&owner);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(player->mediaPlayer, nullptr);
    EXPECT_EQ(awaitTask(player->mediaPlayer_getDuration()), 0);
    EXPECT_EQ(awaitTask(player->mediaPlayer_getCurrentPosition()), 0);
    EXPECT_FALSE(player->isPlaying());
    // Speech does not depend on the sound player and still works.
    EXPECT_TRUE(awaitTask(player->speakTTS(QStringLiteral("hu-HU"), QStringLiteral("Szia"))));
    EXPECT_TRUE(player->isPlaying());
}

// ---------------------------------------------------------------- speech

TEST_F(PlayerTest, SpeechAsksForTheNextItemWhenTheUtteranceEnds)
{
    owner.onNext = [this] {
        // Only the first request gets a text. If each one did, the reading would never come to
        // rest.
        if (owner.count("next") == 1)
            MyUtil::launch([this]() -> QCoro::Task<> {
                co_await player->speakTTS(QStringLiteral("hu-HU"), QStringLiteral("<b>Kezdetben</b> vala az Ige"));
            });
    };
    awaitTask(player->startAndPlayNext());
    ASSERT_NE(engine(0), nullptr);
    EXPECT_EQ(engine(0)->spoken, QStringList{"Kezdetben vala az Ige"});
    EXPECT_TRUE(player->isPlaying());
    // Time alone does not end an utterance; only the report of the engine does.
    clock.advance(1000);
    EXPECT_EQ(owner.count("next"), 1);
    engine(0)->finish();
    clock.advance(100);
    EXPECT_EQ(owner.count("next"), 2);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(PlayerTest, TextWithoutMarkupIsSpokenUnchanged)
{
    EXPECT_TRUE(awaitTask(player->speakTTS(QStringLiteral("hu-HU"), QStringLiteral("a & b > c"))));
    EXPECT_EQ(engine(0)->spoken, QStringList{"a & b > c"});
    // Without a language nothing can be spoken, and the call returns false.
    EXPECT_FALSE(awaitTask(player->speakTTS(QString(), QStringLiteral("x"))));
}

TEST_F(PlayerTest, PauseDuringSpeechEndsTheRun)
{
    awaitTask(player->startAndPlayNext());
    awaitTask(player->speakTTS(QStringLiteral("hu-HU"), QStringLiteral("Szia")));
    awaitTask(player->pausePlay());
    EXPECT_FALSE(engine(0)->speaking);
    EXPECT_FALSE(MyPlayMp3::isSpeaking());
    // Speech cannot be resumed like a file, so a pause leaves the player stopped, although the
    // owner is told "pause" and not "stop".
    EXPECT_TRUE(player->isStopped());
    clock.advance(3000);
    EXPECT_EQ(owner.events(), (QStringList{"start", "next", "pause"}));
}

TEST_F(PlayerTest, LanguageAvailability)
{
    services.speech.languages = {QStringLiteral("en-US"), QStringLiteral("hu_HU"), QStringLiteral("de-DE")};
    player = std::make_unique<MyPlayMp3>(&owner);
    struct Case {
        const char* language;
        bool available;
    };
    // A full code matches without regard to case or to hyphen and underscore, so "hu-HU" finds
    // "hu_HU". A bare language matches a listed one with a region, but by its case: "de" is found
    // and "DE" is not. Another region is no match, so "en-GB" fails.
    const Case cases[] = {
        {"en-US", true}, {"EN-us", true}, {"en_US", true}, {"hu-HU", true}, {"hu", true},
        {"de", true},    {"DE", false},   {"en-GB", false}, {"fr", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(awaitTask(player->isLanguageAvailable(QString::fromLatin1(c.language))), c.available) << c.language;
}

TEST_F(PlayerTest, EnglishFallbacksOnlyForThePlainCode)
{
    struct Case {
        const char* asked;
        const char* set;
    };
    const Case cases[] = {{"en", "en-US"}, {"EN", "en-US"}, {"En", "en-US"}};
    for (const Case& c : cases) {
        MyPlayMp3::releaseTTS();
        // Empties the recorded engines between release and creation, so that engine(0) is the
        // handle made for this case.
        services.speech.engines.clear();
        MyPlayMp3::createTTS();
        EXPECT_TRUE(awaitTask(player->initTTS(QString::fromLatin1(c.asked)))) << c.asked;
        EXPECT_EQ(engine(0)->language.toStdString(), c.set) << c.asked;
    }
    EXPECT_FALSE(awaitTask(player->initTTS(QStringLiteral("en-GB"))));
    const QString message = toast();
    EXPECT_TRUE(message.contains(QStringLiteral("en-GB"))) << message.toStdString();
}

// With three languages in turn, the first handle stays with Hungarian while the second changes
// from German to English. Going back to Hungarian then costs no new setup.
TEST_F(PlayerTest, EngineOneKeepsTheFirstLanguageEngineTwoTakesTheOthersInTurn)
{
    services.speech.languages << QStringLiteral("he");
    ASSERT_TRUE(awaitTask(player->initTTS(QStringLiteral("hu-HU"))));
    ASSERT_TRUE(awaitTask(player->initTTS(QStringLiteral("de-DE"))));
    ASSERT_TRUE(awaitTask(player->initTTS(QStringLiteral("en-US"))));
    EXPECT_EQ(engine(0)->language, QStringLiteral("hu-HU"));
    EXPECT_EQ(engine(1)->language, QStringLiteral("en-US"));

    // A language a handle already has is neither checked nor set again.
    const int calls0 = engine(0)->setLanguageCalls;
    ASSERT_TRUE(awaitTask(player->initTTS(QStringLiteral("hu-HU"))));
    EXPECT_EQ(engine(0)->setLanguageCalls, calls0);
    awaitTask(player->speakTTS(QStringLiteral("hu-HU"), QStringLiteral("egy")));
    EXPECT_EQ(engine(0)->spoken, QStringList{"egy"});
    EXPECT_TRUE(engine(1)->spoken.isEmpty());

    // Deprecated codes name the same language as their current ones.
    ASSERT_TRUE(awaitTask(player->initTTS(QStringLiteral("he"))));
    const int calls1 = engine(1)->setLanguageCalls;
    // "iw" is the old code of "he", which the second handle already has, so nothing is set and its
    // language stays "he".
    ASSERT_TRUE(awaitTask(player->initTTS(QStringLiteral("iw"))));
    EXPECT_EQ(engine(1)->setLanguageCalls, calls1);
    EXPECT_EQ(engine(1)->language, QStringLiteral("he"));
}

TEST_F(PlayerTest, MissingLanguageIsReportedAndSpeaksNothing)
{
    EXPECT_FALSE(awaitTask(player->speakTTS(QStringLiteral("xx"), QStringLiteral("text"))));
    EXPECT_TRUE(engine(0)->spoken.isEmpty());
    const QString message = toast();
    EXPECT_TRUE(message.contains(QStringLiteral("xx"))) << message.toStdString();
}

TEST_F(PlayerTest, SpeechHandlesThatCannotBeMadeAreReportedEachTime)
{
    player.reset();
    // The handles do not belong to one player, so they are released too; the new player then has
    // to make them and fails.
    MyPlayMp3::releaseTTS();
    errors.clear();
    services.speech.failToCreate = true;
    player = std::make_unique<MyPlayMp3>(&owner);
    // One error for each of the two handles.
    EXPECT_EQ(errors.size(), 2);
    EXPECT_FALSE(awaitTask(player->speakTTS(QStringLiteral("hu-HU"), QStringLiteral("x"))));
}

} // namespace
