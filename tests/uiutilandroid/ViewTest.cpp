/*
 * Exercises views first as plain data and then with widgets attached. Setters, layout parameters,
 * child lists and measuring work on the fields alone, so those tests build no widget, and measured
 * sizes are estimates from fields and not from rendered content. Geometry queries are checked for
 * a view that is not on screen. The last test builds real widgets and checks when changed fields
 * reach them: at once, or at the end of the outermost update batch.
 */
#include "uiutilandroid/GlobalKey.h"
#include "uiutilandroid/ImageButton.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewState.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/MyException.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(View, NewViewDefaults)
{
    View v;
    EXPECT_TRUE(v.enabled);
    EXPECT_EQ(v.cornerRadiusTopLeft + v.cornerRadiusTopRight + v.cornerRadiusBottomRight + v.cornerRadiusBottomLeft, 0);
    // The assertion ends the test when there is no id, because the next lines dereference it.
    ASSERT_TRUE(v.id);
    EXPECT_FALSE(v.id->isEmpty());
    View other;
    EXPECT_NE(*v.id, *other.id);
    EXPECT_FALSE(v.layout_width);
    EXPECT_EQ(v.widget(), nullptr);
}

TEST(View, SettersStoreInTheirArgumentOrder)
{
    View v;
    // The setter adds the bar, while assigning the field keeps the text as written. The two are
    // not interchangeable, since the layout rules read "center" and "center|" differently.
    v.setGravity(QStringLiteral("center"));
    EXPECT_EQ(v.gravity, "center|");
    v.setGravity(QStringLiteral("center|"));
    EXPECT_EQ(v.gravity, "center|");
    v.gravity = QStringLiteral("center");
    EXPECT_EQ(v.gravity, "center");

    v.setPadding(8, 0, 8, 0);
    EXPECT_EQ(v.paddingLeft, 8);
    EXPECT_EQ(v.paddingTop, 0);
    EXPECT_EQ(v.paddingRight, 8);
    EXPECT_EQ(v.paddingBottom, 0);
    // Four different numbers are used so that a swapped pair of sides would show.
    v.setLayoutMargin(1, 2, 3, 4);
    EXPECT_EQ(v.layout_marginLeft, 1);
    EXPECT_EQ(v.layout_marginTop, 2);
    EXPECT_EQ(v.layout_marginRight, 3);
    EXPECT_EQ(v.layout_marginBottom, 4);
    v.setRoundedCorner();
    EXPECT_EQ(v.cornerRadiusBottomLeft, 5);
}

TEST(View, LayoutParamsCopyOnlyWhatIsSet)
{
    View v;
    v.layout_weight = 3;
    v.layout_height = 40;
    // The unset height and the weight of 0 both mean "not given", so the view keeps its 40 and 3.
    // A weight of 2, as below, does replace the old one.
    v.setLayoutParams(LayoutParams(View::MATCH_PARENT, std::nullopt, 0));
    EXPECT_EQ(v.layout_width, View::MATCH_PARENT);
    EXPECT_EQ(v.layout_height, 40);
    EXPECT_EQ(v.layout_weight, 3);

    LayoutParams p(10, 20, 2);
    p.gravity = QStringLiteral("center");
    p.marginTop = 7;
    v.setLayoutParams(p);
    EXPECT_EQ(v.layout_weight, 2);
    EXPECT_EQ(v.layout_marginTop, 7);
    // The content gravity, unchanged: no bar is added.
    EXPECT_EQ(v.gravity, "center");
    EXPECT_FALSE(v.layout_gravity);

    // Handing a view's own params back leaves its gravity alone.
    const LayoutParams back = v.getLayoutParams();
    // The returned params leave the gravity out. If they carried it, handing them back would
    // overwrite a gravity set in the meantime, here "right|".
    EXPECT_FALSE(back.gravity);
    v.gravity = QStringLiteral("right|");
    v.setLayoutParams(back);
    EXPECT_EQ(v.gravity, "right|");
}

TEST(LinearLayout, ChildrenListsAndRangeErrors)
{
    LinearLayout l;
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    a->layout_weight = 4;
    l.addView(a);
    l.addView(b, LayoutParams(View::MATCH_PARENT, std::nullopt, 0));
    EXPECT_EQ(l.getChildCount(), 2);
    EXPECT_EQ(l.getChildAt(1), b);
    EXPECT_EQ(b->layout_width, View::MATCH_PARENT);
    // Valid indexes end at the count minus one, so 2 is already out of range with two children.
    EXPECT_THROW(l.getChildAt(2), std::out_of_range);

    // A list taken earlier must keep its two entries, so code that walks such a copy is not
    // disturbed when the layout is cleared.
    const ViewList earlier = l.children;
    l.removeAllViews();
    EXPECT_EQ(l.getChildCount(), 0);
    EXPECT_EQ(earlier.size(), 2);
}

TEST(ViewMeasuring, EstimatesFromSizesAndMarginsOnly)
{
    // A row of two image buttons without sizes, the second with margins 5 left and right.
    LinearLayout row;
    row.setOrientation(LinearLayout::HORIZONTAL);
    auto first = std::make_shared<ImageButton>();
    auto second = std::make_shared<ImageButton>();
    second->layout_marginLeft = 5;
    second->layout_marginRight = 5;
    row.addView(first);
    row.addView(second);
    // A button without sizes counts as 50 by 42. The row adds widths and side margins, 50 + 50 + 5
    // + 5 = 110, and takes the tallest child for its height.
    EXPECT_EQ(row.getMeasuredWidth(), 110);
    EXPECT_EQ(row.getMeasuredHeight(), 42);

    // A fixed height with a border counts the border twice, whatever the children.
    LinearLayout column;
    column.setOrientation(LinearLayout::VERTICAL);
    column.layout_height = 100;
    column.borderWidth = 1.6;
    column.addView(first);
    // The border of 1.6 counts as 1 on each side, so the result is 100 + 2 and not 103.
    EXPECT_EQ(column.getMeasuredHeight(), 102);
    column.layout_height = View::MATCH_PARENT;
    column.addView(second);
    // Filling the parent is no fixed height, so the children are summed, 42 + 42 = 84, and the
    // border is not added.
    EXPECT_EQ(column.getMeasuredHeight(), 84);

    // Without orientation a layout measures as a column.
    LinearLayout plain;
    plain.addView(std::make_shared<ImageButton>());
    plain.addView(std::make_shared<ImageButton>());
    EXPECT_EQ(plain.getMeasuredHeight(), 84);
    EXPECT_EQ(plain.getMeasuredWidth(), 50);

    // Scroll views sum their children's heights whatever their direction.
    ScrollViewA scroll;
    scroll.vertical = false;
    scroll.addView(std::make_shared<ImageButton>());
    scroll.addView(std::make_shared<ImageButton>());
    EXPECT_EQ(scroll.getMeasuredHeight(), 84);

    TextView text;
    text.setText(QStringLiteral("not measured"));
    text.layout_marginLeft = 3;
    // The text adds nothing to the estimate, which leaves only the left margin.
    EXPECT_EQ(text.getMeasuredWidth(), 3);
}

TEST(ViewGeometry, NotOnScreenGivesNothing)
{
    View v;
    EXPECT_FALSE(v.getDrawingRect());
    // A key that no widget carries must behave like no key at all.
    v.key = std::make_shared<GlobalKey>();
    EXPECT_FALSE(v.getDrawingRect());
    EXPECT_EQ(v.getTop(), 0);
    EXPECT_EQ(v.getWidth(), 0);
    View other;
    // The plain getters fall back to 0, but converting coordinates has no sensible fallback and
    // throws.
    EXPECT_THROW(v.offsetDescendantRectToMyCoords(other), MyException);
}

TEST(View, AnUpdateBatchBringsTheWidgetsInLineAtItsEnd)
{
    ViewState state;
    auto shown = std::make_shared<View>();
    auto dropped = std::make_shared<View>();
    // Declared after the views, the host is destroyed before them and deletes the widgets still
    // parented to it while the views are alive.
    QWidget host;
    shown->buildCustomWidget(&state)->setParent(&host);
    dropped->buildCustomWidget(&state)->setParent(&host);
    host.show();
    QPointer<ViewWidget> widget = shown->widget();
    ASSERT_TRUE(widget->isVisible());
    {
        View::UpdateBatch outer;
        {
            View::UpdateBatch inner;
            shown->setVisibility(View::GONE);
            // Repeating a change inside the batch must be harmless when the batch ends.
            shown->setVisibility(View::GONE);
            dropped->setVisibility(View::GONE);
        }
        // Only the outermost batch brings the widgets in line.
        EXPECT_TRUE(widget->isVisible());
        // The view goes away while its change is still waiting, so the end of the outer batch must
        // cope with a view that no longer exists.
        dropped.reset();
    }
    EXPECT_FALSE(widget->isVisible());
    // Outside a batch the setter reaches the widget at once, with no event processing in between.
    shown->setVisibility(View::VISIBLE);
    EXPECT_TRUE(widget->isVisible());
}
