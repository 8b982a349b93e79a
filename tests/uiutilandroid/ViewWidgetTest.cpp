/*
 * Drives real widgets built from views with simulated mouse input and checks callbacks, refreshes
 * and geometry. With a TestScreen the view tree belongs to a screen state: a tap runs its callback
 * at once, but the refresh it asks for is only posted, so settle() has to run before the refresh
 * count or the new look is checked. Tests that need no state build a single widget with a null one
 * and size it by hand. Two tests put a Captured in place first to collect error dialogs and
 * console lines.
 */
#include "ViewTestSupport.h"

#include "support/VirtualClock.h"

#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/SpaceWidget.h"
#include "uiutilandroid/FrameLayoutWidget.h"
#include "uiutilandroid/InnerView.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewLayout.h"
#include "util/MyException.h"

#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {
// Gives the view a fixed size, so the click positions used in the tests are known to lie inside
// its box.
std::shared_ptr<LinearLayout> tappable(int w, int h)
{
    auto v = std::make_shared<LinearLayout>();
    v->layout_width = w;
    v->layout_height = h;
    v->id = QStringLiteral("tappable");
    return v;
}
} // namespace

TEST(ViewWidget, TapRunsInsideARefreshOfTheOwningState)
{
    auto root = std::make_shared<LinearLayout>();
    auto target = tappable(100, 40);
    root->addView(target);
    TestScreen screen(root);
    int taps = 0;
    target->setOnClickListener([&] {
        ++taps;
        target->backgroundColor = QColor(Qt::red); // a direct assignment: shows at the refresh
    });
    // Counts are compared with a starting value because setting up the screen may already have
    // refreshed.
    const int before = screen.refreshCount();
    QTest::mouseClick(target->widget(), Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(taps, 1);
    // The callback has run, yet the refresh is still waiting in the event queue. Settling first
    // would hide that state.
    EXPECT_TRUE(screen.isRefreshPending());
    TestScreen::settle();
    EXPECT_EQ(screen.refreshCount(), before + 1);
    EXPECT_FALSE(screen.isRefreshPending());

    // Disabled: the surface stays but a tap does nothing.
    target->enabled = false;
    // The flag is a plain field and assigning it notifies nobody, so the widget takes it up only
    // through a rebuild.
    screen.rebuild();
    QTest::mouseClick(target->widget(), Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(taps, 1);
    ASSERT_TRUE(target->widget()->getBackgroundColor());
    EXPECT_EQ(target->widget()->getBackgroundColor()->alpha(), 128); // 255 * 0.5, rounded
}

TEST(ViewWidget, ManyChangesCoalesceIntoOneRefresh)
{
    auto root = std::make_shared<TextView>();
    TestScreen screen(root);
    const int before = screen.refreshCount();
    for (int i = 0; i < 5; ++i)
        screen.setState([&] { root->text = QString::number(i); });
    // All five changes run before any event is processed, so they find the first refresh still
    // pending and share it.
    TestScreen::settle();
    EXPECT_EQ(screen.refreshCount(), before + 1);
}

TEST(ViewWidget, ACallbackErrorGoesToTheErrorDialogAndTheRefreshStillHappens)
{
    // Declared first, so it is in place before the callback can fail and is destroyed after the
    // screen.
    Captured captured;
    auto root = std::make_shared<LinearLayout>();
    auto target = tappable(100, 40);
    root->addView(target);
    TestScreen screen(root);
    // The exception has to be caught before it leaves the mouse handler, since Qt does not support
    // exceptions passing through its event delivery.
    target->setOnClickListener([] { throw MyException(QStringLiteral("tap failed")); });
    const int before = screen.refreshCount();
    QTest::mouseClick(target->widget(), Qt::LeftButton, {}, QPoint(10, 10));
    TestScreen::settle();
    // The assertion protects front(), which must not be called on an empty list.
    ASSERT_EQ(captured.errors.size(), 1);
    EXPECT_TRUE(captured.errors.front().contains(QStringLiteral("tap failed")));
    EXPECT_EQ(screen.refreshCount(), before + 1);

    // Without a state the callback runs at once, guarded the same way.
    LinearLayout alone;
    alone.layout_width = 50;
    alone.layout_height = 20;
    alone.setOnClickListener([] { throw MyException(QStringLiteral("alone")); });
    auto* w = alone.buildCustomWidget(nullptr);
    // Nothing is posted without a state, so the error is there without settling: one from the tap
    // above plus this one makes 2.
    w->state_setState(alone.onClickListener);
    EXPECT_EQ(captured.errors.size(), 2);
}

TEST(ViewWidget, LongPressOnlyRunsTheLongCallback)
{
    auto root = std::make_shared<LinearLayout>();
    auto target = tappable(100, 40);
    root->addView(target);
    TestScreen screen(root);
    int longTaps = 0;
    target->setOnLongClickListener([&] { ++longTaps; });
    ViewWidget* w = target->widget();
    // A short tap does nothing.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(longTaps, 0);
    // Created before the press, so that the hold is timed by the steps below and not by real
    // waiting.
    VirtualClock clock;
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
    clock.advance(499);
    EXPECT_EQ(longTaps, 0) << "not held long enough yet";
    // This step completes 499 + 1 = 500, the point where the long press fires. The release that
    // follows must not run the callback a second time.
    clock.advance(1);
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(longTaps, 1);
}

TEST(ViewWidget, MarginsPaddingAndBorderInsetTheContent)
{
    auto root = std::make_shared<LinearLayout>();
    root->layout_width = 200;
    root->layout_height = 100;
    root->setLayoutMargin(3, 4, 5, 6);
    root->padding = 4;
    root->paddingLeft = 10;
    root->borderWidth = 1;
    auto* w = root->buildCustomWidget(nullptr);
    // No parent layout sizes this widget, so it is given its own hint before the geometry is
    // checked.
    w->resize(w->sizeHint());
    w->show();
    TestScreen::settle();
    // Margins lie outside the view's own size: 200 + 3 + 5 = 208 and 100 + 4 + 6 = 110.
    EXPECT_EQ(w->size(), QSize(208, 110));
    EXPECT_EQ(w->boxRect(), QRect(3, 4, 200, 100));
    // The border of 1 and the padding come off inside the box. The left padding is max(4, 10) = 10
    // and the other sides are 4, so the content starts at (14, 9) and measures 184 by 90.
    EXPECT_EQ(w->contentRect(), QRect(3 + 1 + 10, 4 + 1 + 4, 200 - 2 - 14, 100 - 2 - 8));
    // A tap in the margin is not the view's.
    int taps = 0;
    root->setOnClickListener([&] { ++taps; });
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(taps, 0);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(taps, 1);
}

// At the top-right corner, shifted left, and clear of the 2-pixel focus
// frame along the box's edge, which would cover it.
TEST(ViewWidget, BadgeSitsAtTheTopRightShiftedLeft)
{
    auto root = std::make_shared<LinearLayout>();
    root->layout_width = 120;
    root->layout_height = 40;
    root->badgeText = QStringLiteral("3");
    root->badgeColor = QColor(Qt::red);
    root->badgeTextColor = QColor(Qt::white);
    auto* w = root->buildCustomWidget(nullptr);
    w->resize(120, 40);
    auto* badge = w->findChild<QLabel*>(QStringLiteral("badge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), "3");
    EXPECT_EQ(badge->font().pixelSize(), 10);
    EXPECT_TRUE(badge->font().bold());
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the edge, which
    // lies at 107.
    EXPECT_EQ(badge->geometry().right() + 1, 120 - 3 - 10);
    EXPECT_EQ(badge->geometry().top(), 3);
    root->badgeText = QString();
    // The second build reuses the widget and hides the label instead of deleting it, so the
    // pointer found earlier stays valid.
    root->buildCustomWidget(nullptr);
    EXPECT_TRUE(badge->isHidden());
}

TEST(ViewWidget, BadGravityTextsAreReportedOnTheConsole)
{
    // Needed before the widget is made, because the notices are written while its constructor
    // runs.
    Captured captured;
    ViewWidgetParams p;
    p.id = QStringLiteral("w1");
    p.gravity = QStringLiteral("middle");
    p.layout_gravity = QStringLiteral("nowhere");
    ViewWidget w(nullptr, nullptr, p);
    // The bar in the expected notice shows that the text is completed first and checked
    // afterwards.
    EXPECT_EQ(captured.noticesWith(QStringLiteral("w1 gravity error: middle|")), 1);
    EXPECT_EQ(captured.noticesWith(QStringLiteral("w1 layout_gravity error: nowhere|")), 1);
}

TEST(ViewWidget, SmallControls)
{
    SpaceWidget space(nullptr);
    EXPECT_EQ(space.getWidthConstraint(), -1);
    EXPECT_EQ(space.sizeHint().height(), 20);

    // A frame places a child by its layout gravity and needs its parent's extent.
    ViewWidgetParams p = ViewWidgetParams::sized(30, 10);
    p.layout_gravity = QStringLiteral("right|bottom");
    auto* child = new ViewWidget(nullptr, nullptr, p);
    FrameLayoutWidget frame({child}, nullptr);
    EXPECT_TRUE(child->parentIsStack);
    frame.resize(100, 60);
    frame.show();
    TestScreen::settle();
    // The child keeps its size and touches the far edges: 100 - 30 = 70 and 60 - 10 = 50.
    EXPECT_EQ(child->geometry(), QRect(70, 50, 30, 10));

    // An inner view shows a ready widget but not its own fields.
    auto ready = new QLabel(QStringLiteral("ready"));
    InnerView inner;
    inner.readyControl = ready;
    inner.backgroundColor = QColor(Qt::red);
    auto* w = inner.buildCustomWidget(nullptr);
    EXPECT_EQ(ready->parentWidget(), w);
    // The widget has no view behind it, so the red set on the inner view has no way to reach it.
    EXPECT_EQ(w->view(), nullptr);
    EXPECT_FALSE(w->getBackgroundColor());
}

TEST(ViewWidget, ViewOwnsItsWidgetAndRebuildsReuseIt)
{
    // Lives outside the block so that it can still be asked after the view is gone; a QPointer
    // turns null when its widget is deleted.
    QPointer<ViewWidget> w;
    {
        auto v = std::make_shared<TextView>();
        w = v->buildCustomWidget(nullptr);
        EXPECT_EQ(v->buildCustomWidget(nullptr), w.data());
        v->setText(QStringLiteral("x"));
        EXPECT_EQ(v->widget(), w.data());
    }
    // Runs deferred deletions too, so the check holds whether the widget is deleted at once or
    // through the event loop.
    TestScreen::settle();
    EXPECT_TRUE(w.isNull());
}

// Qt queues a show for a widget that joins a laid-out parent; a widget taken
// out again before that show runs must not come up as a window of its own.
TEST(ViewLayout, AWidgetTakenOutBeforeTheFrameStaysHiddenAndComesBackWhenReadded)
{
    QWidget host;
    host.resize(200, 100);
    auto* layout = new ViewLayout(ViewLayout::Mode::Fill, &host);
    // The host must be visible before the label is added, since only then does a show get queued
    // for the newcomer.
    host.show();
    QCoreApplication::processEvents();

    auto* plain = new QLabel(QStringLiteral("x"));
    layout->setWidgets({plain});
    // No events run between the two calls, so the label leaves while its show is still waiting.
    layout->setWidgets({});
    QCoreApplication::processEvents();
    EXPECT_EQ(plain->parentWidget(), nullptr);
    EXPECT_FALSE(plain->isVisible());

    layout->setWidgets({plain});
    QCoreApplication::processEvents();
    EXPECT_EQ(plain->parentWidget(), &host);
    EXPECT_TRUE(plain->isVisible());
    // Taking the label out leaves it without a parent, so the test owns it again and deletes it
    // itself.
    layout->setWidgets({});
    delete plain;
}
