/*
 * Drives a Bible sub-panel through reading aloud by speech, with a fake speech engine and a
 * virtual clock. A test writes a small module, shows a verse, picks the speech source and then
 * ends one utterance at a time; ending it and moving the clock on makes the player ask for the
 * next verse. The verse in reading, the panel's current verse, the engine's spoken texts and the
 * seek bar are then compared. One plain test checks the verse estimate without a panel.
 */
#include "bible/BibleSubPanelUiFixture.h"

#include "bible/MyBibleReadingUtil.h"
#include "mp3/MyMp3ChooserDialog.h"
#include "mp3/MyPlayMp3.h"
#include "support/AwaitTask.h"
#include "uiutilandroid/SeekBar.h"

namespace {

class BibleReadingTest : public BibleSubPanelUiTest {
protected:
    // The speech handles belong to the process and not to a panel, so they are released here as
    // well, after the base fixture's own teardown.
    void TearDown() override
    {
        BibleSubPanelUiTest::TearDown();
        MyPlayMp3::releaseTTS();
    }
    /// The process keeps two speech handles; the English one reads these Bibles.
    FakeSpeechEngine* engine()
    {
        for (FakeSpeechEngine* e : services.speech.engines)
            if (e->language.startsWith(QLatin1String("en")))
                return e;
        return nullptr;
    }
    /// Ends the utterance and lets the player ask for the next verse.
    void finishVerse()
    {
        // A failed check leaves this helper and not the calling test, but it keeps a null engine
        // from being used below.
        ASSERT_TRUE(engine());
        engine()->finish();
        clock.advance(200);
        flush();
    }
    QString reading(const MyStackBibleSubPanel& sub)
    {
        return sub.readingVerse ? sub.readingVerse->getVerseParamInternalString() : QStringLiteral("-");
    }
};

} // namespace

TEST_F(BibleReadingTest, StartingWithoutASourceOpensTheSourceChooser)
{
    addChapters(QStringLiteral("KJV"), {QStringLiteral("43.1")}, 2);
    auto sub = showing(QStringLiteral("KJV"), 43, 1, 1);
    sub->operation_BIBLE_READING_POPUP();
    flush();
    EXPECT_FALSE(sub->isReadingPopupOpen());
    ASSERT_TRUE(top());
    EXPECT_TRUE(topDialogIs<MyMp3ChooserDialog>());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST(BibleReading, TheVerseEstimateRunsFromTheFirstToTheLastVerseOfTheFile)
{
    struct Case {
        qint64 position, maximum;
        int last, want;
    };
    // The wanted values fit position * last / maximum, cut to a whole number, plus 1: 30000 * 20 /
    // 60000 + 1 = 11. At the end that would give 21, so it is held at 20, as is a position past
    // the end. A maximum of 0 gives 0.
    const Case cases[] = {
        {0, 60000, 20, 1}, {60000, 60000, 20, 20}, {30000, 60000, 20, 11}, {90000, 60000, 20, 20}, {0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyStackBibleSubPanel::estimatedReadingVerse(c.position, c.maximum, c.last), c.want)
            << c.position << " of " << c.maximum;
}

TEST_F(BibleReadingTest, SpeechReadsOnIntoTheNextChapterAndStopsAtTheModulesEnd)
{
    addChapters(QStringLiteral("KJV"), {QStringLiteral("43.1"), QStringLiteral("43.2")}, 2);
    auto sub = showing(QStringLiteral("KJV"), 43, 1, 2);
    awaitTask(sub->onMyMp3ChooserListener(MySelectedAudioBibleObj::SPEECH));
    flush();
    EXPECT_TRUE(sub->isReadingPopupOpen());
    ASSERT_TRUE(engine());
    ASSERT_FALSE(engine()->spoken.isEmpty());
    EXPECT_TRUE(engine()->spoken.last().contains(QStringLiteral("text of 43.1:2"))) << engine()->spoken.last().toStdString();
    EXPECT_EQ(reading(*sub), QStringLiteral("43.1.2"));
    EXPECT_TRUE(services.keepScreenOn.on);

    // The last verse of a chapter leads to the first of the next, which is shown first.
    finishVerse();
    EXPECT_EQ(reading(*sub), QStringLiteral("43.2.1"));
    EXPECT_EQ(util().getCurrentVerse().chapter, 2);
    EXPECT_EQ(util().getCurrentVerse().verse, 1);
    EXPECT_TRUE(engine()->spoken.last().contains(QStringLiteral("text of 43.2:1")));

    finishVerse();
    EXPECT_EQ(reading(*sub), QStringLiteral("43.2.2"));
    EXPECT_EQ(util().getCurrentVerse().verse, 2);

    // Past the module's last row the reading stops.
    finishVerse();
    EXPECT_EQ(reading(*sub), QStringLiteral("-"));
    EXPECT_TRUE(sub->myReadingUtil->getMyPlayMp3()->isStopped());
    EXPECT_FALSE(services.keepScreenOn.on);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleReadingTest, MovingTheSeekBarDuringSpeechRestartsAtTheChosenVerse)
{
    addChapters(QStringLiteral("KJV"), {QStringLiteral("43.1")}, 5);
    auto sub = showing(QStringLiteral("KJV"), 43, 1, 1);
    awaitTask(sub->onMyMp3ChooserListener(MySelectedAudioBibleObj::SPEECH));
    flush();
    // During speech the bar counts verses from 0: five verses give a maximum of 4, and progress 3
    // below means verse 4.
    EXPECT_EQ(sub->myReadingUtil->getSeekBar()->max, 4);
    EXPECT_EQ(sub->myReadingUtil->getSeekBar()->progress, 0);
    // The number of utterances shows whether a move made the engine speak again.
    const qsizetype spoken = engine()->spoken.size();

    // The verse being read: nothing happens.
    awaitTask(sub->readingSeekBarProgressChanged(0));
    EXPECT_EQ(engine()->spoken.size(), spoken);

    awaitTask(sub->readingSeekBarProgressChanged(3));
    flush();
    EXPECT_EQ(util().getCurrentVerse().verse, 4);
    EXPECT_EQ(reading(*sub), QStringLiteral("43.1.4"));
    EXPECT_TRUE(engine()->spoken.last().contains(QStringLiteral("text of 43.1:4")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

