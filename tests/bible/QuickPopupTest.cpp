/*
 * Checks the strip of quick actions that pops up over the Bible text: its measured size, its place
 * on screen, its clicks and its closing. The tests build strips with a helper, show them at their
 * measured size and flush before looking at the overlay widgets. The strips share one static
 * record of the last one shown, and many tests check when that record is set and cleared. The
 * Bible panel services and the verse-number toggle depend on it.
 */
#include "uiutil/UiTestFixture.h"

#include "bible/MyBiblePanelServices.h"
#include "bible/MyQuickActionItemView.h"
#include "bible/MyQuickPopupWindow.h"
#include "uiutilandroid/ImageButtonWidget.h"
#include "uiutilandroid/PopupWindowWidget.h"
#include "util/MyTestSupport.h"

namespace {

class QuickPopupTest : public UiTest {
protected:
    void TearDown() override
    {
        // A test sets this callback with a reference to its own local counter, so it must not stay
        // set after the test has ended.
        MyTestSupport::get().dismissHoverPopup = nullptr;
        UiTest::TearDown();
    }

    // Builds a strip that is not yet shown. A given click counter must outlive the strip, because
    // the listeners keep its address; null means that clicks are not counted.
    static std::unique_ptr<MyQuickPopupWindow> strip(int actions, int* clicks = nullptr)
    {
        auto popup = std::make_unique<MyQuickPopupWindow>();
        for (int i = 0; i < actions; ++i) {
            auto item = std::make_shared<MyQuickActionItemView>();
            item->tooltipText = QStringLiteral("Action %1").arg(i);
            MyQuickPopupWindow* raw = popup.get();
            // The popup holds the item that holds this listener, so a raw pointer is enough: the
            // listener is used while the popup lives.
            item->onClickListener = [raw, clicks] {
                raw->dismiss();
                if (clicks)
                    ++*clicks;
            };
            popup->actionItemList.add(item);
        }
        return popup;
    }

    void show(MyQuickPopupWindow& popup, int x, int y)
    {
        popup.showAtLocation(&window, x, y, popup.getMeasuredWidth(), popup.getMeasuredHeight());
    }
};

} // namespace

TEST_F(QuickPopupTest, MeasuredSizeIsTheSumOfTheActionsAcrossAndTheTallestDown)
{
    struct Case {
        int actions;
        int width;
        int height;
    };
    // Each action measures 54 by 54, so eight give 8 * 54 = 432 across while the height stays 54.
    // Without actions both sizes are 0.
    const Case cases[] = {{8, 432, 54}, {5, 270, 54}, {1, 54, 54}, {0, 0, 0}};
    for (const Case& c : cases) {
        auto popup = strip(c.actions);
        EXPECT_EQ(popup->getMeasuredWidth(), c.width) << c.actions;
        EXPECT_EQ(popup->getMeasuredHeight(), c.height) << c.actions;
    }
}

TEST_F(QuickPopupTest, ShownStripIsActiveAtOnceAndAppearsAtItsPointAfterTheFrame)
{
    auto popup = strip(3);
    EXPECT_FALSE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
    show(*popup, 40, 120);
    // The record is set by the show call itself, before any flush, so code that runs in the same
    // event already sees the strip as active.
    EXPECT_TRUE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
    EXPECT_EQ(MyQuickPopupWindow::lastMyQuickPopupWindow(), popup.get());
    flush();
    ASSERT_NE(popup->overlayEntry, nullptr);
    EXPECT_TRUE(popup->overlayEntry->isVisible());
    // Three actions of 54 give the width of 162.
    EXPECT_EQ(popup->overlayEntry->geometry(), QRect(40, 120, 162, 54));
    EXPECT_EQ(popup->overlayEntry->findChildren<ImageButtonWidget*>().size(), 3);

    // A press beside the strip leaves it to the text's click handling.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(500, 500));
    flush();
    EXPECT_TRUE(popup->isShowing());
    MyBiblePanelServices& bible = MyBiblePanelServices::get();
    EXPECT_TRUE(bible.isQuickPopupActive());
    // The service closes the strip through the shared record, without being handed the popup.
    bible.closeQuickPopup();
    EXPECT_FALSE(popup->isShowing());
    EXPECT_FALSE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
}

TEST_F(QuickPopupTest, AnActionClosesTheStripAndRunsItsWork)
{
    int clicks = 0;
    auto popup = strip(2, &clicks);
    show(*popup, 10, 10);
    flush();
    // The button widgets are looked up in the overlay after the flush, and the second one is
    // clicked with a real mouse event.
    auto buttons = popup->overlayEntry->findChildren<ImageButtonWidget*>();
    ASSERT_EQ(buttons.size(), 2);
    QTest::mouseClick(buttons.at(1), Qt::LeftButton, {}, buttons.at(1)->rect().center());
    flush();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(popup->isShowing());
    EXPECT_EQ(MyQuickPopupWindow::lastMyQuickPopupWindow(), nullptr);
}

TEST_F(QuickPopupTest, DismissingAnOlderStripForgetsTheNewerOne)
{
    auto older = strip(2);
    auto newer = strip(2);
    show(*older, 0, 0);
    show(*newer, 0, 60);
    EXPECT_EQ(MyQuickPopupWindow::lastMyQuickPopupWindow(), newer.get());
    // Dismissing a strip clears the shared record even when it names another strip. The newer one
    // stays on screen untracked, so it has to be dismissed directly at the end.
    older->dismiss();
    EXPECT_TRUE(newer->isShowing());
    EXPECT_FALSE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
    MyQuickPopupWindow::closeLastMyQuickPopupWindow(); // nothing tracked: nothing happens
    EXPECT_TRUE(newer->isShowing());
    newer->dismiss();
}

TEST_F(QuickPopupTest, ToggleSequenceOpenCloseOpen)
{
    // The verse-number command: a tap closes an open strip, the next one opens a new one.
    std::unique_ptr<MyQuickPopupWindow> current;
    int opened = 0;
    const auto tapVerseNumber = [&] {
        if (MyQuickPopupWindow::isLastMyQuickPopupWindowActive()) {
            MyQuickPopupWindow::closeLastMyQuickPopupWindow();
            return;
        }
        // Assigning a new strip destroys the previous one, which the tap before has already
        // closed.
        current = strip(8);
        show(*current, 0, 0);
        ++opened;
    };
    tapVerseNumber();
    EXPECT_TRUE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
    tapVerseNumber();
    EXPECT_FALSE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
    tapVerseNumber();
    EXPECT_TRUE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
    // Three taps open, close and open, which makes two openings.
    EXPECT_EQ(opened, 2);
    current->dismiss();
}

TEST_F(QuickPopupTest, ShowingTheStripClosesTheHoverPopup)
{
    int hoverDismissed = 0;
    MyTestSupport::get().dismissHoverPopup = [&] { ++hoverDismissed; };
    auto popup = strip(1);
    show(*popup, 0, 0);
    EXPECT_EQ(hoverDismissed, 1);
    popup->dismiss();
}

TEST_F(QuickPopupTest, ADestroyedStripIsNoLongerTracked)
{
    auto popup = strip(1);
    show(*popup, 0, 0);
    // The strip is destroyed without a dismiss. The record is a plain pointer, so it would dangle
    // if destruction did not clear it.
    popup.reset();
    EXPECT_EQ(MyQuickPopupWindow::lastMyQuickPopupWindow(), nullptr);
    EXPECT_FALSE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
}
