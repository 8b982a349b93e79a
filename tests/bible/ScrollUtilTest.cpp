/*
 * Checks automatic scrolling: the speed table, the stored speed step, starting and stopping, the
 * end of the text, and the search for the verse in view. The fixture places a 5000-pixel column in
 * a window and binds a scroll utility to it under a host name, with counters for the start and
 * stop callbacks. A scroll loop moves one pixel, then sleeps on the test clock, so advancing the
 * clock decides exactly how many steps have run. A stopped loop still sleeps until its pause is
 * over, which several tests have to allow for.
 */
#include "uiutil/UiTestFixture.h"

#include "bible/MyScrollUtil.h"
#include "bible/MyScrollUtilInterface2.h"
#include "bible/ScrollThread.h"
#include "stackpanel/MyBiblePanelNull.h"
#include "uiutil/MyToolBarButton.h"

#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/PopupWindow.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/ViewLayout.h"
#include "uiutilandroid/ViewState.h"

#include <gtest/gtest.h>

// Automatic scrolling on virtual time: every pause is a step of the test's clock.

namespace {

// The fixed box height makes the content much taller than the window, so there is a distance to
// scroll.
std::shared_ptr<LinearLayout> tallColumn(int height)
{
    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(LinearLayout::VERTICAL);
    auto box = std::make_shared<View>();
    box->layout_width = View::MATCH_PARENT;
    box->layout_height = height;
    column->addView(box);
    return column;
}

// The Bible panel as the scroll utility sees it.
struct FakeBiblePanel : MyBiblePanelNull {
    // An unset callback means that the panel does nothing, or reports that the user is not
    // scrolling.
    std::function<void()> onBeforeClick;
    std::function<bool()> userScrolling;
    std::function<void()> onCheckScrollVisibleObject;
    void beforeClick() override
    {
        // Calling an empty std::function would throw, hence the check.
        if (onBeforeClick)
            onBeforeClick();
    }
    bool isUserScrolling() override { return userScrolling && userScrolling(); }
    void checkScrollVisibleObject() override
    {
        if (onCheckScrollVisibleObject)
            onCheckScrollVisibleObject();
    }
};

class ScrollUtilTest : public UiTest {
protected:
    // Prepares a laid-out scroll view first and then a utility for the host "DICT". The host name
    // is also the prefix of the setting keys, as in DICT_SCROLL_INDEX_PORTRAIT.
    void SetUp() override
    {
        UiTest::SetUp();
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
        MyBiblePanelInterface::setInstance(&bible);
        scroll->addView(tallColumn(5000));
        hostState->setRootView(scroll);
        auto* layout = new ViewLayout(ViewLayout::Mode::Fill, &window);
        layout->setWidgets({scroll->buildCustomWidget(hostState.get())});
        flush();
        callbacks = std::make_shared<MyScrollUtilInterface2>([this] { ++starts; }, [this] { ++stops; });
        util = std::make_unique<MyScrollUtil>();
        util->initLayout(QStringLiteral("DICT"), scroll, nullptr, callbacks);
    }
    void TearDown() override
    {
        // The utility goes first, while the panel instance is still set. The static panel instance
        // and the error presenter refer to members of this fixture, so both must be cleared before
        // it is destroyed.
        util.reset();
        MyBiblePanelInterface::setInstance(nullptr);
        MyUtil::setErrorPresenter(nullptr);
        UiTest::TearDown();
    }

    // The window shape selects which stored step is used and which default applies: step 10 (50
    // ms) in portrait and step 7 (80 ms) in landscape.
    void portrait() { resizeWindow(600, 900); }
    void landscape() { resizeWindow(1000, 700); }
    void resizeWindow(int w, int h)
    {
        window.resize(w, h);
        flush();
    }

    FakeBiblePanel bible;
    std::shared_ptr<ScrollViewA> scroll = std::make_shared<ScrollViewA>();
    std::shared_ptr<ViewState> hostState = std::make_shared<ViewState>();
    std::shared_ptr<MyScrollUtilInterface2> callbacks;
    std::unique_ptr<MyScrollUtil> util;
    QStringList errors;
    int starts = 0;
    int stops = 0;
};

} // namespace

TEST_F(ScrollUtilTest, SpeedStepsPauseAfterEachPixel)
{
    // The position in the table is the speed step and the value is the pause in milliseconds, so a
    // higher step scrolls faster: step 0 waits 250 ms and step 19 waits 10 ms.
    const std::array<int, 20> expected = {250, 212, 180, 150, 130, 110, 95, 80, 70, 60,
                                          50,  45,  38,  32,  27,  22,  18, 15, 12, 10};
    EXPECT_EQ(MyScrollUtil::scrollSleepMillisArray(), expected);

    struct Case {
        bool portrait;
        const char* stored; // nullptr: nothing stored
        int index;
    };
    const Case cases[] = {
        {true, nullptr, 10}, {false, nullptr, 7}, {true, "3", 3}, {false, "19", 19},
        // Out of range or no number: kept within the table.
        {true, "25", 19}, {true, "-3", 0}, {false, "abc", 0},
    };
    for (const Case& c : cases) {
        c.portrait ? portrait() : landscape();
        const QString key = c.portrait ? QStringLiteral("DICT_SCROLL_INDEX_PORTRAIT")
                                       : QStringLiteral("DICT_SCROLL_INDEX_LANDSCAPE");
        // Removes what an earlier case or orientation may have stored, so that a null entry really
        // tests the default.
        AppUtil::getSysDataDb()->deleteDbParameter(key);
        if (c.stored)
            setting(key, QString::fromLatin1(c.stored));
        scroll->scrollTo(0);
        flush();
        util->startScroll(hostState);
        ASSERT_TRUE(util->isScrolling()) << c.stored;
        EXPECT_EQ(util->getScrollIndex(), c.index) << (c.stored ? c.stored : "none");
        // The first step runs at the start, the next after one pause.
        EXPECT_EQ(scroll->getScrollY(), 1);
        const int pause = expected[std::size_t(c.index)];
        // Brackets the pause to the millisecond. For step 3 it is 150 ms: after 149 ms the
        // position is still 1, and one millisecond later it is 2.
        clock.advance(pause - 1);
        EXPECT_EQ(scroll->getScrollY(), 1) << c.index;
        clock.advance(1);
        EXPECT_EQ(scroll->getScrollY(), 2) << c.index;
        util->stopScroll();
        // 300 ms is longer than the longest pause of 250 ms, so the stopped loop wakes and ends
        // before the next case starts.
        clock.advance(300);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(ScrollUtilTest, FasterAndSlowerStopAtTheEndsOfTheTable)
{
    portrait();
    // Without a running scroll the buttons change nothing.
    util->operation_DISPLAY_SCROLL_PLUS();
    EXPECT_EQ(util->getScrollIndex(), 0);
    EXPECT_TRUE(setting(QStringLiteral("DICT_SCROLL_INDEX_PORTRAIT")).isNull());

    util->startScroll(hostState);
    ASSERT_EQ(util->getScrollIndex(), 10);
    // From the portrait default of 10, nine presses reach 19, the last step. A tenth press leaves
    // it there.
    for (int i = 0; i < 9; ++i)
        util->operation_DISPLAY_SCROLL_PLUS();
    EXPECT_EQ(util->getScrollIndex(), 19);
    EXPECT_EQ(setting(QStringLiteral("DICT_SCROLL_INDEX_PORTRAIT")), QStringLiteral("19"));
    util->operation_DISPLAY_SCROLL_PLUS();
    EXPECT_EQ(util->getScrollIndex(), 19);

    // The new speed acts from the next pause on: the running 50 ms pause
    // ends first, then a step every 10 ms.
    const int y = scroll->getScrollY();
    clock.advance(50);
    EXPECT_EQ(scroll->getScrollY(), y + 1);
    clock.advance(50);
    // One step from the old pause plus 50 / 10 = 5 steps at the new speed make six.
    EXPECT_EQ(scroll->getScrollY(), y + 6);

    // The running scroll does not pick up a changed setting here; the following start reads it.
    // From step 1, one press reaches 0 and the next changes nothing.
    setting(QStringLiteral("DICT_SCROLL_INDEX_PORTRAIT"), QStringLiteral("1"));
    util->stopScroll();
    clock.advance(300);
    util->startScroll(hostState);
    util->operation_DISPLAY_SCROLL_MINUS();
    EXPECT_EQ(util->getScrollIndex(), 0);
    util->operation_DISPLAY_SCROLL_MINUS();
    EXPECT_EQ(util->getScrollIndex(), 0);
    EXPECT_EQ(setting(QStringLiteral("DICT_SCROLL_INDEX_PORTRAIT")), QStringLiteral("0"));
    // The landscape step is another setting.
    EXPECT_TRUE(setting(QStringLiteral("DICT_SCROLL_INDEX_LANDSCAPE")).isNull());
}

TEST_F(ScrollUtilTest, AStoppedLoopDoesNotStopTheNextOne)
{
    landscape(); // 80 ms
    util->startScroll(hostState);
    // The first loop sleeps until 80 ms but is stopped at 30 ms, and the second one starts there
    // with its own pause until 110 ms. Both therefore sleep at the same time for a while.
    clock.advance(30);
    util->stopScroll();
    EXPECT_FALSE(util->isScrolling());
    util->startScroll(hostState);
    ASSERT_TRUE(util->isScrolling());
    const auto second = util->getScrollThread();
    // The old loop wakes within the new loop's life and ends quietly.
    clock.advance(80);
    // The clock now stands at 110 ms. The old loop woke at 80 ms and must not have stopped the
    // scroll or replaced the current thread.
    EXPECT_TRUE(util->isScrolling());
    EXPECT_EQ(util->getScrollThread(), second);
    const int y = scroll->getScrollY();
    clock.advance(800);
    // 800 ms at 80 ms per step are ten pixels. A surviving old loop would add more.
    EXPECT_EQ(scroll->getScrollY(), y + 10);
    EXPECT_EQ(starts, 2);
    // The one stop comes from the explicit call; the old loop must not report a second one when it
    // ends.
    EXPECT_EQ(stops, 1);
    // Only the running loop sleeps once the old one has ended.
    EXPECT_EQ(clock.sleepers(), 1);
}

TEST_F(ScrollUtilTest, StartShowsThePopupAndKeepsTheScreenOnUntilTheStop)
{
    util->startScroll(hostState);
    flush();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(services.keepScreenOn.on);
    ASSERT_TRUE(util->getScrollPopupWindow());
    EXPECT_TRUE(util->getScrollPopupWindow()->isShowing());
    ASSERT_TRUE(util->getScrollPlusButton() && util->getScrollMinusButton());
    // A visibility that was never set counts as visible.
    EXPECT_EQ(util->getScrollPlusButton()->visibility.value_or(View::VISIBLE), View::VISIBLE);
    EXPECT_EQ(util->getScrollPlusButton()->tooltipText, QStringLiteral("Increase scrolling speed"));
    EXPECT_EQ(util->getScrollMinusButton()->tooltipText, QStringLiteral("Decrease scrolling speed"));

    util->stopScroll();
    flush();
    EXPECT_EQ(stops, 1);
    // After a stop the popup is released, but the two buttons stay reachable and are hidden
    // instead.
    EXPECT_FALSE(util->getScrollPopupWindow());
    EXPECT_EQ(util->getScrollPlusButton()->visibility, View::GONE);
    EXPECT_EQ(util->getScrollMinusButton()->visibility, View::GONE);
    EXPECT_FALSE(services.keepScreenOn.on);
    // A second stop has nothing to stop.
    util->stopScroll();
    EXPECT_EQ(stops, 1);
}

TEST_F(ScrollUtilTest, TheEndOfTheTextStopsTheScroll)
{
    const int bottom = scroll->getScrollBottomPos();
    ASSERT_GT(bottom, 100);
    // Two pixels are left: the step at the start takes one and the next step reaches the bottom.
    // The 2000 ms below are far more than the loop needs to notice the end.
    scroll->scrollTo(bottom - 2);
    flush();
    util->startScroll(hostState);
    clock.advance(2000);
    EXPECT_FALSE(util->isScrolling());
    EXPECT_EQ(scroll->getScrollY(), bottom);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(util->getScrollPopupWindow());
    EXPECT_FALSE(services.keepScreenOn.on);
    // The loop has ended by itself, so nothing is left waiting on the clock.
    EXPECT_EQ(clock.sleepers(), 0);
}

TEST_F(ScrollUtilTest, StartStopInTheBibleHostStopsAtOnceAndTheDictionaryToggles)
{
    int beforeClicks = 0;
    // In the "BIBLE" host this step already stops the scroll. If the second call judged the state
    // only after it, it would find nothing running and start a new scroll.
    bible.onBeforeClick = [&] {
        ++beforeClicks;
        util->stopScroll(); // what the Bible sub-panel's before-click step does
    };
    util->initLayout(QStringLiteral("BIBLE"), scroll, nullptr, callbacks);
    util->operation_START_STOP_SCROLL(hostState);
    EXPECT_TRUE(util->isScrolling());
    util->operation_START_STOP_SCROLL(hostState);
    EXPECT_FALSE(util->isScrolling());
    // Gives any sleeping loop time to wake, which must not bring the scroll back.
    clock.advance(1000);
    EXPECT_FALSE(util->isScrolling());
    EXPECT_EQ(beforeClicks, 2);

    util->initLayout(QStringLiteral("DICT"), scroll, nullptr, callbacks);
    util->operation_START_STOP_SCROLL(hostState);
    EXPECT_TRUE(util->isScrolling());
    util->operation_START_STOP_SCROLL(hostState);
    EXPECT_FALSE(util->isScrolling());
    // The count is still 2, so the dictionary host toggles without the panel's before-click step.
    EXPECT_EQ(beforeClicks, 2);
}

TEST_F(ScrollUtilTest, DraggingPausesTheMoveAndTheVerseIsTrackedTwiceASecondAtMost)
{
    portrait(); // 50 ms
    bool dragging = true;
    int checks = 0;
    // The lambda reads the local flag by reference, so changing the flag later ends the drag for
    // the running loop.
    bible.userScrolling = [&] { return dragging; };
    bible.onCheckScrollVisibleObject = [&] { ++checks; };
    util->initLayout(QStringLiteral("BIBLE"), scroll, nullptr, callbacks);
    util->startScroll(hostState);
    clock.advance(2000);
    // The loop keeps waking every 50 ms during the drag but moves nothing.
    EXPECT_EQ(scroll->getScrollY(), 0);
    // At 0, 550, 1100 and 1650 ms: a check needs more than 500 ms since the last.
    EXPECT_EQ(checks, 4);
    // The rhythm went on during the drag, so the wakes at 2050 and 2100 ms bring exactly two
    // pixels.
    dragging = false;
    clock.advance(100);
    EXPECT_EQ(scroll->getScrollY(), 2);

    // The dictionary host moves and tracks no verse.
    util->stopScroll();
    util->initLayout(QStringLiteral("DICT"), scroll, nullptr, callbacks);
    // Reset after the Bible host's scroll has stopped, so that a check counted from here on would
    // come from the dictionary host.
    checks = 0;
    util->startScroll(hostState);
    clock.advance(1000);
    EXPECT_EQ(checks, 0);
}

TEST_F(ScrollUtilTest, ALoopOutlivesItsUtility)
{
    util->startScroll(hostState);
    // The utility is destroyed while its loop sleeps. The loop must wake, end without using the
    // destroyed object and report no error; 1000 ms covers even the longest pause.
    util.reset();
    clock.advance(1000);
    EXPECT_EQ(clock.sleepers(), 0);
    EXPECT_TRUE(errors.isEmpty());
}

// The result counts the views through all rows from left to right: the single verse is 0, the
// parallel row holds 1 and 2, and the last verse is 3.
TEST(ScrollVerseTracking, TheFirstViewInReadingOrderThatMeetsTheProbe)
{
    using P = MyScrollUtil::Probe;
    // A single verse, then a parallel row of two columns, then another single verse.
    const std::vector<std::vector<P>> rows = {
        {P{0, 0, 400, 100}},
        {P{0, 100, 200, 250}, P{200, 100, 400, 300}},
        {P{0, 300, 400, 400}},
    };
    struct Case {
        const char* what;
        P probe;
        int index;
    };
    // Overlap must be real, not just a shared edge. A visible area from 99 still holds one pixel
    // of the first verse, which ends at 100, while one from 100 begins with view 1. At 270 the
    // left column has already ended at 250, so the right one, which reaches 300, is found. -1
    // means that nothing meets the probe.
    const Case cases[] = {
        {"top of the text", MyScrollUtil::visibleProbe(0, 400, 300), 0},
        {"first verse partly visible", MyScrollUtil::visibleProbe(99, 400, 300), 0},
        {"edges only touch", MyScrollUtil::visibleProbe(100, 400, 300), 1},
        {"only the taller right view reaches the line", MyScrollUtil::touchProbe(270, 400), 2},
        {"a touch in a row takes its left view", MyScrollUtil::touchProbe(120, 400), 1},
        {"last verse", MyScrollUtil::touchProbe(350, 400), 3},
        {"below the text", MyScrollUtil::touchProbe(450, 400), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyScrollUtil::findFirstOverlapping(rows, c.probe), c.index) << c.what;
    // Without any rows the search also gives -1.
    EXPECT_EQ(MyScrollUtil::findFirstOverlapping({}, MyScrollUtil::touchProbe(0, 400)), -1);
}
