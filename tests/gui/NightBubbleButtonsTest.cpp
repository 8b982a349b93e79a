/*
 * Clicks words in a verse to open its bubble and judges, from grabbed pictures, whether the bubble
 * is drawn in the colours of the current mode. The bubble counts as open while top() returns a
 * widget, and each test closes it with Escape before night mode is tapped. Two tests then bring
 * the closed bubble back from the drawer, so they measure content first shown by day and shown
 * again by night. In every check dominantColour finds the background and isDark sorts it into day
 * or night.
 */
#include "gui/GuiFixture.h"

namespace gui {

class NightBubbleButtons : public GuiTest {};

// The buttons under a bubble's text stand out from the bubble, day and night.
TEST_F(NightBubbleButtons, TheBubblesButtonsReadInDayAndNight)
{
    start(QStringLiteral("KJV"), 19, 119, 105);
    // Day has to come first: the loop taps only "Turn on" and nothing in it switches night off
    // again, so false then true covers both modes in one started window.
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
            // findChildren returns hidden children as well, and a hidden button has no colours on
            // screen to judge.
            if (!b->isVisible())
                continue;
            // As shown: the button over the bubble's button row.
            const QImage seen = b->parentWidget()->grab(b->geometry()).toImage();
            const QColor behind = dominantColour(seen);
            // Comparing with night tests both directions: a dark background fails by day and a
            // light one fails by night.
            EXPECT_EQ(isDark(behind), night) << behind.name().toStdString();
            EXPECT_GT(contrastTo(seen, behind), 90) << b->toolTip().toStdString();
        }
        shot(night ? QStringLiteral("night-bubble-buttons") : QStringLiteral("day-bubble-buttons"));
        QTest::keyClick(top(), Qt::Key_Escape);
        // The bubble must be gone before the next round, or the wait for top() there would be met
        // at once by the old day bubble.
        ASSERT_TRUE(QTest::qWaitFor([this] { return top() == nullptr; }, 3000));
    }
}

// The last bubble shown again from the drawer after a switch to night takes the night colours.
TEST_F(NightBubbleButtons, TheLastBubbleShownAgainAtNightIsDark)
{
    start(QStringLiteral("KJV"), 19, 119, 105);
    clickText(verseWidget(19, 119, 105), QStringLiteral("testimonies"), 3);
    ASSERT_TRUE(QTest::qWaitFor([this] { return top() != nullptr; }, 3000)) << "no bubble";
    QTest::keyClick(top(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return top() == nullptr; }, 3000));
    tap(QStringLiteral("Night mode: Turn on"));
    settle(300);
    openDrawerEntry(MyUtil::fordit2(QStringLiteral("Show_bubble_help")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("bubbleScrollView")) != nullptr; }, 3000))
        << "no bubble";
    settle(300);
    shot(QStringLiteral("last-bubble-night"));
    const QColor behind = dominantColour(inWindowShot(find(QStringLiteral("bubbleScrollView"))));
    EXPECT_TRUE(isDark(behind)) << behind.name().toStdString();
    // A dark bubble without its text would pass the colour check, so the word clicked by day must
    // be there again.
    EXPECT_NE(topTextWith(QStringLiteral("testimonies")), nullptr) << topText().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Going back in a bubble after a switch to night shows the older page in the night colours too.
TEST_F(NightBubbleButtons, AnOlderPageShownAgainAtNightIsDark)
{
    setting(QStringLiteral("DISPLAY_READER_FOOTNOTE"), QStringLiteral("NO"));
    start(QStringLiteral("KJV"), 43, 1, 6);
    showStrongNumbers();
    clickStrong(verseWidget(43, 1, 6), QStringLiteral("649"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return topTextWith(QStringLiteral("G575")) != nullptr; }, 3000))
        << topText().toStdString();
    clickText(topTextWith(QStringLiteral("G575")), QStringLiteral("G575"), 2);
    // The first page is known by the words "to send out": their going marks the second page here,
    // and their return after the click on titleLogoButton marks the way back.
    ASSERT_TRUE(QTest::qWaitFor([this] { return topTextWith(QStringLiteral("to send out")) == nullptr; }, 3000))
        << "no second page: " << topText().toStdString();
    // Closing on the second page leaves the first one to be shown again only once night is on.
    QTest::keyClick(top(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return top() == nullptr; }, 3000));
    tap(QStringLiteral("Night mode: Turn on"));
    settle(300);
    openDrawerEntry(MyUtil::fordit2(QStringLiteral("Show_bubble_help")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("bubbleScrollView")) != nullptr; }, 3000));
    settle(300);
    click(find(QStringLiteral("titleLogoButton"), top()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return topTextWith(QStringLiteral("to send out")) != nullptr; }, 3000))
        << "not back on the first page: " << topText().toStdString();
    settle(300);
    shot(QStringLiteral("older-bubble-page-night"));
    const QColor behind = dominantColour(inWindowShot(find(QStringLiteral("bubbleScrollView"))));
    EXPECT_TRUE(isDark(behind)) << behind.name().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
