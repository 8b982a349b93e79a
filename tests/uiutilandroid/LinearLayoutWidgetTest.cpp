/*
 * Checks how linear layouts turn the size, weight, gravity and visibility of their views into
 * geometry. Most tests put a small tree in a TestScreen and compare exact rectangles, while those
 * about a single decision construct or build the widget directly and read its flags. Changes made
 * through a setter need only a settle() before the check; changes written straight to a field are
 * followed by rebuild(). Two tests follow MATCH_PARENT where the size is not simply given: inside
 * an unbounded height, and up through parents without a width of their own.
 */
#include "ViewTestSupport.h"

#include "uiutilandroid/GlobalKey.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/LinearLayoutWidget.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/TextView.h"

#include <gtest/gtest.h>

namespace {
// An empty optional leaves that size or weight unset on the view, which is a different case from
// passing MATCH_PARENT.
std::shared_ptr<View> box(std::optional<int> w, std::optional<int> h, std::optional<int> weight = std::nullopt)
{
    auto v = std::make_shared<View>();
    v->layout_width = w;
    v->layout_height = h;
    v->layout_weight = weight;
    return v;
}
} // namespace

TEST(LinearLayoutWidget, OrientationDecidesRowOrColumn)
{
    struct Case {
        std::optional<int> orientation;
        bool isColumnOption;
        bool column;
    };
    // The view's own orientation wins over the option: 1 gives a column and 0 a row whatever
    // isColumn says. The option decides only when the orientation is unset, which the failure
    // message shows as -1.
    const Case cases[] = {{std::nullopt, false, false}, {std::nullopt, true, true}, {1, false, true}, {0, true, false}};
    for (const auto& c : cases) {
        LinearLayout l;
        l.orientation = c.orientation;
        LinearLayoutWidgetOptions o;
        o.isColumn = c.isColumnOption;
        LinearLayoutWidget w(nullptr, &l, {}, o);
        EXPECT_EQ(w.isColumnConstraint(), c.column) << c.orientation.value_or(-1) << " " << c.isColumnOption;
    }
}

TEST(LinearLayoutWidget, ScreenOfNestedLayoutsGetsTheSpecifiedGeometry)
{
    // A column filling a 400 x 300 window: a title 30 high, a row sharing the
    // rest, and a footer 20 high with margins 5.
    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(LinearLayout::VERTICAL);
    column->layout_width = View::MATCH_PARENT;
    column->layout_height = View::MATCH_PARENT;
    auto title = box(View::MATCH_PARENT, 30);
    auto row = std::make_shared<LinearLayout>();
    row->setOrientation(LinearLayout::HORIZONTAL);
    row->layout_width = View::MATCH_PARENT;
    row->layout_height = View::MATCH_PARENT;
    auto left = box(100, View::MATCH_PARENT);
    auto wide = box(View::MATCH_PARENT, View::MATCH_PARENT, 2);
    auto narrow = box(View::MATCH_PARENT, 50); // weight none counts 1
    row->addView(left);
    row->addView(wide);
    row->addView(narrow);
    auto footer = box(View::MATCH_PARENT, 20);
    footer->setLayoutMargin(5, 5, 5, 5);
    column->addView(title);
    column->addView(row);
    column->addView(footer);

    TestScreen screen(column);
    EXPECT_EQ(screen.rectOf(*column), QRect(0, 0, 400, 300));
    EXPECT_EQ(screen.rectOf(*title), QRect(0, 0, 400, 30));
    // The row gets what the fixed parts leave: 300 - 30 for the title - 30 for the footer with its
    // margins = 240.
    EXPECT_EQ(screen.rectOf(*row), QRect(0, 30, 400, 240));
    EXPECT_EQ(screen.rectOf(*left), QRect(0, 30, 100, 240));
    // After the fixed 100, a width of 300 is left for weights 2 and 1, so wide gets 200 and narrow
    // 100. Only the width is shared; narrow keeps its own height of 50.
    EXPECT_EQ(screen.rectOf(*wide), QRect(100, 30, 200, 240));
    EXPECT_EQ(screen.rectOf(*narrow), QRect(300, 30, 100, 50));
    // Margins lie inside the footer's widget; its box is 20 high.
    EXPECT_EQ(screen.rectOf(*footer), QRect(0, 270, 400, 30));
    EXPECT_EQ(footer->widget()->boxRect(), QRect(5, 5, 390, 20));

    // Views with keys report their place.
    title->key = std::make_shared<GlobalKey>();
    narrow->key = std::make_shared<GlobalKey>();
    screen.rebuild();
    // narrow sits at the top of its row, so a top of 30 shows that the place is not measured from
    // the direct parent.
    EXPECT_EQ(narrow->getTop(), 30);
    EXPECT_EQ(narrow->getLeft(), 300);
    EXPECT_EQ(narrow->getWidth(), 100);
    // The title lies at the origin, so the rectangle in its coordinates equals the one in the
    // window, although narrow is not inside the title.
    EXPECT_EQ(title->offsetDescendantRectToMyCoords(*narrow), QRect(300, 30, 100, 50));

    // A setter updates the widgets at once: the wide box goes, the row is shared again.
    wide->setVisibility(View::GONE);
    TestScreen::settle();
    EXPECT_EQ(screen.rectOf(*narrow), QRect(100, 30, 300, 50));
    // Unlike GONE, INVISIBLE keeps the view's share of the row, so narrow moves back to x = 300
    // while wide stays hidden.
    wide->setVisibility(View::INVISIBLE);
    TestScreen::settle();
    EXPECT_EQ(screen.rectOf(*narrow), QRect(300, 30, 100, 50));
    EXPECT_FALSE(wide->widget()->isVisible());
    wide->setVisibility(1);
    TestScreen::settle();
    EXPECT_TRUE(wide->widget()->isVisible());
}

TEST(LinearLayoutWidget, GravityAlignsChildrenAndAChildsLayoutGravityIsAdopted)
{
    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(LinearLayout::VERTICAL);
    column->layout_width = View::MATCH_PARENT;
    column->layout_height = View::MATCH_PARENT;
    auto child = box(40, 20);
    column->addView(child);
    column->setGravity(QStringLiteral("center"));
    TestScreen screen(column);
    // The free space is halved on both axes: (400 - 40) / 2 = 180 and (300 - 20) / 2 = 140. With
    // right and bottom the whole of it goes before the child, giving 360 and 280.
    EXPECT_EQ(screen.rectOf(*child), QRect(180, 140, 40, 20));

    column->setGravity(QStringLiteral("right|bottom"));
    TestScreen::settle();
    EXPECT_EQ(screen.rectOf(*child), QRect(360, 280, 40, 20));

    column->setGravity(QStringLiteral("center_horizontal"));
    TestScreen::settle();
    EXPECT_EQ(screen.rectOf(*child), QRect(180, 0, 40, 20));

    // A child's layout gravity replaces the layout's own.
    column->gravity.reset();
    child->layout_gravity = QStringLiteral("center_horizontal");
    screen.rebuild();
    EXPECT_EQ(screen.rectOf(*child), QRect(180, 0, 40, 20));
}

TEST(LinearLayoutWidget, EmptyLayoutHoldsOneEmptyLine)
{
    LinearLayout l;
    auto* w = l.buildCustomWidget(nullptr);
    auto labels = w->findChildren<TextLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(labels.front()->text().isEmpty());
    EXPECT_GT(w->sizeHint().height(), 5);
}

TEST(LinearLayoutWidget, UnboundedHeightFallsBackToPink150)
{
    // Declared before the screen, because the notice is raised while the screen builds the views.
    Captured captured;
    auto scroll = std::make_shared<ScrollViewA>();
    auto inner = std::make_shared<LinearLayout>();
    inner->id = QStringLiteral("tall");
    inner->layout_height = View::MATCH_PARENT;
    scroll->addView(inner);
    TestScreen screen(scroll);
    // The fallback overwrites the view's own field and not just the widget's height, so
    // MATCH_PARENT is gone from the view afterwards.
    EXPECT_EQ(inner->layout_height, 150);
    EXPECT_EQ(inner->widget()->height(), 150);
    EXPECT_EQ(inner->widget()->params().backgroundColor, ViewWidget::pinkAccent());
    EXPECT_EQ(captured.noticesWith(QStringLiteral("parentIsScrollView && height == MATCH_PARENT (e.g. ScrollView+Stack+Position)  id:tall")), 1);

    // A layout that forbids an infinite height guards itself.
    LinearLayout guarded;
    guarded.id = QStringLiteral("guarded");
    guarded.layout_height = View::MATCH_PARENT;
    LinearLayoutWidgetOptions o;
    o.infiniteHeightIsNotAllowed = true;
    // Constructing the widget is enough to trigger the guard; no screen or scroll view is
    // involved. With the height replaced by 150, the widget no longer asks its parent for height.
    LinearLayoutWidget w(nullptr, &guarded, {}, o);
    EXPECT_EQ(guarded.layout_height, 150);
    EXPECT_FALSE(w.needHeight);
    EXPECT_EQ(captured.noticesWith(QStringLiteral("infiniteHeightIsNotAllowed:  height == View.MATCH_PARENT || needUseExpandHeightInParent   id:guarded")), 1);
}

TEST(LinearLayoutWidget, MatchParentNeedsTravelUpToTheNearestFixedSize)
{
    auto outer = std::make_shared<LinearLayout>();
    auto middle = std::make_shared<LinearLayout>();
    auto fixed = std::make_shared<LinearLayout>();
    // The fixed width meets the child's MATCH_PARENT, so the need stops here and is not passed on
    // to middle.
    fixed->layout_width = 120;
    auto child = box(View::MATCH_PARENT, 10);
    fixed->addView(child);
    middle->addView(fixed);
    // This one has no fixed width above it. It alone makes middle, and through it outer, need a
    // width.
    auto needy = box(View::MATCH_PARENT, 10);
    middle->addView(needy);
    outer->addView(middle);
    // Building the outermost layout builds the whole tree, which is what gives the inner views the
    // widgets read below.
    outer->buildCustomWidget(nullptr);
    EXPECT_FALSE(fixed->widget()->needWidth);
    EXPECT_TRUE(middle->widget()->needWidth);
    EXPECT_TRUE(outer->widget()->needWidth);
    EXPECT_EQ(outer->widget()->getWidthConstraint(), -1);
}
