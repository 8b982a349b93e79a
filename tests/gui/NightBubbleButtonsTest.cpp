#include "gui/GuiFixture.h"

namespace gui {

class NightBubbleButtons : public GuiTest {};

// The buttons under a bubble's text stand out from the bubble, day and night.
TEST_F(NightBubbleButtons, TheBubblesButtonsReadInDayAndNight)
{
    start(QStringLiteral("KJV"), 19, 119, 105);
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        settle(300);
        clickText(verseWidget(19, 119, 105), QStringLiteral("testimonies"), 3);
        ASSERT_TRUE(QTest::qWaitFor([this] { return top() != nullptr; }, 3000)) << "no bubble";
        const auto buttons = top()->findChildren<QWidget*>(QStringLiteral("bubbleToolbarButton"));
        ASSERT_FALSE(buttons.isEmpty());
        for (QWidget* b : buttons) {
            if (!b->isVisible())
                continue;
            // As shown: the button over the bubble's button row.
            const QImage seen = b->parentWidget()->grab(b->geometry()).toImage();
            const QColor behind = dominantColour(seen);
            EXPECT_EQ(isDark(behind), night) << behind.name().toStdString();
            EXPECT_GT(contrastTo(seen, behind), 90) << b->toolTip().toStdString();
        }
        shot(night ? QStringLiteral("night-bubble-buttons") : QStringLiteral("day-bubble-buttons"));
        QTest::keyClick(top(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([this] { return top() == nullptr; }, 3000));
    }
}

} // namespace gui
