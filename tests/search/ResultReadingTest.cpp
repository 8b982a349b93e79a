/*
 * Searches a generated Bible, starts reading the hits aloud through a fake speech engine and
 * checks which verse is being read. The start first opens a chooser for the audio source; the
 * tests close it and hand SPEECH straight to the chooser's listener, which they await as a task.
 * From then on finishVerse stands for the engine coming to the end of an utterance, and reading
 * tells which row the panel has reached.
 */
#include "search/SearchWindowFixture.h"

#include "bible/MyBibleReadingUtil.h"
#include "mp3/MyMp3ChooserDialog.h"
#include "mp3/MyPlayMp3.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

// Reading a result list aloud: row after row, across groups, until the last.

namespace {

class ResultReadingTest : public SearchWindowTest {
protected:
    void TearDown() override
    {
        SearchWindowTest::TearDown();
        MyPlayMp3::releaseTTS();
    }
    FakeSpeechEngine* engine()
    {
        // Yields the first engine whose language begins with "en", the default language of
        // addBible, or null while there is none.
        for (FakeSpeechEngine* e : services.speech.engines)
            if (e->language.startsWith(QLatin1String("en")))
                return e;
        return nullptr;
    }
    void finishVerse()
    {
        ASSERT_TRUE(engine());
        engine()->finish();
        // Moves the test clock on by 200 and runs the queue, so that the next verse is under way
        // when the test looks.
        clock.advance(200);
        flush();
    }
    static QString reading(const MyStackSearchResultSubPanel& sub)
    {
        return sub.readingVerse ? sub.readingVerse->getVerseParamInternalString() : QStringLiteral("-");
    }
};

} // namespace

TEST_F(ResultReadingTest, TheListIsReadRowByRowAcrossGroupsThenReadingStops)
{
    // 1.1.2 lacks the word, so the expected path is 1.1.1, 1.1.3 and then 2.1.1 in the second
    // group.
    addBible(QStringLiteral("A"), QStringLiteral("1.1.1 A lamp one.\n1.1.2 Nothing.\n1.1.3 A lamp two.\n2.1.1 A lamp three.\n"));
    search(QStringLiteral("lamp"), QStringLiteral("SELECTED_BIBLE"));
    auto sub = result();
    ASSERT_TRUE(sub);
    sub->resultListView->collapseAllGroups();
    // Without a source the start asks for one.
    sub->operation_BIBLE_READING_POPUP(true);
    flush();
    EXPECT_TRUE(topDialog<MyMp3ChooserDialog>());
    for (MyModalRoute* r : MyModalRoute::routesOf(&window))
        r->pop();
    flush();
    awaitTask(sub->onMyMp3ChooserListener(MySelectedAudioBibleObj::SPEECH));
    flush();
    ASSERT_TRUE(engine());
    ASSERT_FALSE(engine()->spoken.isEmpty());
    EXPECT_TRUE(engine()->spoken.last().contains(QStringLiteral("lamp one"))) << engine()->spoken.last().toStdString();
    EXPECT_EQ(reading(*sub), "1.1.1");
    finishVerse();
    EXPECT_EQ(reading(*sub), "1.1.3");
    finishVerse();
    // The second group opens when its row is reached.
    EXPECT_EQ(reading(*sub), "2.1.1");
    EXPECT_TRUE(sub->adapter()->isGroupExpanded(1));
    EXPECT_EQ(sub->adapter()->lastClickedGroup, 1);
    finishVerse();
    EXPECT_EQ(reading(*sub), "-");
    EXPECT_TRUE(sub->myReadingUtil->getMyPlayMp3()->isStopped());
    // Three hits make three utterances: no row is spoken twice and nothing follows the last.
    EXPECT_EQ(engine()->spoken.size(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(ResultReadingTest, ReadingFromAClickedRowStartsThere)
{
    addBible(QStringLiteral("A"), QStringLiteral("1.1.1 A lamp one.\n1.1.2 A lamp two.\n1.1.3 A lamp three.\n"));
    search(QStringLiteral("lamp"), QStringLiteral("SELECTED_BIBLE"));
    auto sub = result();
    ASSERT_TRUE(sub);
    // Positions count from 0: group 0, child 1 is the second hit, 1.1.2.
    sub->resultListView->setLastClickedPosition(0, 1);
    sub->operation_BIBLE_READING_POPUP(false);
    flush();
    for (MyModalRoute* r : MyModalRoute::routesOf(&window))
        r->pop();
    flush();
    awaitTask(sub->onMyMp3ChooserListener(MySelectedAudioBibleObj::SPEECH));
    flush();
    EXPECT_EQ(reading(*sub), "1.1.2");
}
