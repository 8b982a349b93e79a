/*
 * Reads Bible verses aloud from timed files, chapter files or speech, and checks the stretch
 * played, the fallback to speech, the start and stop button, the sleep timer and the popup size.
 * The fixture writes a small Bible and its timing as modules, registers two audio Bibles over the
 * same files, and lets the reading code look them up by itself. A verse goes from the selected
 * source through its stored file and times to the player, whose poller holds the end position. The
 * source must be selected and initMp3() called before a verse is played. The owner records what it
 * is told.
 */
#include "mp3/AudioTestSupport.h"

#include "mp3/CheckMediaPlayerCompletedThread.h"
#include "bible/MyBibleReadingUtil.h"

#include "bible/VerseParam.h"
#include "db/MyBibleDb.h"
#include "db/MyDbFileModuleOpener.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/MyDbUtil.h"
#include "support/AwaitTask.h"
#include "uiutilandroid/TextView.h"
#include "util/MyTimer.h"

#include <QDir>
#include <QFile>

namespace {

// The owner is passed twice because it fills both roles that the constructor asks for.
class ReadingUtilTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        // The opener must be in place before a module is looked up, and TearDown takes it away
        // only after the open databases are released.
        MyDbFileModuleOpener::install();
        QDir().mkpath(MyDbUtil::getDatabasePath());
        util = std::make_unique<MyBibleReadingUtil>(&owner, &owner);
    }
    void TearDown() override
    {
        util.reset();
        MyDbUtil::releaseInstance();
        MyDbUtil::setModuleOpener(nullptr);
        AudioTest::TearDown();
    }

    /// An English Bible of John 1 to 5 with a verse-timed audio Bible:
    /// John 1 and 2 have files, 3 and 4 none, 5 a file that is not on disk.
    void installAudioBible()
    {
        QString text = QStringLiteral("param BIBLE_TYPE = KJV\nparam LANGUAGE = en\n");
        // The brackets and tags are there to be removed before speaking: "[Text] of
        // <i>43.3.1</i>." is spoken as "Text of 43.3.1."
        for (const char* v : {"43.1.1", "43.1.2", "43.1.3", "43.2.1", "43.3.1", "43.3.2", "43.4.1", "43.5.1"})
            text += QString::fromLatin1(v) + QStringLiteral(" [Text] of <i>") + QString::fromLatin1(v) +
                    QStringLiteral("</i>.\n");
        ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(text))
            .write(MyDbUtil::getDatabasePath() + QStringLiteral("/kjv.bbl"));

        using V = ModuleKindWriter::AudioVerse;
        ModuleKindWriter::AudioTiming timing;
        // The same code is stored with the timed audio Bible below; it ties that audio Bible to
        // these times.
        timing.params = {{QStringLiteral("AUDIO_TYPE"), QStringLiteral("KJV_AUDIO")}};
        // Book, chapter, verse, start and end in milliseconds; empty braces mean that no end is
        // stored. The end of verse 2, 50000, lies past the start of verse 3, 40000, on purpose.
        timing.verses = {V{43, 1, 1, 0, {}}, V{43, 1, 2, 30000, 50000}, V{43, 1, 3, 40000, 45000},
                         V{43, 2, 1, 1000, {}}, V{43, 5, 1, 0, 1000}};
        timing.chapters = {{43, 1, QStringLiteral("john1.mp3")}, {43, 2, QStringLiteral("john2.mp3")},
                           {43, 5, QStringLiteral("john5.mp3")}};
        ModuleKindWriter::audio(timing).write(MyDbUtil::getDatabasePath() + QStringLiteral("/kjv.audio"));
        // Drops what was known of the modules, so that the two files just written are found.
        MyDbUtil::releaseInstance();
        bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(QStringLiteral("KJV")));
        // A failed assertion leaves only this helper; the calling test would go on.
        ASSERT_NE(bible, nullptr);

        john1 = file(QStringLiteral("john1.mp3"));
        john2 = file(QStringLiteral("john2.mp3"));
        services.audioPlayer.durations.insert(john1, 60000);
        services.audioPlayer.durations.insert(john2, 60000);
        auto db = AppUtil::getSysDataDb();
        timedId = db->setAudioBible(0, QStringLiteral("KJV timed"), QStringLiteral("KJV"), folder(),
                                    QStringLiteral("KJV_AUDIO"), 1);
        chapterId = db->setAudioBible(0, QStringLiteral("KJV chapters"), QStringLiteral("KJV"), folder(), QString(), 0);
        // Both audio Bibles get the same files, so tests on them differ only in whether verse
        // times are used. For John 5 the path names a file that is never created.
        for (int id : {timedId, chapterId}) {
            db->setAudioBibleDetail(id, 43, 1, john1);
            db->setAudioBibleDetail(id, 43, 2, john2);
            db->setAudioBibleDetail(id, 43, 5, folder() + QStringLiteral("/missing.mp3"));
        }
    }

    QString folder() const { return services.documents.path(); }
    // Leaves an empty file, which is enough here because its length comes from the durations.
    QString file(const QString& name)
    {
        QFile f(folder() + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }

    // The end position in force, read from the poller, or -1 when no file is being watched.
    qint64 playedEnd() const
    {
        auto* poller = util->getMyPlayMp3()->checkMediaPlayerCompletedThread.get();
        return poller ? poller->endMs : -1;
    }

    std::unique_ptr<MyBibleReadingUtil> util;
    std::shared_ptr<MyBibleDb> bible;
    QString john1;
    QString john2;
    int timedId = 0;
    int chapterId = 0;
};

TEST_F(ReadingUtilTest, VerseStretchesOfATimedAudioBible)
{
    installAudioBible();
    util->setSelectedAudioBible(MySelectedAudioBibleObj(timedId, QStringLiteral("KJV_AUDIO")));
    struct Case {
        VerseParam verse;
        QString file;
        qint64 start;
        qint64 end;
    };
    // Verse 1 ends at 30000 - 200 = 29800. Verse 2 takes the smaller of 50000 and 40000 - 200,
    // which is 39800.
    const Case cases[] = {
        // No stored end: 200 ms before the next verse of the same file.
        {VerseParam(43, 1, 1), john1, 0, 29800},
        // A stored end past the next verse's start is cut there too.
        {VerseParam(43, 1, 2), john1, 30000, 39800},
        // The next verse lies in another file: the stored end.
        {VerseParam(43, 1, 3), john1, 40000, 45000},
        // The last verse of a file without a stored end plays to the end.
        {VerseParam(43, 2, 1), john2, 1000, MyPlayMp3::toEndOfMp3},
    };
    util->initMp3();
    for (const Case& c : cases) {
        // The owner and the player are shared by all cases, so each starts with empty call lists.
        owner.calls.clear();
        audio()->calls.clear();
        awaitTask(util->playVerseMp3(bible, c.verse, false));
        const std::string name = c.verse.getVerseParamInternalString().toStdString();
        EXPECT_EQ(audio()->source, c.file) << name;
        EXPECT_TRUE(audio()->calls.contains(QStringLiteral("seek %1").arg(c.start))) << name;
        EXPECT_EQ(playedEnd(), c.end) << name;
        EXPECT_EQ(owner.events(), QStringList{"initMax"}) << name;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ReadingUtilTest, NextVerseOfTheSameFileGoesOnWithoutReloading)
{
    installAudioBible();
    util->setSelectedAudioBible(MySelectedAudioBibleObj(timedId, QStringLiteral("KJV_AUDIO")));
    util->initMp3();
    MyPlayMp3* player = util->getMyPlayMp3();
    awaitTask(player->startAndPlayNext());
    awaitTask(util->playVerseMp3(bible, VerseParam(43, 1, 1), true));
    // More than the 29800 ms of verse 1, so the player has paused at its end.
    play(30000);
    ASSERT_TRUE(player->stoppedInsideTheFile);
    audio()->calls.clear();
    awaitTask(util->playVerseMp3(bible, VerseParam(43, 1, 2), true));
    // Verse 2 starts at 30000 and the player stands at 29800. The short gap is simply played,
    // without a seek that could be heard.
    EXPECT_EQ(audio()->calls, QStringList{"resume"});
    EXPECT_EQ(playedEnd(), 39800);
}

// Without verse times the file is played as a whole. Stopped after 5000 ms, the same chapter
// begins again there and not at its start.
TEST_F(ReadingUtilTest, ChapterFileGoesOnWhereItWasStopped)
{
    installAudioBible();
    util->setSelectedAudioBible(MySelectedAudioBibleObj(chapterId));
    util->initMp3();
    awaitTask(util->playVerseMp3(bible, VerseParam(43, 1, 1), true));
    EXPECT_TRUE(audio()->calls.contains(QStringLiteral("seek 0")));
    EXPECT_EQ(playedEnd(), MyPlayMp3::toEndOfMp3);
    play(5000);
    awaitTask(util->getMyPlayMp3()->stopPlay());
    audio()->calls.clear();
    awaitTask(util->playVerseMp3(bible, VerseParam(43, 1, 1), true));
    EXPECT_TRUE(audio()->calls.contains(QStringLiteral("seek 5000"))) << audio()->calls.join(',').toStdString();
}

TEST_F(ReadingUtilTest, MissingFileStopsReadingWithAnError)
{
    installAudioBible();
    util->setSelectedAudioBible(MySelectedAudioBibleObj(timedId, QStringLiteral("KJV_AUDIO")));
    util->initMp3();
    awaitTask(util->playVerseMp3(bible, VerseParam(43, 5, 1), true));
    clock.advance(1000);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("missing.mp3")));
    // Only the stop is reported. A file that is registered but not on disk is an error and does
    // not fall back to speech, unlike a chapter without a file.
    EXPECT_EQ(owner.events(), QStringList{"stop"});
    EXPECT_TRUE(util->getMyPlayMp3()->isStopped());
    EXPECT_TRUE(engine(0)->spoken.isEmpty());
}

TEST_F(ReadingUtilTest, VerseWithoutAudioIsSpokenWithOneNoticePerChapter)
{
    installAudioBible();
    util->setSelectedAudioBible(MySelectedAudioBibleObj(timedId, QStringLiteral("KJV_AUDIO")));
    util->initMp3();
    struct Case {
        VerseParam verse;
        bool notice;
    };
    // The notice comes when the chapter changes: John 3:1 gives one, 3:2 is in the same chapter
    // and gives none, and 4:1 gives the next.
    const Case cases[] = {{VerseParam(43, 3, 1), true}, {VerseParam(43, 3, 2), false}, {VerseParam(43, 4, 1), true}};
    for (const Case& c : cases) {
        const std::string name = c.verse.getVerseParamInternalString().toStdString();
        awaitTask(util->playVerseMp3(bible, c.verse, true));
        const QString notice = toast();
        EXPECT_EQ(!notice.isEmpty(), c.notice) << name;
        if (c.notice) {
            EXPECT_TRUE(notice.contains(c.verse.getVerseParamText())) << notice.toStdString();
        }
        EXPECT_EQ(util->getLastWarnedChapter(), c.verse.chapter) << name;
        // Ends the utterance by hand, since the engine does not finish by itself.
        engine(0)->finish();
        clock.advance(100);
    }
    EXPECT_EQ(engine(0)->spoken, (QStringList{"Text of 43.3.1.", "Text of 43.3.2.", "Text of 43.4.1."}));
    // The Bible names its language as plain "en", which is set as "en-US".
    EXPECT_EQ(engine(0)->language, QStringLiteral("en-US"));
}

TEST_F(ReadingUtilTest, StartStopButtonBySourceAndState)
{
    const QString path = file(QStringLiteral("john1.mp3"));
    services.audioPlayer.durations.insert(path, 60000);
    util->initMp3();
    MyPlayMp3* player = util->getMyPlayMp3();
    // The ids need no database rows, because the button looks only at the kind of source and the
    // state of the player.
    const MySelectedAudioBibleObj chapters(7);
    const MySelectedAudioBibleObj speech(MySelectedAudioBibleObj::SPEECH);
    const MySelectedAudioBibleObj verses(8, QStringLiteral("KJV_AUDIO"));
    const MySelectedAudioBibleObj none;

    enum class State { Playing, Paused, Stopped, Idle };
    struct Case {
        const char* name;
        State state;
        MySelectedAudioBibleObj source;
        QStringList calls;
        int sourceAfter;
    };
    // While playing, only a chapter file is paused; speech and verses are stopped. Starting a
    // stopped chapter file forgets the source, so its id goes from 7 to -100, while resuming a
    // paused one keeps 7 and asks for no item.
    const Case cases[] = {
        {"playing chapter file pauses", State::Playing, chapters, {"pause"}, 7},
        {"playing speech stops", State::Playing, speech, {"stop"}, -1},
        {"playing verses stops", State::Playing, verses, {"stop"}, 8},
        {"stopped chapter file asks for a source", State::Stopped, chapters, {"start", "next"}, -100},
        {"paused chapter file resumes", State::Paused, chapters, {"start"}, 7},
        {"idle without a source starts", State::Idle, none, {"start", "next"}, -100},
        {"stopped speech starts", State::Stopped, speech, {"start", "next"}, -1},
    };
    for (const Case& c : cases) {
        // Brings the player into the same state whatever the case before has left.
        awaitTask(player->stopPlay());
        // A stop sets this flag; clearing it gives a player that neither plays nor was stopped.
        if (c.state == State::Idle)
            player->stopFlag = false;
        if (c.state == State::Playing || c.state == State::Paused) {
            awaitTask(player->startAndPlayNext());
            awaitTask(player->playMp3File(path, 0, 0, false));
            play(1000);
        }
        if (c.state == State::Paused)
            awaitTask(player->pausePlay());
        // Set only after the player is in its state, so that getting there does not depend on the
        // source.
        util->setSelectedAudioBible(c.source);
        owner.calls.clear();
        util->startStopButtonClicked();
        EXPECT_EQ(owner.events(), c.calls) << c.name;
        EXPECT_EQ(util->getSelectedAudioBible().id, c.sourceAfter) << c.name;
        if (c.state == State::Paused) {
            EXPECT_TRUE(player->mediaPlayer->isPlaying()) << c.name;
        }
    }
}

TEST_F(ReadingUtilTest, SleepTimerCountsOnlyWhilePlaying)
{
    const QString path = file(QStringLiteral("long.mp3"));
    // Ten hours, so the file cannot end before the timer does.
    services.audioPlayer.durations.insert(path, 36000000);
    util->initMp3();
    MyPlayMp3* player = util->getMyPlayMp3();
    awaitTask(player->startAndPlayNext());
    awaitTask(player->playMp3File(path, 0, 0, false));
    play(1000);
    awaitTask(player->pausePlay());

    util->makeTimer(5);
    EXPECT_EQ(util->getTimerText()->text, QStringLiteral("05:00"));
    // A minute in the pause takes nothing off the five.
    clock.advance(60000);
    EXPECT_EQ(util->getTimerText()->text, QStringLiteral("05:00"));

    awaitTask(player->startPausedPlay());
    play(60000);
    EXPECT_EQ(util->getTimerText()->text, QStringLiteral("04:00"));
    owner.calls.clear();
    // The remaining four minutes: 60000 + 240000 ms of play make the full five, and the timer
    // stops the reading and removes itself.
    play(240000);
    EXPECT_EQ(owner.events(), QStringList{"stop"});
    EXPECT_EQ(util->getSleepTimer(), nullptr);
    EXPECT_EQ(util->getTimerText()->text, MyUtil::fordit2(QStringLiteral("Timer")));
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(ReadingUtilTest, SleepTimerOffClearsItAtOnce)
{
    util->initMp3();
    util->makeTimer(10);
    ASSERT_NE(util->getSleepTimer(), nullptr);
    EXPECT_EQ(util->getTimerText()->text, QStringLiteral("10:00"));
    // Zero minutes means off: the running timer goes and the text returns to its label.
    util->makeTimer(0);
    EXPECT_EQ(util->getSleepTimer(), nullptr);
    EXPECT_EQ(util->getTimerText()->text, MyUtil::fordit2(QStringLiteral("Timer")));
}

TEST_F(ReadingUtilTest, PopupSizeFollowsTheSeekBarGroup)
{
    auto anchor = std::make_shared<TextView>();
    util->openReadingPopupWindow(nullptr, anchor);
    // As high as the content: the buttons over the seek bar and its two rows of text.
    const QSize grouped = util->popupSize();
    EXPECT_EQ(grouped.width(), 170);
    // The button row with its padding takes 60 and at least 20 more must be left for the seek bar
    // group; the exact height depends on the font, so only limits are checked.
    EXPECT_GT(grouped.height(), 6 + 48 + 6 + 20);
    EXPECT_LT(grouped.height(), 172);
    EXPECT_TRUE(util->isPopupOpen());
    util->hideSeekBar();
    // The buttons alone, whole, inside the padding.
    EXPECT_EQ(util->popupSize(), QSize(110, 6 + 48 + 6));
    // Opening again while open forgets the source.
    util->setSelectedAudioBible(MySelectedAudioBibleObj(MySelectedAudioBibleObj::SPEECH));
    util->openReadingPopupWindow(nullptr, anchor);
    // A source chosen before does not survive a second opening, even though the popup was never
    // closed.
    EXPECT_EQ(util->getSelectedAudioBible().id, MySelectedAudioBibleObj::NONE);
    util->closeReadingPopupWindow();
    EXPECT_FALSE(util->isPopupOpen());
}

} // namespace
