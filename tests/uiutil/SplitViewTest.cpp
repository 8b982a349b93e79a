/*
 * Checks how a split view shares its space among its children and how dragging a divider moves
 * weight between neighbours. The controller holds the weights, the view turns them into geometry
 * and changes them during a drag, and a callback reports each change. Some tests call the drag and
 * hover methods directly for exact numbers, others send mouse events to the divider widget. A drag
 * runs through dragDown, dragUpdate and dragEnd in that order.
 */
#include "uiutil/SplitView.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds a shown and laid-out split view and records each weight report. The callback captures
// this, so a fixture must not be moved after construction.
struct SplitFixture {
    explicit SplitFixture(int children, std::vector<std::optional<double>> weights = {},
                          SplitViewMode mode = SplitViewMode::Horizontal, QSize size = QSize(1000, 400))
        : controller(std::move(weights))
    {
        QList<QWidget*> widgets;
        for (int i = 0; i < children; ++i)
            widgets << new QWidget;
        SplitView::Settings s;
        s.viewMode = mode;
        s.onWeightChanged = [this](const std::vector<double>& w) { reported.push_back(w); };
        view = std::make_unique<SplitView>(widgets, &controller, s);
        view->resize(size);
        view->show();
        // Lets the pending show and layout events run, so that tests can read geometry at once.
        QCoreApplication::processEvents();
    }
    // Declared before the view, which holds a pointer to it: members are destroyed in reverse
    // order, so the controller outlives the view.
    SplitViewController controller;
    std::unique_ptr<SplitView> view;
    std::vector<std::vector<double>> reported;
};

} // namespace

// The set weight 0.3 leaves 0.7. The unset entry and the third child, which the list does not
// reach, share it equally at 0.35 each.
TEST(SplitView, UnsetWeightsShareWhatTheSetOnesLeave)
{
    SplitViewController c({0.3, std::nullopt});
    c._init(3);
    const std::vector<double> w = c.weights();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_DOUBLE_EQ(w[0], 0.3);
    EXPECT_DOUBLE_EQ(w[1], 0.35);
    EXPECT_DOUBLE_EQ(w[2], 0.35);
    EXPECT_EQ(c.limits().size(), 3u);

    SplitViewController longer({0.2, 0.3, 0.5});
    longer._init(2);
    EXPECT_EQ(longer.weights().size(), 3u) << "longer lists are not shortened";
}

// The 8 px divider is taken off before the weights apply: 1000 - 8 = 992, half of which is 496, so
// the second child starts at 496 + 8 = 504. Vertically 808 - 8 = 800 splits into 200 and 600.
TEST(SplitView, ChildrenAndDividersAreLaidOutByWeight)
{
    SplitFixture f(2, {0.5, 0.5});
    const auto children = f.view->splitChildren();
    EXPECT_EQ(children[0]->geometry(), QRect(0, 0, 496, 400));
    EXPECT_EQ(f.view->dividers()[0]->geometry(), QRect(496, 0, 8, 400));
    EXPECT_EQ(children[1]->geometry(), QRect(504, 0, 496, 400));
    EXPECT_EQ(f.view->dividers()[0]->cursor().shape(), Qt::SplitHCursor);

    SplitFixture v(2, {0.25, 0.75}, SplitViewMode::Vertical, QSize(300, 808));
    EXPECT_EQ(v.view->splitChildren()[0]->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(v.view->dividers()[0]->geometry(), QRect(0, 200, 300, 8));
    EXPECT_EQ(v.view->splitChildren()[1]->geometry(), QRect(0, 208, 300, 600));
    EXPECT_EQ(v.view->dividers()[0]->cursor().shape(), Qt::SplitVCursor);
    EXPECT_EQ(toString(SplitViewMode::Vertical), QStringLiteral("SplitViewMode.Vertical"));
}

// The distance is divided by the available width: 99.2 / 992 = 0.1 turns 0.5 into 0.6. A distance
// of 5000 stops at 0.99, which leaves the neighbour its 0.01.
TEST(SplitView, DraggingMovesTheBoundaryWithinLimits)
{
    struct Case {
        double distance;
        double left;
    };
    // 992 px available; each neighbour keeps at least 0.01.
    const Case cases[] = {{99.2, 0.6}, {-99.2, 0.4}, {5000, 0.99}, {-5000, 0.01}};
    for (const Case& c : cases) {
        SplitFixture f(2, {0.5, 0.5});
        f.view->dragDown(0, QPointF(500, 100));
        EXPECT_TRUE(f.view->isDragging());
        f.view->dragUpdate(0, QPointF(500 + c.distance, 100));
        const std::vector<double> w = f.controller.weights();
        EXPECT_NEAR(w[0], c.left, 1e-9) << c.distance;
        EXPECT_NEAR(w[0] + w[1], 1.0, 1e-12) << "the sum never changes";
        // One update gives exactly one report, and pressing the button gives none.
        ASSERT_EQ(f.reported.size(), 1u);
        EXPECT_EQ(f.reported.back(), w);
        f.view->dragEnd(0);
        EXPECT_FALSE(f.view->isDragging());
        EXPECT_EQ(f.view->activeIndex(), -1);
    }
}

// An update at the press position must not trigger the callback or disturb the weights, which are
// compared exactly.
TEST(SplitView, ADragOfZeroNotifiesNobody)
{
    SplitFixture f(3, {0.2, 0.3, 0.5});
    f.view->dragDown(1, QPointF(300, 10));
    f.view->dragUpdate(1, QPointF(300, 10));
    EXPECT_TRUE(f.reported.empty());
    EXPECT_EQ(f.controller.weights(), (std::vector<double>{0.2, 0.3, 0.5}));
}

TEST(SplitView, HoverAndDragPaintTheActiveGrip)
{
    SplitFixture f(2, {0.5, 0.5});
    const QColor idle = f.view->settings().gripColor;
    const QColor active = f.view->settings().activeGripColor;
    f.view->dividerEntered(0);
    EXPECT_EQ(f.view->activeIndex(), 0);
    EXPECT_EQ(f.view->currentDividerColor(), active);
    f.view->dividerLeft(0);
    EXPECT_EQ(f.view->activeIndex(), -1);
    EXPECT_EQ(f.view->currentDividerColor(), idle);

    f.view->dragDown(0, QPointF(500, 10));
    f.view->dividerLeft(0);
    EXPECT_EQ(f.view->activeIndex(), 0) << "leaving during a drag keeps the divider active";
    f.view->dragEnd(0);
    // The leave call came during the drag, so it is the end of the drag that has to clear the
    // active state.
    EXPECT_EQ(f.view->currentDividerColor(), idle);
}

TEST(SplitView, ARealMouseDragMovesTheDivider)
{
    SplitFixture f(2, {0.5, 0.5});
    QWidget* divider = f.view->dividers()[0];
    QTest::mousePress(divider, Qt::LeftButton, {}, QPoint(4, 200));
    // Built by hand to carry a fractional position together with the held left button. The move of
    // 99.2 px is a tenth of the 992 available.
    QMouseEvent move(QEvent::MouseMove, QPointF(4 + 99.2, 200), divider->mapToGlobal(QPointF(4 + 99.2, 200)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(divider, &move);
    QTest::mouseRelease(divider, Qt::LeftButton, {}, QPoint(103, 200));
    // The release position is in whole pixels; the tolerance of 0.002 allows for about 2 px of
    // 992.
    EXPECT_NEAR(f.controller.weights()[0], 0.6, 0.002);
    EXPECT_EQ(f.view->splitChildren()[1]->x(), f.view->dividers()[0]->x() + 8);
}

// The grip is 60 long and centred: 400 / 2 = 200 gives 170 to 230, and half of the thickness 8
// gives 4. The stroke is 0.4 of the thickness when active (3.2) and 0.2 when idle (1.6).
TEST(SplitIndicator, GripLineSitsInTheMiddle)
{
    EXPECT_EQ(SplitIndicator::gripLine(SplitViewMode::Horizontal, QSizeF(8, 400)), QLineF(4, 170, 4, 230));
    EXPECT_EQ(SplitIndicator::gripLine(SplitViewMode::Vertical, QSizeF(400, 8)), QLineF(170, 4, 230, 4));
    EXPECT_DOUBLE_EQ(SplitIndicator::strokeWidth(SplitViewMode::Horizontal, true, QSizeF(8, 400)), 3.2);
    EXPECT_DOUBLE_EQ(SplitIndicator::strokeWidth(SplitViewMode::Horizontal, false, QSizeF(8, 400)), 1.6);
}

// A pane keeps what its layout needs (its icon strip) however far the divider is dragged; where the
// two needs do not fit side by side, each keeps only its 0.01.
TEST(SplitView, ADragStopsAtWhatAPaneNeeds)
{
    struct Case {
        int width; // of the split view
        int needs; // each child's minimum width
        int drag; // how far the divider goes
        double left; // the left weight it stops at
    };
    // With 992 px available, a need of 120 px is a weight of about 0.121, so the left pane stops
    // near 0.879 or 0.121. At width 200 only 192 px are available for needs of 240, so the 0.01
    // limit applies instead.
    const Case cases[] = {
        {1000, 120, 5000, 1.0 - 120.0 / 992},
        {1000, 120, -5000, 120.0 / 992},
        {1000, 0, 5000, 0.99},
        {200, 120, -5000, 0.01},
    };
    for (const Case& c : cases) {
        SplitFixture f(2, {0.5, 0.5}, SplitViewMode::Horizontal, QSize(c.width, 400));
        // The minimum widths are set after the view was laid out, so the drag has to take them
        // into account when it happens.
        for (QWidget* child : f.view->splitChildren())
            child->setMinimumWidth(c.needs);
        QWidget* divider = f.view->dividers()[0];
        QTest::mousePress(divider, Qt::LeftButton, {}, QPoint(4, 200));
        QMouseEvent move(QEvent::MouseMove, QPointF(4 + c.drag, 200), divider->mapToGlobal(QPointF(4 + c.drag, 200)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(divider, &move);
        QTest::mouseRelease(divider, Qt::LeftButton, {}, QPoint(4 + c.drag, 200));
        EXPECT_NEAR(f.controller.weights()[0], c.left, 1e-9) << c.width << " " << c.needs << " " << c.drag;
        // The narrow case is left out because its panes cannot keep their needs. The slack of 1 px
        // covers rounding of weights to whole pixels.
        if (c.needs > 0 && c.width == 1000) {
            for (QWidget* child : f.view->splitChildren())
                EXPECT_GE(child->width(), c.needs - 1) << c.drag;
        }
    }
}
