/*
 * Checks the layout arithmetic of ViewLayoutRules by calling its static functions with plain
 * numbers and comparing the results, so no widget or window is built. Sizes follow one code
 * throughout: a positive number is fixed, -1 fills the parent, -2 wraps the content and -3 is a
 * loose width. The tests run from reading gravity texts and sizes, through insets and flex shares,
 * to placing children, painting a container and keeping a popup on screen. Each test stands alone,
 * but several reuse one input and change it step by step, so the order of lines inside a test
 * matters.
 */
#include "uiutilandroid/ViewLayoutRules.h"

#include <gtest/gtest.h>

using R = ViewLayoutRules;
using A = R::Align;
using std::nullopt;

TEST(ViewLayoutRules, GravityTextsGetOneTrailingBarAndSevenProbes)
{
    // The bar is added only where it is missing, so applying the function twice gives the same
    // text as applying it once.
    EXPECT_EQ(R::withTrailingBar("center"), "center|");
    EXPECT_EQ(R::withTrailingBar("center|"), "center|");
    struct Case {
        const char* gravity;
        bool known;
    };
    // The trailing bar matters for center alone here: "center|" is known and "center" is not,
    // while "left|bottom" and "right" are accepted without one. An empty text is unknown, not a
    // default.
    const Case cases[] = {{"left|bottom", true}, {"center|", true}, {"center", false}, {"center_vertical", true},
                          {"middle|", false},   {"", false},       {"right", true}};
    for (const auto& c : cases)
        EXPECT_EQ(R::isKnownGravity(c.gravity), c.known) << c.gravity;
}

TEST(ViewLayoutRules, ConstraintReadsViewOverControlAndWrapAsMatchWhenNeeded)
{
    // The view's own value comes first and the control's is the fallback. The flag is applied
    // after that choice and turns -2 into -1.
    EXPECT_EQ(R::readConstraint(100, -2, false), 100);
    EXPECT_EQ(R::readConstraint(nullopt, 40, true), 40);
    EXPECT_EQ(R::readConstraint(nullopt, -2, false), -2);
    EXPECT_EQ(R::readConstraint(nullopt, -2, true), -1);
    // The view's -2 wins over the control's 50 and only then becomes -1. Converting before
    // choosing, or skipping to the control on a wrap, would give another result.
    EXPECT_EQ(R::readConstraint(-2, 50, true), -1);
}

TEST(ViewLayoutRules, SizeBoundsFixedMinimumMaximumAndViewMaximum)
{
    // A fixed width closes both bounds at 100, whatever the 10 and 300 beside it say. The wrapped
    // height keeps just its minimum of 20 and stays open above.
    auto b = R::sizeBounds(100, -2, 10, 20, 300, nullopt, nullopt, nullopt);
    EXPECT_EQ(b.minWidth, 100);
    EXPECT_EQ(b.maxWidth, 100);
    EXPECT_EQ(b.minHeight, 20);
    EXPECT_EQ(b.maxHeight, nullopt);
    // The view's maximum replaces every other, and a minimum above it is clamped.
    b = R::sizeBounds(100, -1, nullopt, nullopt, nullopt, nullopt, 60, nullopt);
    EXPECT_EQ(b.maxWidth, 60);
    EXPECT_EQ(b.minWidth, 60);
    // Fill and wrap carry no bound of their own, so with nothing else set the result is empty and
    // a caller can tell that there is nothing to apply.
    EXPECT_TRUE(R::sizeBounds(-1, -2, nullopt, nullopt, nullopt, nullopt, nullopt, nullopt).isEmpty());
}

TEST(ViewLayoutRules, PaddingAllIsALowerBoundAndDefaultsOnlyWithoutIt)
{
    // Nothing set at all gives no value, which is different from insets of zero.
    EXPECT_EQ(R::paddingInsets(nullopt, nullopt, nullopt, nullopt, nullopt), nullopt);
    // The first argument covers all sides and each side takes the larger of it and its own value:
    // max(4, 10) = 10 here, and max(4, 2) = 4 in the next check.
    EXPECT_EQ(R::paddingInsets(4, 10, nullopt, nullopt, nullopt), (EdgeInsets{10, 4, 4, 4}));
    EXPECT_EQ(R::paddingInsets(4, 2, nullopt, nullopt, nullopt), (EdgeInsets{4, 4, 4, 4}));
    // The default of 6 belongs to the first side only, and the sides without a value or a default
    // become 0.
    EXPECT_EQ(R::paddingInsets(nullopt, nullopt, nullopt, nullopt, nullopt, 6), (EdgeInsets{6, 0, 0, 0}));
    // A set all-sides padding of 0 disables the default.
    EXPECT_EQ(R::paddingInsets(0, nullopt, nullopt, nullopt, nullopt, 6), (EdgeInsets{0, 0, 0, 0}));
    // The side's own 3 replaces its default of 6 and then gains the extra 1, giving 4. The third
    // side has no value, so it takes its default 6 plus the extra 2, giving 8.
    EXPECT_EQ(R::paddingInsets(nullopt, 3, nullopt, nullopt, nullopt, 6, 6, 1, 2), (EdgeInsets{4, 0, 8, 0}));
}

TEST(ViewLayoutRules, MarginAllSidesOfTheControlIsALowerBound)
{
    EXPECT_EQ(R::marginInsets(nullopt, nullopt, nullopt, nullopt, nullopt), nullopt);
    // The 2 set for one side is below the all-sides 5, so max(5, 2) = 5 holds there too.
    EXPECT_EQ(R::marginInsets(5, nullopt, 2, nullopt, nullopt), (EdgeInsets{5, 5, 5, 5}));
    // Once one side is set the result exists, and the unset sides count as 0.
    EXPECT_EQ(R::marginInsets(nullopt, nullopt, 2, 7, nullopt), (EdgeInsets{0, 2, 7, 0}));
}

TEST(ViewLayoutRules, FlexShareInRowsAndColumns)
{
    struct Case {
        const char* name;
        double w, h;
        int weight;
        bool maxWidth, needW, needH, row, column, stack;
        R::FlexChoice expected;
    };
    // Takes the expected fields in a fixed order, so the five values closing each row below read
    // as flex, tight, crossFill, crossLoose, contentLoose.
    auto fc = [](int flex, bool tight, bool crossFill, bool crossLoose, bool contentLoose) {
        R::FlexChoice c;
        c.flex = flex;
        c.tight = tight;
        c.crossFill = crossFill;
        c.crossLoose = crossLoose;
        c.contentLoose = contentLoose;
        return c;
    };
    // The weight counts only along the main axis, width in a row and height in a column, and only
    // for a size that fills or is loose; otherwise flex is 0. Filling the other axis sets
    // crossFill instead. A maximum width therefore loosens the content in a row but the cross axis
    // in a column. In these rows needW and needH are true exactly where the width or height is -1.
    const Case cases[] = {
        {"wrap in a row", -2, -2, 1, false, false, false, true, false, false, fc(0, true, false, false, false)},
        {"fixed in a row", 50, 30, 1, false, false, false, true, false, false, fc(0, true, false, false, false)},
        {"width fill in a row, weight 2", -1, -2, 2, false, true, false, true, false, false,
         fc(2, true, false, false, false)},
        {"width fill with a maximum: loose in its share", -1, -2, 1, true, true, false, true, false, false,
         fc(1, true, false, false, true)},
        {"both fill in a row", -1, -1, 3, false, true, true, true, false, false, fc(3, true, true, false, false)},
        {"height fill in a row fills the row's height", 40, -1, 1, false, false, true, true, false, false,
         fc(0, true, true, false, false)},
        {"loose width in a row", -3, -2, 2, false, false, false, true, false, false, fc(2, false, false, false, false)},
        {"height fill in a column", -2, -1, 2, false, false, true, false, true, false, fc(2, true, false, false, false)},
        {"width fill in a column fills across", -1, 20, 1, false, true, false, false, true, false,
         fc(0, true, true, false, false)},
        {"width fill with a maximum in a column", -1, 20, 1, true, true, false, false, true, false,
         fc(0, true, true, true, false)},
        {"both fill in a column", -1, -1, 1, false, true, true, false, true, false, fc(1, true, true, false, false)},
        {"in a stack nothing", -1, -1, 1, false, true, true, true, false, true, fc(0, true, false, false, false)},
        {"outside rows and columns nothing", -1, -1, 1, false, true, true, false, false, false,
         fc(0, true, false, false, false)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::flexChoice({c.w, c.h, c.weight, c.maxWidth, c.needW, c.needH, c.row, c.column, c.stack}),
                  c.expected)
            << c.name;
}

TEST(ViewLayoutRules, LinearAlignmentFromGravity)
{
    struct Case {
        std::optional<QString> g;
        bool column;
        A main, cross;
    };
    // A column takes its main alignment from the vertical words and its cross alignment from the
    // horizontal ones, and a row swaps the two. So "right|" in a row gives End on the main axis,
    // and "center_vertical|" moves from main to cross. Where left and right are both present, left
    // wins.
    const Case cases[] = {
        {nullopt, true, A::Start, A::Start},
        {"center|", true, A::Center, A::Center},
        {"center_horizontal|", true, A::Start, A::Center},
        {"right|bottom|", true, A::End, A::End},
        {"left|right|", true, A::Start, A::Start},
        {"center_vertical|", true, A::Center, A::Start},
        // "center" without the bar is not the plain word center.
        {"center", true, A::Start, A::Start},
        {"center|", false, A::Center, A::Center},
        {"right|", false, A::End, A::Start},
        {"center_vertical|", false, A::Start, A::Center},
        {"center_horizontal|bottom|", false, A::Center, A::End},
    };
    for (const auto& c : cases) {
        const auto a = R::linearAlignment(c.g, c.column);
        // The suffix is needed because the same gravity is tried in both directions, so the text
        // alone would not tell which case failed.
        EXPECT_EQ(a.main, c.main) << c.g.value_or("none").toStdString() << (c.column ? " column" : " row");
        EXPECT_EQ(a.cross, c.cross) << c.g.value_or("none").toStdString() << (c.column ? " column" : " row");
    }
}

TEST(ViewLayoutRules, StackAnchorsFromLayoutGravity)
{
    // With these sizes a centred child starts at (200 - 40) / 2 = 80 and (100 - 20) / 2 = 40, and
    // one at the far edges at 200 - 40 = 160 and 100 - 20 = 80.
    const QSize stack(200, 100);
    const QSize child(40, 20);
    struct Case {
        const char* name;
        std::optional<QString> g;
        double w, h;
        QRect rect;
    };
    // A gravity that names one axis centres the child on the other, which is why "right|" lands at
    // y = 40. The bare text "top" is a case of its own that ties both sides, so the child becomes
    // 200 wide.
    const Case cases[] = {
        {"left|bottom: corner, no centring", QStringLiteral("left|bottom|"), -2, -2, QRect(0, 80, 40, 20)},
        {"center: both axes", QStringLiteral("center|"), -2, -2, QRect(80, 40, 40, 20)},
        {"exactly top: stretched across at the top", QStringLiteral("top"), -2, -2, QRect(0, 0, 200, 20)},
        {"top| from a control: at the top, centred across", QStringLiteral("top|"), -2, -2, QRect(80, 0, 40, 20)},
        {"no gravity, width fill", nullopt, -1, -2, QRect(0, 0, 200, 20)},
        {"no gravity, wrap: not positioned", nullopt, -2, -2, QRect(0, 0, 40, 20)},
        {"right|: at the right, centred down", QStringLiteral("right|"), -2, -2, QRect(160, 40, 40, 20)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::stackChildRect(R::stackAnchors(c.g, c.w, c.h), stack, child), c.rect) << c.name;
}

TEST(ViewLayoutRules, MainAxisSharesFreeRoomByWeight)
{
    auto item = [](int hint, int flex = 0, bool tight = true, bool contentLoose = false) {
        R::FlexItem i;
        i.hint = hint;
        i.flex = flex;
        i.tight = tight;
        i.contentLoose = contentLoose;
        return i;
    };
    // 300 wide: a fixed 60, then weights 1 and 3 share 240.
    auto s = R::distributeMain({item(60), item(10, 1), item(10, 3)}, 300, A::Start);
    // The fixed 60 is taken first, and the remaining 240 is split into 1 + 3 parts of 60 each. The
    // hints of 10 play no part for flexible children.
    EXPECT_EQ(s, (QList<R::Slot>{{0, 60}, {60, 60}, {120, 180}}));
    // Without flex the rest is placed by the alignment.
    s = R::distributeMain({item(50), item(50)}, 300, A::Center);
    // The children use 100 of 300, so half of the free 200 goes in front of the first.
    EXPECT_EQ(s, (QList<R::Slot>{{100, 50}, {150, 50}}));
    s = R::distributeMain({item(50)}, 300, A::End);
    EXPECT_EQ(s, (QList<R::Slot>{{250, 50}}));
    // A loose share stays at the content's size and frees the rest of its share;
    // a loose content sits at the start of its tight share.
    s = R::distributeMain({item(40, 1, false), item(20, 1, true, true)}, 200, A::Start);
    // Each weight gets 100. The first child is loose and uses 40 of it, so the second share starts
    // at 40, and its content takes 20 there.
    EXPECT_EQ(s, (QList<R::Slot>{{0, 40}, {40, 20}}));
    s = R::distributeMain({item(40, 1, false), item(20, 1, true, true)}, 200, A::End);
    // The tight share still counts as 100 although its content is 20. Thus 40 + 100 = 140 is used,
    // and the free 60 moves everything right.
    EXPECT_EQ(s, (QList<R::Slot>{{60, 40}, {100, 20}}));
    // Too little room: later fixed children are cut.
    s = R::distributeMain({item(80), item(80)}, 100, A::Start);
    EXPECT_EQ(s, (QList<R::Slot>{{0, 80}, {80, 20}}));
}

TEST(ViewLayoutRules, CrossAxisFillOrAlign)
{
    // Filling ignores the alignment and takes the whole extent. With the loose flag the child
    // keeps its own 30 and sits at the start.
    EXPECT_EQ(R::placeCross(30, 100, A::Start, true, false), (R::Slot{0, 100}));
    EXPECT_EQ(R::placeCross(30, 100, A::Start, true, true), (R::Slot{0, 30}));
    EXPECT_EQ(R::placeCross(30, 100, A::Center, false, false), (R::Slot{35, 30}));
    EXPECT_EQ(R::placeCross(30, 100, A::End, false, false), (R::Slot{70, 30}));
    // A child larger than the extent is cut to 100 before it is placed, so its offset does not
    // turn negative.
    EXPECT_EQ(R::placeCross(300, 100, A::Start, false, false), (R::Slot{0, 100}));
}

TEST(ViewLayoutRules, TableColumnsAndCellCount)
{
    EXPECT_EQ(R::tableCellCount({5, 5, 3}), 5);
    EXPECT_EQ(R::tableCellCount({3, 5, 5}), 5);
    EXPECT_EQ(R::tableCellCount({}), 0);
    const QList<QList<int>> cells{{10, 50, 20}, {30, 5, 20}};
    // Each column is as wide as its widest cell, for example max(10, 30) = 30. With the flag set
    // the cell widths are ignored and the 300 is split evenly, 300 / 3 = 100.
    EXPECT_EQ(R::tableColumnWidths(cells, false, 300), (QList<int>{30, 50, 20}));
    EXPECT_EQ(R::tableColumnWidths(cells, true, 300), (QList<int>{100, 100, 100}));
    // Without rows there is no column count to divide by, so the list must come back empty even
    // when stretching is asked for.
    EXPECT_EQ(R::tableColumnWidths({}, true, 300), QList<int>{});
}

TEST(ViewLayoutRules, BackgroundGoesToTheTapSurfaceWhenThereIsATap)
{
    R::ContainerInput in;
    in.background = QColor(Qt::red);
    auto p = R::containerPaint(in);
    EXPECT_EQ(p.fill, QColor(Qt::red));
    EXPECT_FALSE(p.surface);

    // A tap moves the colour from the fill to the surface. The fill must become empty, or the
    // colour would be painted twice, which shows with a translucent one.
    in.hasTap = true;
    p = R::containerPaint(in);
    EXPECT_EQ(p.fill, nullopt);
    EXPECT_TRUE(p.surface);
    EXPECT_EQ(p.surfaceColor, QColor(Qt::red));

    // Only a long tap: a transparent surface and hover.
    in.hasTap = false;
    in.hasLongTap = true;
    p = R::containerPaint(in);
    EXPECT_EQ(p.fill, QColor(Qt::red));
    EXPECT_EQ(p.surfaceColor, QColor(Qt::transparent));
    EXPECT_TRUE(p.transparentHover);

    // A border or a radius makes a decoration that takes the colour.
    R::ContainerInput b;
    // A fresh input keeps the long tap set above from influencing the decoration checks.
    b.background = QColor(Qt::blue);
    b.border = QColor(Qt::black);
    p = R::containerPaint(b);
    EXPECT_EQ(p.fill, nullopt);
    ASSERT_TRUE(p.decoration);
    EXPECT_EQ(p.decoration->color, QColor(Qt::blue));
    // A border colour without a width counts as one pixel.
    EXPECT_EQ(p.decoration->borderWidth, 1);

    // With the border gone no decoration takes the colour, and the switched-off flag keeps it out
    // of the fill as well.
    b.withContainerBackgroundColor = false;
    b.border.reset();
    p = R::containerPaint(b);
    EXPECT_EQ(p.fill, nullopt);
}

TEST(ViewLayoutRules, PopupPlacementKeepsContentOnScreen)
{
    // The height comes from a callback, so the placement can ask for it again after narrowing the
    // content. This one answers the same height for any width.
    auto fixedHeight = [](int h) { return [h](int) { return h; }; };
    // Requested at x = 100: the reference is 200; content 250 wide on a screen 400 wide.
    auto p = R::popupPlacement(QPoint(200, 0), QSize(250, 40), QSize(400, 800), QPoint(), fixedHeight(40));
    // The room beside the reference is 400 - 200 - 5 = 195. That is above the 150 used in the next
    // case, so the content is narrowed and need not move.
    EXPECT_EQ(p.maxWidth, 195);
    EXPECT_EQ(p.offset, QPoint(0, 0));
    // Requested at x = 150: R = 95, so at most 150 wide, 55 left and 10 down.
    p = R::popupPlacement(QPoint(300, 0), QSize(200, 40), QSize(400, 800), QPoint(), fixedHeight(40));
    EXPECT_EQ(p.maxWidth, 150);
    EXPECT_EQ(p.offset, QPoint(-55, 10));
    // Bottom edge: up by its height and 10.
    p = R::popupPlacement(QPoint(0, 400), QSize(100, 150), QSize(400, 500), QPoint(), fixedHeight(150));
    // The popup would end at 400 + 150 = 550, below the screen's 500. Moving it up by 150 + 10
    // puts its bottom at 390, just above the requested point.
    EXPECT_EQ(p.offset, QPoint(0, -160));
    // Not enough room above either: left as it is.
    p = R::popupPlacement(QPoint(0, 180), QSize(100, 150), QSize(400, 250), QPoint(), fixedHeight(150));
    EXPECT_EQ(p.offset, QPoint(0, 0));
    // A later layout needing no correction keeps the earlier offset.
    p = R::popupPlacement(QPoint(0, 0), QSize(10, 10), QSize(400, 400), QPoint(-5, 10), fixedHeight(10));
    // The fourth argument is the offset from the layout before. Returning zero here would make a
    // corrected popup jump back on its next layout.
    EXPECT_EQ(p.offset, QPoint(-5, 10));
}
