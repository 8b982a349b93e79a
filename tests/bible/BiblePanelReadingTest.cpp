#include "bible/BibleSubPanelUiFixture.h"

#include "audio/MyBibleReadingUtil.h"
#include "audio/MyMp3ChooserDialog.h"
#include "audio/MyPlayMp3.h"

namespace {

class BibleReadingTest : public BibleSubPanelUiTest {
protected:
    void TearDown() override
    {
        BibleSubPanelUiTest::TearDown();
        MyPlayMp3::releaseTTS();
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
    const Case cases[] = {
        {0, 60000, 20, 1}, {60000, 60000, 20, 20}, {30000, 60000, 20, 11}, {90000, 60000, 20, 20}, {0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyStackBibleSubPanel::estimatedReadingVerse(c.position, c.maximum, c.last), c.want)
            << c.position << " of " << c.maximum;
}
