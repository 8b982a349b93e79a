#include "gui/GuiFixture.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "stackpanel/MyPanels.h"

namespace gui {

class ReadingAloud : public GuiTest {
protected:
    int currentVerse()
    {
        auto panel = std::dynamic_pointer_cast<MyBiblePanel>(AppUIUtil::myPanels().biblePanel);
        return panel ? panel->myBiblePanelUtil->currentVerse.verse : -1;
    }
};

// With no sound device, reading aloud says so and leaves the text where it is, in day and night colours.
TEST_F(ReadingAloud, WithoutASoundDeviceItSaysSoAndTheTextStays)
{
    services().audioPlayer.audioOutput = false;
    start(QStringLiteral("KJV"), 19, 119, 105);
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: On"));
        tap(QStringLiteral("Start reading"));
        settle(300);
        shot(night ? QStringLiteral("night-no-audio") : QStringLiteral("day-no-audio"));
        EXPECT_EQ(message(), QStringLiteral("No audio output is available."));
        settle(1500);
        EXPECT_EQ(currentVerse(), 105);
        EXPECT_TRUE(services().speech.engines.empty() || services().speech.engines.front()->spoken.isEmpty());
        while (top()) {
            QTest::keyClick(top(), Qt::Key_Escape);
            settle(300);
        }
    }
}

} // namespace gui
