/*
 * Builds scroll views and tables from plain boxes of known size, shows them in a screen 400 wide
 * and 300 high, and compares exact offsets and rectangles. Tests change the view objects, and the
 * widgets follow after settle() or rebuild(). A view keeps its widget when it leaves a layout: the
 * widget is hidden, and shows again once a layout takes the view back. Real time is waited for
 * just where an animation moves the content.
 */
#include "ViewTestSupport.h"

#include "support/VirtualClock.h"

#include "uiutilandroid/HorizontalScrollView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollController.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/ScrollViewWidget.h"
#include "uiutilandroid/TableLayout.h"
#include "uiutilandroid/TableLayoutWidget.h"
#include "uiutilandroid/TableRowA.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {
// An empty view with nothing but a size, so the expected places can be worked out by plain
// addition. Either measure may also be a View constant.
std::shared_ptr<View> box(std::optional<int> w, std::optional<int> h)
{
    auto v = std::make_shared<View>();
    v->layout_width = w;
    v->layout_height = h;
    return v;
}

// Gives content of a known height, rows times rowHeight, which fixes the scroll range.
std::shared_ptr<LinearLayout> tallColumn(int rows, int rowHeight)
{
    auto col = std::make_shared<LinearLayout>();
    col->setOrientation(LinearLayout::VERTICAL);
    for (int i = 0; i < rows; ++i)
        col->addView(box(View::MATCH_PARENT, rowHeight));
    return col;
}
} // namespace

TEST(ScrollViewA, PositionReadingsAndJumps)
{
    auto scroll = std::make_shared<ScrollViewA>();
    // Before a widget is built there is no position, and the readings give 0 instead of failing.
    EXPECT_FALSE(scroll->hasScrollPosition());
    EXPECT_EQ(scroll->getScrollY(), 0);
    EXPECT_EQ(scroll->getScrollBottomPos(), 0);
    scroll->addView(tallColumn(20, 50)); // 1000 high in a 300 window
    TestScreen screen(scroll);
    ASSERT_TRUE(scroll->hasScrollPosition());
    EXPECT_EQ(scroll->widget()->height(), 300); // a vertical scroll view fills its parent's height
    // The furthest offset is content less view: 1000 - 300.
    EXPECT_EQ(scroll->getScrollBottomPos(), 700);

    scroll->scrollTo(120);
    TestScreen::settle();
    EXPECT_EQ(scroll->getScrollY(), 120);
    // Without an argument scrollBy moves one pixel, and it does so at once: two calls lead from
    // 120 to 122 with no settle().
    scroll->scrollBy();
    scroll->scrollBy();
    EXPECT_EQ(scroll->getScrollY(), 122);
    // A jump past the end stops at the furthest offset, 700.
    scroll->scrollTo(5000);
    TestScreen::settle();
    EXPECT_EQ(scroll->getScrollY(), 700);

    // Content replaced inside a refresh: the jump waits for the widgets to
    // show the new content, so it is not cut to the old range.
    screen.setState([&] {
        // The old content allows at most 700, so an immediate jump to 850 would end there. The new
        // column is 1500 high and allows 1200.
        scroll->children = ViewList();
        scroll->children.add(tallColumn(30, 50));
        scroll->scrollTo(850);
    });
    TestScreen::settle();
    EXPECT_EQ(scroll->getScrollBottomPos(), 1200);
    EXPECT_EQ(scroll->getScrollY(), 850);
    screen.setState([&] {
        scroll->children = ViewList();
        // The reverse case: the offset is 850 and the new content is 500 high, so the old place no
        // longer exists.
        scroll->children.add(tallColumn(10, 50));
        scroll->scrollTo(0);
    });
    TestScreen::settle();
    EXPECT_EQ(scroll->getScrollY(), 0);
    // The offset survives a refresh (500 high content: at most 200).
    scroll->scrollTo(150);
    TestScreen::settle();
    screen.rebuild();
    EXPECT_EQ(scroll->getScrollY(), 150);
}

TEST(ScrollViewA, SmoothScrollAnimatesAfterAShortWait)
{
    auto scroll = std::make_shared<ScrollViewA>();
    scroll->addView(tallColumn(20, 50));
    TestScreen screen(scroll);
    // Made before smoothScrollTo, so that the wait before the animation runs on it.
    VirtualClock clock;
    scroll->smoothScrollTo(400);
    // One short of the wait of 50: nothing may have moved yet.
    clock.advance(49);
    TestScreen::settle();
    EXPECT_EQ(scroll->getScrollY(), 0);
    clock.advance(1);
    // The animation itself runs on the toolkit's animation clock.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->getScrollY() == 400; }, 5000)) << scroll->getScrollY();
}

TEST(ScrollViewA, HorizontalKeepsItsHeightAndTurnsTheWheel)
{
    auto strip = std::make_shared<HorizontalScrollView>();
    auto row = std::make_shared<LinearLayout>();
    row->setOrientation(LinearLayout::HORIZONTAL);
    for (int i = 0; i < 20; ++i)
        row->addView(box(60, 40));
    strip->addView(row);
    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(LinearLayout::VERTICAL);
    column->addView(strip);
    TestScreen screen(column);
    EXPECT_EQ(strip->widget()->getHeightConstraint(), -2);
    // A horizontal scroll view is as high as its content, 40, where a vertical one would fill the
    // 300.
    EXPECT_EQ(strip->widget()->height(), 40);
    // The readings follow the direction of scrolling, so here they are widths: 20 boxes of 60 less
    // the view's 400.
    EXPECT_EQ(strip->getScrollBottomPos(), 1200 - 400);

    auto* area = static_cast<ScrollViewWidget*>(strip->widget())->scrollArea();
    // One notch of an ordinary wheel turned down, with no sideways part. The strip must turn it
    // into a move to the right.
    QWheelEvent wheel(QPointF(10, 10), area->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area->viewport(), &wheel);
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip->getScrollY() == 60; }, 5000)) << strip->getScrollY();
}

TEST(ScrollViewA, SeveralChildrenMakeAList)
{
    auto scroll = std::make_shared<ScrollViewA>();
    scroll->addView(box(View::MATCH_PARENT, 100));
    scroll->addView(box(View::MATCH_PARENT, 250));
    TestScreen screen(scroll);
    // Two children are stacked as if in a column: 100 + 250 = 350, which is 50 more than the view.
    EXPECT_EQ(scroll->getScrollBottomPos(), 50);
    EXPECT_EQ(screen.rectOf(*scroll->children.get(1)).top(), 100);
}

TEST(TableLayout, ShortRowsArePaddedAndColumnsShareOrFit)
{
    auto table = std::make_shared<TableLayout>();
    auto row = [](std::initializer_list<int> widths) {
        ViewList cells;
        for (int w : widths)
            cells.add(box(w, 20));
        return std::make_shared<TableRowA>(cells);
    };
    // The three rows have 3, 5 and 1 cells, so the longest sets the number of columns.
    table->rows.add(row({30, 50, 10}));
    table->rows.add(row({60, 20, 10, 10, 10}));
    table->rows.add(row({10}));
    table->rows.get(0)->backgroundColor = QColor(Qt::yellow);
    TestScreen screen(table);
    auto* w = static_cast<TableLayoutWidget*>(table->widget());
    EXPECT_EQ(w->cellCount(), 5);
    // Column 0 is as wide as its widest cell, 60, so the next begins there. The cell keeps its own
    // width of 20 although its column is 50 wide.
    EXPECT_EQ(screen.rectOf(*table->rows.get(1)->getChildAt(1)), QRect(60, 20, 20, 20));
    EXPECT_EQ(w->rowRects().size(), 3);
    // Row 0 has three cells, yet its rectangle spans all five columns, 140 in total.
    EXPECT_EQ(w->rowRects()[0].width(), 60 + 50 + 10 + 10 + 10);
    // Padding happens in the widget; the row object gains no cells, so asking for a second one
    // throws.
    EXPECT_THROW(table->rows.get(2)->getChildAt(1), std::out_of_range);

    table->setStretchAllColumns();
    TestScreen::settle();
    // Five columns share 400, 80 each. The cell moves to the new column start and still keeps its
    // width.
    EXPECT_EQ(screen.rectOf(*table->rows.get(1)->getChildAt(1)), QRect(80, 20, 20, 20));

    table->removeAllViews();
    screen.rebuild();
    EXPECT_TRUE(w->rows().isEmpty());
}

TEST(TableLayout, LinearFormRowsAnswerTapsAnywhere)
{
    auto table = std::make_shared<TableLayout>();
    table->tablelayoutInLayout = true;
    int taps = 0;
    for (int r = 0; r < 2; ++r) {
        ViewList cells;
        cells.add(box(10, 20));
        cells.add(box(10, 20));
        auto row = std::make_shared<TableRowA>(cells);
        row->onClickListener = [&taps] { ++taps; };
        row->pressedColor = QColor(Qt::green);
        table->rows.add(row);
    }
    TestScreen screen(table);
    View& cell = *table->rows.get(0)->getChildAt(1);
    // In this form the table overwrites the width of 10 on the view itself, and two cells share
    // the 400.
    EXPECT_EQ(cell.layout_width, View::MATCH_PARENT);
    EXPECT_EQ(screen.rectOf(cell), QRect(200, 0, 200, 20));
    QWidget* rowWidget = cell.widget()->parentWidget();
    // The click is sent to the row's own widget and not to a cell, far right of where cells 10
    // wide would have ended.
    QTest::mouseClick(rowWidget, Qt::LeftButton, {}, QPoint(390, 10));
    EXPECT_EQ(taps, 1);
    screen.rebuild();
    // The rebuild has to keep the row's widget, not make another in its place.
    EXPECT_EQ(cell.widget()->parentWidget(), rowWidget);
}

// The table keeps its measurements between the layout passes of one change:
// a cell changed afterwards must still get its new place.
TEST(TableLayout, ACellChangedAfterALayoutGetsItsNewSize)
{
    auto table = std::make_shared<TableLayout>();
    auto row = [](int a, int b) {
        ViewList cells;
        cells.add(box(a, 20));
        cells.add(box(b, 20));
        return std::make_shared<TableRowA>(cells);
    };
    table->rows.add(row(30, 50));
    table->rows.add(row(40, 10));
    TestScreen screen(table);
    View& wide = *table->rows.get(0)->getChildAt(0);
    // This cell sits diagonally below the one that changes, so its x shows the width of column 0
    // and its y the height of row 0.
    View& below = *table->rows.get(1)->getChildAt(1);
    EXPECT_EQ(screen.rectOf(below), QRect(40, 20, 10, 20));

    struct Case {
        const char* what;
        int width;
        int height;
        QRect below;
    };
    const Case cases[] = {
        {"wider", 70, 20, QRect(70, 20, 10, 20)},
        {"taller", 70, 45, QRect(70, 45, 10, 20)},
        {"narrower than the other row", 20, 45, QRect(40, 45, 10, 20)},
    };
    // The cases build on each other: every step starts from the size the last one left. In the
    // third, 20 is less than the other row's 40, so the column shrinks to 40 and no further.
    for (const Case& c : cases) {
        wide.setLayoutParams(LayoutParams(c.width, c.height));
        TestScreen::settle();
        EXPECT_EQ(screen.rectOf(below), c.below) << c.what;
    }

    // A hidden cell takes no room; shown again it takes its room back.
    table->rows.get(1)->getChildAt(0)->setVisibility(View::GONE);
    TestScreen::settle();
    // With the cell of 40 hidden, the cell of 20 alone sets the width of column 0.
    EXPECT_EQ(screen.rectOf(below), QRect(20, 45, 10, 20));
    table->rows.get(1)->getChildAt(0)->setVisibility(View::VISIBLE);
    TestScreen::settle();
    EXPECT_EQ(screen.rectOf(below), QRect(40, 45, 10, 20));

    // Sharing the width, a cell that grows still pushes the next row down.
    table->setStretchAllColumns();
    wide.setLayoutParams(LayoutParams(20, 60));
    TestScreen::settle();
    // Two columns share 400, so x is 200 whatever the cell's width, while y follows its new height
    // of 60.
    EXPECT_EQ(screen.rectOf(below), QRect(200, 60, 10, 20));
}

// Cells taken out for a shorter table come back when it grows again: all of
// them shown, in their places, and the layouts above them working.
TEST(TableLayout, CellsThatComeBackAreShownInTheirPlaces)
{
    auto table = std::make_shared<TableLayout>();
    table->setStretchAllColumns();
    table->layout_width = View::MATCH_PARENT;
    // Keeps the rows, and with them their cells, alive while the table does without them.
    std::vector<std::shared_ptr<TableRowA>> rows;
    for (int r = 0; r < 4; ++r) {
        ViewList cells;
        cells.add(box(View::MATCH_PARENT, 20));
        cells.add(box(View::MATCH_PARENT, 20));
        rows.push_back(std::make_shared<TableRowA>(cells));
    }
    // Gives the table a fresh list with the first count rows. The same row objects are used again,
    // and nothing changes on screen before the next rebuild.
    const auto useRows = [&](int count) {
        table->rows = MyVector<std::shared_ptr<TableRowA>>();
        for (int r = 0; r < count; ++r)
            table->rows.add(rows[r]);
    };
    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(LinearLayout::VERTICAL);
    column->addView(table);
    // Placed right below the table, so its y gives away the height the table takes: 20 with one
    // row, 80 with four.
    auto after = box(View::MATCH_PARENT, 10);
    column->addView(after);
    useRows(4);
    TestScreen screen(column);

    useRows(1);
    screen.rebuild();
    // The dropped cell still has its widget, merely hidden, so that it can be used again.
    EXPECT_FALSE(rows[3]->getChildAt(1)->widget()->isVisible());
    EXPECT_EQ(screen.rectOf(*after), QRect(0, 20, 400, 10));
    // A dropped cell whose view changes stays out of sight: it is in no layout.
    rows[2]->getChildAt(0)->setVisibility(View::VISIBLE);
    screen.rebuild();
    EXPECT_FALSE(rows[2]->getChildAt(0)->widget()->isVisible());

    useRows(4);
    screen.rebuild();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) {
            QWidget* cell = rows[r]->getChildAt(c)->widget();
            EXPECT_TRUE(cell->isVisible()) << r << "," << c;
            // Two columns of 200 and rows of 20: row 3, column 1 belongs at 200, 60.
            EXPECT_EQ(screen.rectOf(cell), QRect(c * 200, r * 20, 200, 20)) << r << "," << c;
        }
    EXPECT_EQ(screen.rectOf(*after), QRect(0, 80, 400, 10));

    // A dropped cell can move on to another layout, and shows there.
    useRows(1);
    screen.rebuild();
    auto moved = rows[3]->getChildAt(0);
    // The old row lets go of its cells before the column takes one, so that the cell has a single
    // parent.
    rows[3]->children = ViewList();
    column->addView(moved);
    screen.rebuild();
    EXPECT_TRUE(moved->widget()->isVisible());
    // Below the table's 20 and the box's 10, and across the full width now that no column limits
    // it.
    EXPECT_EQ(screen.rectOf(moved->widget()), QRect(0, 30, 400, 20));
    // Walks from the table up to the window. A disabled QLayout no longer arranges its widgets, so
    // one left disabled after the cells moved would freeze everything inside it.
    for (QWidget* w = table->widget(); w; w = w->parentWidget()) {
        if (QLayout* l = w->layout()) {
            EXPECT_TRUE(l->isEnabled()) << w->objectName().toStdString();
        }
    }
}
