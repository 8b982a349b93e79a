/*
 * Tests reading aloud from recordings. A test registers an audio Bible with files for certain
 * chapters, shows a verse of John and picks the audio Bible as source. It then plays on in small
 * steps, so that the panel's own timers notice the end of a file or verse and move the reading on.
 * The verse in reading, the shown chapter, the player's source and logged calls, and the pop-up's
 * seek bar show the outcome. Chapters without a recording, missing files and files that fail each
 * take a path of their own.
 */
#include "bible/BibleSubPanelUiFixture.h"

#include "bible/MyBibleReadingUtil.h"
#include "db/MySysDataDbSQL.h"
#include "mp3/MyPlayMp3.h"
#include "prgutil/AppUtil.h"
#include "prgutil/PlatformUtil.h"
#include "support/AwaitTask.h"
#include "uiutil/MyMessageBar.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/FocusNode.h"
#include "uiutilandroid/SeekBar.h"
#include "uiutilandroid/TextView.h"

#include <QAbstractSlider>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace {

/// Reading aloud from an audio Bible of one file per chapter, on the fake
/// audio player and virtual time.
class BibleReadingAudioTest : public BibleSubPanelUiTest {
protected:
    // A chapter without a recording is spoken, so these tests can leave speech handles behind too,
    // and they are released after the base teardown.
    void TearDown() override
    {
        BibleSubPanelUiTest::TearDown();
        MyPlayMp3::releaseTTS();
    }

    /// John 1 to 3 of three verses each.
    std::shared_ptr<MyStackBibleSubPanel> john(int chapter, int verse)
    {
        // The module has to be written before a verse of it can be shown.
        addChapters(QStringLiteral("KJV"), {QStringLiteral("43.1"), QStringLiteral("43.2"), QStringLiteral("43.3")}, 3);
        return showing(QStringLiteral("KJV"), 43, chapter, verse);
    }

    /// An audio Bible of one file per chapter: chapter -> duration in ms of a
    /// file on disk; a duration below 0 names a file that is not there.
    /// With a descriptor code, the verse times come from that timing module.
    int chapterAudio(const QMap<int, qint64>& chapters, const QString& descriptor = QString())
    {
        // The detail row is written for a missing file too. That keeps two cases apart: a chapter
        // without a row is spoken, while a row whose file is gone ends the reading with an error.
        auto db = AppUtil::getSysDataDb();
        const int id = db->setAudioBible(0, QStringLiteral("KJV read"), QStringLiteral("KJV"), folder(), descriptor,
                                          descriptor.isEmpty() ? 0 : 1);
        for (auto it = chapters.cbegin(); it != chapters.cend(); ++it) {
            const QString path = fileOf(it.key());
            if (it.value() >= 0) {
                // The file stays empty; the fake player gets its length from the durations table
                // under the same path.
                QFile f(path);
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                services.audioPlayer.durations.insert(path, it.value());
            }
            db->setAudioBibleDetail(id, 43, it.key(), path);
        }
        return id;
    }
    QString folder() const { return services.documents.path(); }
    QString fileOf(int chapter) const { return folder() + QStringLiteral("/john%1.mp3").arg(chapter); }

    // The player made last, or null while there is none. Steps look it up again, since it may
    // first be made while time runs.
    FakeAudioPlayer* audio() { return services.audioPlayer.players.empty() ? nullptr : services.audioPlayer.players.back(); }
    FakeSpeechEngine* engine()
    {
        for (FakeSpeechEngine* e : services.speech.engines)
            if (e->language.startsWith(QLatin1String("en")))
                return e;
        return nullptr;
    }

    /// Plays on for ms in the pollers' 100 ms steps.
    void play(qint64 ms)
    {
        // The player moves first, so that timers run by the clock see the new position in the same
        // step. A remainder below 100 ms still takes a whole step.
        for (qint64 t = 0; t < ms; t += 100) {
            if (audio())
                audio()->advance(100);
            clock.advance(100);
            flush();
        }
    }

    static QString reading(const MyStackBibleSubPanel& sub)
    {
        // A dash stands for no verse in reading, which is how a stopped reading looks.
        return sub.readingVerse ? sub.readingVerse->getVerseParamInternalString() : QStringLiteral("-");
    }
    static bool showsIcon(MyToolBarButton& button, const QIcon& icon)
    {
        // Icons made separately can differ as objects, so their drawn pixels at one size are
        // compared.
        return button.baseImage.pixmap(24).toImage() == icon.pixmap(24).toImage();
    }
    static MyBibleReadingUtil& r(MyStackBibleSubPanel& sub) { return *sub.myReadingUtil; }
};

} // namespace

TEST_F(BibleReadingAudioTest, ReadsTheChapterFileThenEachNextChapterAndStopsAtTheModulesEnd)
{
    const int id = chapterAudio({{1, 60000}, {2, 30000}, {3, 10000}});
    auto sub = john(1, 2);
    awaitTask(sub->onMyMp3ChooserListener(id));
    flush();
    ASSERT_TRUE(audio());
    EXPECT_TRUE(sub->isReadingPopupOpen());
    EXPECT_TRUE(services.keepScreenOn.on);
    EXPECT_TRUE(
        showsIcon(*r(*sub).getStartStopButton(), SpecUtil::getReadingPauseIcon(r(*sub).getStartStopButton().get())));

    struct Step {
        QString verse;
        int chapterShown;
        int file;
        int duration;
        QString length;
    };
    // The chapter of the current verse first, then verse 1 of each next chapter, shown before it plays.
    const Step steps[] = {
        {QStringLiteral("43.1.2"), 1, 1, 60000, QStringLiteral("01:00")},
        {QStringLiteral("43.2.1"), 2, 2, 30000, QStringLiteral("00:30")},
        {QStringLiteral("43.3.1"), 3, 3, 10000, QStringLiteral("00:10")},
    };
    for (const Step& s : steps) {
        const std::string name = s.verse.toStdString();
        EXPECT_EQ(reading(*sub), s.verse) << name;
        EXPECT_EQ(util().getCurrentVerse().chapter, s.chapterShown) << name;
        EXPECT_EQ(audio()->source, fileOf(s.file)) << name;
        // A file has to start from 0. The log is cleared at the end of each round, so in later
        // rounds this call belongs to the file of that step.
        EXPECT_TRUE(audio()->calls.contains(QStringLiteral("seek 0"))) << name;
        EXPECT_EQ(r(*sub).getSeekBar()->max, s.duration) << name;
        // The file may have played on for a tick of the position timer since it started.
        EXPECT_LE(r(*sub).getSeekBar()->progress, 500) << name;
        const QString length = r(*sub).getLengthText()->text.value_or(QString());
        const QString position = r(*sub).getPositionText()->text.value_or(QString());
        EXPECT_TRUE(length.startsWith(s.length)) << length.toStdString();
        EXPECT_TRUE(position.startsWith(QStringLiteral("00:00"))) << position.toStdString();
        audio()->calls.clear();
        // The 300 ms beyond the file's end give the timers time to notice it and to start the next
        // chapter.
        play(s.duration + 300);
    }
    EXPECT_EQ(reading(*sub), QStringLiteral("-"));
    EXPECT_TRUE(r(*sub).getMyPlayMp3()->isStopped());
    EXPECT_FALSE(services.keepScreenOn.on);
    EXPECT_TRUE(showsIcon(*r(*sub).getStartStopButton(), SpecUtil::getReadingIcon(r(*sub).getStartStopButton().get())));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleReadingAudioTest, AChapterWhoseNumberingHasGapsIsPlayedOnce)
{
    // John 1 lacks its verse 1, John 2 its verse 2.
    QString text = QStringLiteral("param BIBLE_TYPE = KJV\nparam LANGUAGE = en\n");
    // John 1 has two verses here, yet its last number is 3, so a count of verses does not tell
    // where the chapter ends.
    for (const char* v : {"43.1.2", "43.1.3", "43.2.1", "43.2.3", "43.3.1"})
        text += QString::fromLatin1(v) + QStringLiteral(" KJV text of ") + QString::fromLatin1(v) + QLatin1Char('\n');
    ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(text))
        .write(MyDbUtil::getDatabasePath() + QStringLiteral("/KJV.bbl"));
    // Lets go of the databases held so far, so that the module just written is the one read.
    MyDbUtil::releaseInstance();
    const int id = chapterAudio({{1, 3000}, {2, 3000}, {3, 3000}});
    auto sub = showing(QStringLiteral("KJV"), 43, 1, 2);
    awaitTask(sub->onMyMp3ChooserListener(id));
    flush();
    ASSERT_TRUE(audio());
    QStringList heard;
    // One round more than there are chapters: a chapter played twice would show up as a further
    // entry, and the limit keeps the loop from running on.
    for (int i = 0; i < 4 && reading(*sub) != QStringLiteral("-"); ++i) {
        heard << reading(*sub) + QLatin1Char(' ') + QFileInfo(audio()->source).fileName();
        play(3300);
    }
    EXPECT_EQ(heard.join(QLatin1String(", ")).toStdString(), "43.1.2 john1.mp3, 43.2.1 john2.mp3, 43.3.1 john3.mp3");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleReadingAudioTest, TheSeekBarFollowsTheFileWithAVerseEstimate)
{
    const int id = chapterAudio({{1, 60000}});
    auto sub = john(1, 1);
    awaitTask(sub->onMyMp3ChooserListener(id));
    flush();
    ASSERT_TRUE(audio());

    // The 500 ms position timer moves the seek bar.
    play(1500);
    // Three ticks of 500 ms bring the bar to 1500; without verse times its scale is the file's
    // time in milliseconds.
    EXPECT_EQ(r(*sub).getSeekBar()->progress, 1500);

    struct Case {
        qint64 position;
        QString elapsed;
    };
    // Three verses over a minute: verse 1 at the start, verse 3 at the end.
    const Case cases[] = {
        {0, QStringLiteral("00:00 (~1)")},
        {19999, QStringLiteral("00:19 (~1)")},
        {20000, QStringLiteral("00:20 (~2)")},
        {45000, QStringLiteral("00:45 (~3)")},
        {60000, QStringLiteral("01:00 (~3)")},
    };
    for (const Case& c : cases) {
        audio()->seek(c.position);
        awaitTask(sub->readingSeekBarElapsedTimeUpdate());
        EXPECT_EQ(r(*sub).getSeekBar()->progress, c.position) << c.position;
        EXPECT_EQ(r(*sub).getPositionText()->text, c.elapsed) << c.position;
        EXPECT_EQ(r(*sub).getLengthText()->text, QStringLiteral("01:00 (3)")) << c.position;
    }

    // While the user holds the seek bar, and until the move is passed on, it is left alone.
    auto* slider = qobject_cast<QAbstractSlider*>(r(*sub).getSeekBar()->focusNode->widget());
    ASSERT_NE(slider, nullptr);
    // A widget in an inactive window does not get the focus, which the check on hasFocus further
    // down relies on.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    slider->setFocus(Qt::MouseFocusReason);
    slider->setSliderDown(true);
    audio()->seek(30000);
    awaitTask(sub->readingSeekBarElapsedTimeUpdate());
    // This is still the position of the last case above and not the player's 30000.
    EXPECT_EQ(r(*sub).getSeekBar()->progress, 60000);
    slider->setSliderDown(false);
    r(*sub).getSeekBar()->onSeekBarChange(10000.0);
    // The move is passed on after 400 ms. At 300 it is still waiting, so an update must not pull
    // the bar back to the player's 30000.
    clock.advance(300);
    awaitTask(sub->readingSeekBarElapsedTimeUpdate());
    EXPECT_EQ(r(*sub).getSeekBar()->progress, 10000);

    // Let go, the bar follows the file again, though the slider keeps the focus of the click.
    clock.advance(100);
    flush();
    ASSERT_TRUE(slider->hasFocus());
    play(1000);
    // After another second the file is at about 11000, and the bar may lag behind by up to one
    // tick of 500 ms.
    EXPECT_GE(r(*sub).getSeekBar()->progress, 10500);
    EXPECT_LE(r(*sub).getSeekBar()->progress, 11000);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleReadingAudioTest, VerseTimedAudioMovesTheSeekBarVerseByVerse)
{
    using V = ModuleKindWriter::AudioVerse;
    ModuleKindWriter::AudioTiming timing;
    timing.params = {{QStringLiteral("AUDIO_TYPE"), QStringLiteral("KJV_AUDIO")}};
    // The last two numbers are start and end in ms. The pauses, such as 1000 to 2000, belong to no
    // verse.
    timing.verses = {V{43, 1, 1, 0, 1000}, V{43, 1, 2, 2000, 3000}, V{43, 1, 3, 4000, 5000}};
    timing.chapters = {{43, 1, QStringLiteral("john1.mp3")}};
    ModuleKindWriter::audio(timing).write(MyDbUtil::getDatabasePath() + QStringLiteral("/kjv.audio"));
    // The descriptor equals the module's AUDIO_TYPE, which ties the recording to these verse
    // times.
    const int id = chapterAudio({{1, 60000}}, QStringLiteral("KJV_AUDIO"));
    auto sub = john(1, 1);
    awaitTask(sub->onMyMp3ChooserListener(id));
    flush();
    ASSERT_TRUE(audio());
    // With verse times the bar counts verses from 0 instead of milliseconds: three verses give a
    // maximum of 2, and the texts show plain verse numbers without a time.
    auto shows = [&](int progress, const QString& position) {
        EXPECT_EQ(r(*sub).getSeekBar()->max, 2);
        EXPECT_EQ(r(*sub).getSeekBar()->progress, progress);
        EXPECT_EQ(r(*sub).getPositionText()->text, position);
        EXPECT_EQ(r(*sub).getLengthText()->text, QStringLiteral("3"));
    };
    EXPECT_EQ(reading(*sub), QStringLiteral("43.1.1"));
    shows(0, QStringLiteral("1"));

    // At the verse's end the next one plays on in the same file.
    play(1100);
    EXPECT_EQ(reading(*sub), QStringLiteral("43.1.2"));
    shows(1, QStringLiteral("2"));

    // The verse being read: nothing happens.
    audio()->calls.clear();
    awaitTask(sub->readingSeekBarProgressChanged(1));
    flush();
    EXPECT_TRUE(audio()->calls.isEmpty()) << audio()->calls.join(QLatin1Char(',')).toStdString();

    awaitTask(sub->readingSeekBarProgressChanged(2));
    flush();
    EXPECT_EQ(reading(*sub), QStringLiteral("43.1.3"));
    EXPECT_EQ(util().getCurrentVerse().verse, 3);
    // Progress 2 is verse 3, whose start in the timing is 4000.
    EXPECT_TRUE(audio()->calls.contains(QStringLiteral("seek 4000"))) << audio()->calls.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(audio()->isPlaying());
    shows(2, QStringLiteral("3"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleReadingAudioTest, MovingTheSeekBarPlaysTheFileOnFromThere)
{
    const int id = chapterAudio({{1, 60000}});
    auto sub = john(1, 1);
    // A move also starts a paused file again, so both rounds have to end in the same state.
    for (const bool paused : {false, true}) {
        awaitTask(sub->onMyMp3ChooserListener(id));
        flush();
        ASSERT_TRUE(audio());
        play(2000);
        if (paused) {
            r(*sub).startStopButtonClicked();
            flush();
            ASSERT_FALSE(audio()->isPlaying());
        }
        audio()->calls.clear();
        // As the pop-up's seek bar reports a move: passed on 400 ms later.
        r(*sub).getSeekBar()->onSeekBarChange(45000.0);
        // 399 ms and then 1 more test both sides of the delay. The clock moves without the player
        // here, so the position after the seek is exactly 45000.
        clock.advance(399);
        flush();
        EXPECT_FALSE(audio()->calls.contains(QStringLiteral("seek 45000"))) << paused;
        clock.advance(1);
        flush();
        EXPECT_TRUE(audio()->calls.contains(QStringLiteral("seek 45000"))) << paused;
        EXPECT_TRUE(audio()->isPlaying()) << paused;
        EXPECT_EQ(audio()->position(), 45000) << paused;
        EXPECT_EQ(reading(*sub), QStringLiteral("43.1.1")) << paused;

        // The file plays on to its end and the reading goes on with the next chapter.
        play(15300);
        EXPECT_EQ(reading(*sub), QStringLiteral("43.2.1")) << paused;
        // Stops the reading and shows chapter 1 again, so that the second round starts where the
        // first did.
        awaitTask(r(*sub).getMyPlayMp3()->stopPlay());
        sub->fillBibleWithOneChapter(43, 1, 1);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleReadingAudioTest, APausedChapterResumedFromAClosedPopupGoesOnWithTheNextChapter)
{
    const int id = chapterAudio({{1, 60000}, {2, 30000}});
    auto sub = john(1, 1);
    awaitTask(sub->onMyMp3ChooserListener(id));
    flush();
    ASSERT_TRUE(audio());
    play(20000);
    r(*sub).startStopButtonClicked();
    flush();
    EXPECT_FALSE(audio()->isPlaying());
    sub->closeReadingPopupWindow();
    flush();

    // Not stopped: the source stays and the file goes on where it paused.
    sub->operation_BIBLE_READING_POPUP();
    flush();
    EXPECT_TRUE(sub->isReadingPopupOpen());
    EXPECT_TRUE(audio()->isPlaying());
    EXPECT_EQ(audio()->source, fileOf(1));
    EXPECT_EQ(audio()->position(), 20000);

    audio()->calls.clear();
    // 20000 + 40300 is 300 ms past the end of the first file.
    play(40300);
    EXPECT_EQ(audio()->source, fileOf(2));
    EXPECT_TRUE(audio()->calls.contains(QStringLiteral("seek 0"))) << audio()->calls.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(util().getCurrentVerse().chapter, 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleReadingAudioTest, AChapterWithoutARecordingIsSpokenVerseByVerseWithOneNotice)
{
    // Chapter 1 has no row at all, so the reading starts with speech at the current verse.
    const int id = chapterAudio({{2, 30000}});
    auto sub = john(1, 2);
    awaitTask(sub->onMyMp3ChooserListener(id));
    flush();
    ASSERT_TRUE(engine());
    struct Step {
        QString verse;
        bool notice;
    };
    const Step steps[] = {{QStringLiteral("43.1.2"), true}, {QStringLiteral("43.1.3"), false}};
    for (const Step& s : steps) {
        const std::string name = s.verse.toStdString();
        // The notice comes with the first spoken verse, and the next verse of the same chapter
        // brings none.
        const QString notice = toast();
        EXPECT_EQ(!notice.isEmpty(), s.notice) << name << " " << notice.toStdString();
        if (s.notice) {
            EXPECT_TRUE(notice.contains(MyUtil::fordit2(QStringLiteral("The_following_verses_cannot_be_played_"))))
                << notice.toStdString();
            EXPECT_TRUE(notice.contains(QStringLiteral("1:2"))) << notice.toStdString();
        }
        EXPECT_EQ(reading(*sub), s.verse) << name;
        ASSERT_FALSE(engine()->spoken.isEmpty()) << name;
        EXPECT_TRUE(engine()->spoken.last().contains(QStringLiteral("text of 43.1:") + s.verse.mid(5)))
            << engine()->spoken.last().toStdString();
        engine()->finish();
        play(300);
    }

    // The next chapter has its recording again: the whole file, then the chapter after it.
    EXPECT_EQ(reading(*sub), QStringLiteral("43.2.1"));
    ASSERT_TRUE(audio());
    EXPECT_EQ(audio()->source, fileOf(2));
    EXPECT_TRUE(audio()->isPlaying());
    play(30300);
    EXPECT_EQ(reading(*sub), QStringLiteral("43.3.1"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleReadingAudioTest, AMissingChapterFileStopsTheReadingWithAnError)
{
    const int id = chapterAudio({{1, 60000}, {2, -1}});
    auto sub = john(1, 1);
    awaitTask(sub->onMyMp3ChooserListener(id));
    flush();
    play(60300);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(fileOf(2))) << errors[0].toStdString();
    EXPECT_EQ(reading(*sub), QStringLiteral("-"));
    EXPECT_TRUE(r(*sub).getMyPlayMp3()->isStopped());
    EXPECT_FALSE(services.keepScreenOn.on);
    // Speech does not step in for a missing file: the engine was either not made or has said
    // nothing.
    EXPECT_TRUE(!engine() || engine()->spoken.isEmpty());
}

TEST_F(BibleReadingAudioTest, AFileThePlayerCannotPlayIsPassedOverAfterTwoSeconds)
{
    const int id = chapterAudio({{1, 60000}, {2, 30000}});
    auto sub = john(1, 1);
    // Makes the player ahead of time, so that it can be set to refuse before the source is chosen.
    sub->myReadingUtil->initMp3();
    ASSERT_TRUE(audio());
    audio()->refuseToPlay = true;
    awaitTask(sub->onMyMp3ChooserListener(id));
    flush();
    EXPECT_EQ(reading(*sub), QStringLiteral("43.1.1"));
    // After 2000 ms the refused file is still the current one; the 300 ms that follow bring the
    // move to chapter 2.
    play(2000);
    EXPECT_EQ(reading(*sub), QStringLiteral("43.1.1"));
    play(300);
    EXPECT_EQ(reading(*sub), QStringLiteral("43.2.1"));
    EXPECT_EQ(audio()->source, fileOf(2));
}

TEST_F(BibleReadingAudioTest, AFileThePlayerCannotOpenShowsTheErrorAndReadingStandsStill)
{
    const int id = chapterAudio({{1, 60000}, {2, 30000}});
    auto sub = john(1, 1);
    sub->myReadingUtil->initMp3();
    ASSERT_TRUE(audio());
    // Unlike a refused play, a source that fails to open raises an error and is not passed over.
    audio()->failSource = true;
    awaitTask(sub->onMyMp3ChooserListener(id));
    flush();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(fileOf(1))) << errors[0].toStdString();
    // This is longer than the whole file and far beyond the two seconds after which a refused file
    // is passed over, so a late move would show.
    play(61000);
    EXPECT_EQ(errors.size(), 1) << "no second error and no move to the next chapter";
    EXPECT_EQ(audio()->source, fileOf(1));
    EXPECT_FALSE(audio()->isPlaying());
}
