#include "gui/GuiFixture.h"

namespace gui {

class AudioImport : public GuiTest {};

// Reading aloud, New in the source chooser: the chooser closes, and the import
// screen's intro reads as two lines of text, without markup, in day and night colours.
TEST_F(AudioImport, TheIntroShowsNoMarkup)
{
    start();
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        tap(QStringLiteral("Start reading"));
        tap(QStringLiteral("New"));
        settle(400);
        // The chooser gives way to the screen it opened: nothing covers the import.
        EXPECT_EQ(top(), nullptr) << "a dialog is left over the import screen";
        while (top()) {
            QTest::keyClick(top(), Qt::Key_Escape);
            settle(300);
        }
        QWidget* introView = find(QStringLiteral("introText"), window());
        ASSERT_NE(introView, nullptr);
        auto* intro = introView->findChild<TextLabel*>();
        ASSERT_NE(intro, nullptr);
        shot(night ? QStringLiteral("night-audio-import") : QStringLiteral("day-audio-import"));
        EXPECT_FALSE(intro->text().contains(u'<')) << intro->text().toStdString();
        EXPECT_TRUE(intro->text().contains(QStringLiteral("proper format)\nPlease give directory")))
            << intro->text().toStdString();
        tap(QStringLiteral("Cancel"));
        settle(300);
    }
}

} // namespace gui
