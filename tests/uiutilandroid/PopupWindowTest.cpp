/*
 * Shows popups over a plain host window and checks when they appear, where they land and how they
 * close. _overlayEntryWidgetRunnable supplies the content and must be set before showAtLocation,
 * which takes a point and optionally a size and a delay. A delayed show that is dismissed in time
 * leaves overlayEntry null.
 */
#include "ViewTestSupport.h"

#include "support/VirtualClock.h"
#include "uiutilandroid/PopupWindow.h"
#include "uiutilandroid/PopupWindowWidget.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {
// A 400 x 500 window whose button sits at the lower right, clear of the popup in the tap test.
struct Host {
    Host()
    {
        window.resize(400, 500);
        below = new QPushButton(QStringLiteral("below"), &window);
        below->setGeometry(300, 400, 90, 90);
        window.show();
        TestScreen::settle();
    }
    QWidget window;
    QPushButton* below;
};

// The widget has no parent, so whoever receives it has to take it over.
QWidget* fixedContent(QSize size)
{
    auto* w = new QWidget;
    w->setFixedSize(size);
    return w;
}
} // namespace

TEST(PopupWindow, DelayedShowCanBeCancelled)
{
    // Must come before showAtLocation, whose delay of 300 is measured on this clock.
    VirtualClock clock;
    Host host;
    PopupWindow popup;
    popup._overlayEntryWidgetRunnable = [] { return fixedContent(QSize(50, 50)); };
    popup.showAtLocation(&host.window, 10, 10, std::nullopt, std::nullopt, 300);
    clock.advance(200);
    EXPECT_FALSE(popup.isShowing());
    popup.dismiss();
    // By now 700 have passed since the request, so a timer left running would have shown the
    // popup.
    clock.advance(500);
    EXPECT_FALSE(popup.isShowing());
    EXPECT_EQ(popup.overlayEntry, nullptr);

    popup.showAtLocation(&host.window, 10, 10, std::nullopt, std::nullopt, 300);
    clock.advance(300);
    EXPECT_TRUE(popup.isShowing());
    ASSERT_NE(popup.overlayEntry, nullptr);
    EXPECT_TRUE(popup.overlayEntry->isVisible());
    popup.dismiss();
    EXPECT_FALSE(popup.isShowing());
    // Dismissing again only cancels.
    popup.dismiss();
}

TEST(PopupWindow, ContentIsKeptOnScreen)
{
    Host host;
    PopupWindow popup;
    // Requested at x = 300, leaving 95: narrowed to 150, moved 55 left and 10 down.
    popup._overlayEntryWidgetRunnable = [] { return fixedContent(QSize(200, 40)); };
    // The 95 is 400 - 300 - 5. Moved to 245, the narrowed popup ends at 395, 5 short of the edge.
    popup.showAtLocation(&host.window, 300, 0);
    ASSERT_NE(popup.overlayEntry, nullptr);
    EXPECT_EQ(popup.overlayEntry->referencePoint(), QPoint(300, 0));
    EXPECT_EQ(popup.overlayEntry->offset(), QPoint(-55, 10));
    popup.dismiss();

    // At y = 400 on a screen 500 high, content 150 high moves up by 160.
    PopupWindow low;
    low._overlayEntryWidgetRunnable = [] { return fixedContent(QSize(100, 150)); };
    low.showAtLocation(&host.window, 0, 400);
    // The content would overrun by just 50, yet it moves by its height plus 10, to end at 390,
    // above the requested point.
    EXPECT_EQ(low.overlayEntry->offset(), QPoint(0, -160));
    EXPECT_EQ(low.overlayEntry->geometry(), QRect(0, 240, 100, 150));

    // Content that fits where it is asked for stays there, right or low as it may be.
    PopupWindow fits;
    fits._overlayEntryWidgetRunnable = [] { return fixedContent(QSize(100, 40)); };
    fits.showAtLocation(&host.window, 250, 400);
    EXPECT_EQ(fits.overlayEntry->geometry(), QRect(250, 400, 100, 40));
}

TEST(PopupWindow, OutsideTapRunsTheCallbackClosesAndStillReachesBeneath)
{
    Host host;
    int belowClicks = 0;
    QObject::connect(host.below, &QPushButton::clicked, [&] { ++belowClicks; });
    PopupWindow popup;
    QPushButton* inside = nullptr;
    popup._overlayEntryWidgetRunnable = [&] {
        inside = new QPushButton(QStringLiteral("inside"));
        return inside;
    };
    popup.dismissOnOutsideTap = true;
    int outside = 0;
    popup.onOutsideTap = [&] { ++outside; };
    popup.showAtLocation(&host.window, 5, 5, 80, 30);
    ASSERT_NE(inside, nullptr);
    // A tap on the content is no outside tap: the popup stays and the callback is silent.
    QTest::mouseClick(inside, Qt::LeftButton);
    TestScreen::settle();
    EXPECT_TRUE(popup.isShowing());
    EXPECT_EQ(outside, 0);

    QTest::mouseClick(host.below, Qt::LeftButton);
    TestScreen::settle();
    EXPECT_EQ(outside, 1);
    EXPECT_FALSE(popup.isShowing());
    EXPECT_EQ(belowClicks, 1);
}
