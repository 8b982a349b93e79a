/*
 * Exercises a list view that builds widgets just for the rows in view, by acting on its items,
 * scroll bar and mouse and reading back row numbers, places and clicks. The tests tie a ListViewA
 * to an adapter and mount it in a TestScreen, which makes the widgets. After items or the scroll
 * position change, settle() or rebuild() has to run before the rows are read, because the list
 * makes them during a refresh. A refresh can also delete the row widgets, so they are fetched anew
 * through rowWidget() after one.
 */
#include "ViewTestSupport.h"

#include "support/VirtualClock.h"

#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ListViewA.h"
#include "uiutilandroid/ListViewWidget.h"
#include "uiutilandroid/MyListViewAdapter.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/TextViewWidget.h"
#include "uiutilandroid/TextLabel.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Rows of one text each, built afresh as the program's adapters do.
class TextAdapter : public MyListViewAdapter {
public:
    using MyListViewAdapter::MyListViewAdapter;
    // Read whenever a row is made, so a change reaches rows built afterwards and must be set
    // before the screen is mounted. Optional, to take the View constants as well as pixels.
    std::optional<int> rowHeight = 30;
    // Counts calls of getView over the adapter's life and does not fall when rows are dropped, so
    // it shows how many rows were built in total.
    int built = 0;

    ViewWidget* getView(int position, ViewState* state) override
    {
        ++built;
        auto row = std::make_shared<LinearLayout>();
        row->layout_width = View::MATCH_PARENT;
        row->layout_height = rowHeight;
        // The position goes into the id so that a test can look for one particular row, in the
        // widget tree or in the notices.
        row->id = QStringLiteral("row%1").arg(position);
        auto text = std::make_shared<TextView>();
        text->setText(getItem(position).toString());
        row->addView(text);
        // Ties the row to its position, through which a click on it reaches the list's listeners.
        initOnItemClick(row.get(), position, state);
        return row->buildCustomWidget(state);
    }
};

// Holds a list and its filled adapter together. Items are added before any widget exists, so the
// first build sees all of them.
struct ListFixture {
    explicit ListFixture(int count, bool shrink = false)
    {
        list = std::make_shared<ListViewA>();
        // The list has to exist first, as the adapter takes a bare pointer to it.
        adapter = std::make_shared<TextAdapter>(list.get());
        for (int i = 0; i < count; ++i)
            adapter->add(QStringLiteral("Item %1").arg(i));
        list->adapter = adapter;
        if (shrink)
            list->shrinkWrap = true;
    }
    // The cast is unchecked and the widget comes from mounting the list, so call this only once a
    // TestScreen holds the list.
    ListViewWidget* widget() const { return static_cast<ListViewWidget*>(list->widget()); }
    std::shared_ptr<ListViewA> list;
    std::shared_ptr<TextAdapter> adapter;
};
} // namespace

TEST(ListViewA, WithoutAdapterOrItemsShowsNothing)
{
    auto list = std::make_shared<ListViewA>();
    TestScreen screen(list);
    auto* w = static_cast<ListViewWidget*>(list->widget());
    EXPECT_TRUE(w->builtRows().isEmpty());
    EXPECT_EQ(w->height(), 300); // not shrink-wrapped: fills the parent
    EXPECT_THROW(list->getItemAtPosition(0), std::exception);

    // An adapter with no items must act like no adapter: no rows, and no failure while mounting.
    ListFixture f(0);
    TestScreen second(f.list);
    EXPECT_TRUE(f.widget()->builtRows().isEmpty());
    // After adding and a refresh the rows appear.
    second.setState([&] {
        f.adapter->add(QStringLiteral("late"));
        f.adapter->add(QStringLiteral("later"));
    });
    // The refresh asked for by setState is carried out here; before it the widget still shows the
    // empty list.
    TestScreen::settle();
    EXPECT_EQ(f.widget()->builtRows(), (QList<int>{0, 1}));
    EXPECT_EQ(f.list->getItemAtPosition(1), QVariant(QStringLiteral("later")));
    // Two items sit at 0 and 1, so 2 is the first position past the end.
    EXPECT_THROW(f.adapter->getItem(2), std::out_of_range);
}

TEST(ListViewA, OnlyVisibleRowsGetWidgets)
{
    ListFixture f(100000);
    // A view 300 high holds exactly ten rows of 30: row 9 ends at 300 and row 10 would begin just
    // outside.
    TestScreen screen(f.list, QSize(400, 300));
    ListViewWidget* w = f.widget();
    const QList<int> rows = w->builtRows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.front(), 0);
    EXPECT_EQ(rows.back(), 9); // 300 / 30
    EXPECT_EQ(f.adapter->built, 10);
    // The total covers rows that were never built: 3000000 pixels while just ten rows exist. The
    // scroll bar needs this full range for the jump below.
    EXPECT_EQ(w->heights().total(), 100000LL * 30);

    // Scrolling far builds only the rows that come into view.
    w->scrollArea()->verticalScrollBar()->setValue(30 * 50000 + 15);
    TestScreen::settle();
    const QList<int> after = w->builtRows();
    // Offset 1500015 lies halfway into row 50000, and the view ends at 1500315, halfway into row
    // 50010. Both half rows count as visible, which makes eleven rows.
    EXPECT_EQ(after.front(), 50000);
    EXPECT_EQ(after.back(), 50010);
    EXPECT_LE(w->findChildren<ViewWidget*>(QStringLiteral("row0")).size(), 0);
    // Ten rows from the first build and eleven from the jump; the rows skipped in between were
    // never made.
    EXPECT_EQ(f.adapter->built, 10 + 11);
    // The top row starts 15 above the view, so the offset is kept to the pixel and not rounded to
    // a whole row.
    EXPECT_EQ(screen.rectOf(w->rowWidget(50000)).top(), -15);
}

// Owners ask for a row in the same turn as they add its items, before the
// list is built with them: the row is shown once it is built.
TEST(ListViewA, ARowAskedForBeforeItsItemsAreBuiltIsScrolledToOnceBuilt)
{
    struct Case {
        const char* name;
        int before;  // items when the row is asked for
        int after;   // items once rebuilt
        int wanted;
        bool shown;
    };
    // The window is 300 high, so rows 0 to 9 show at first and every wanted row lies well outside
    // it.
    const Case cases[] = {
        {"items added in the same turn", 5, 200, 150, true},
        {"the last row", 5, 200, 199, true},
        {"a row the list already holds", 200, 200, 120, true},
        {"a row the rebuilt list lacks", 5, 100, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f(c.before);
        TestScreen screen(f.list, QSize(400, 300));
        ListViewWidget* w = f.widget();
        // The items go in without a refresh, so the widget still knows just the old count when the
        // row is asked for. Where both counts are equal nothing is added.
        for (int i = c.before; i < c.after; ++i)
            f.adapter->add(QStringLiteral("Item %1").arg(i));
        // The request has to be kept until the rebuild: with 5 rows built, row 150 has no place to
        // scroll to yet.
        w->scrollToRow(c.wanted);
        screen.rebuild();
        // With 100 rows after the rebuild, row 150 does not exist and the request must be dropped
        // there. Were it kept, growing to 200 rows would make the list jump without being asked.
        if (!c.shown) {
            EXPECT_EQ(w->builtRows().front(), 0);
            // Nor is it shown later, when the list grows to hold it.
            for (int i = c.after; i < 200; ++i)
                f.adapter->add(QStringLiteral("Item %1").arg(i));
            screen.rebuild();
            EXPECT_EQ(w->builtRows().front(), 0);
            continue;
        }
        ViewWidget* row = w->rowWidget(c.wanted);
        ASSERT_NE(row, nullptr) << "the row is not built";
        // The row's rectangle is taken in viewport coordinates and must lie wholly inside, as a
        // built row can still be cut off at an edge.
        const QRect r(row->mapTo(w->scrollArea()->viewport(), QPoint(0, 0)), row->size());
        EXPECT_TRUE(w->scrollArea()->viewport()->rect().contains(r)) << "the row is out of view";
    }

    // The row stays in view while the list takes its size; once the user
    // scrolls away, a rebuild leaves the list where the user put it.
    ListFixture f(200);
    TestScreen screen(f.list, QSize(400, 600));
    ListViewWidget* w = f.widget();
    // The last row: it sits at the bottom, where a lower list would lose it.
    w->scrollToRow(199);
    // At 600 high the last row needs offset 6000 - 600 = 5400. With the same offset a view 200
    // high would end at 5600, far above row 199 at 5970, so the list has to scroll again for its
    // new size.
    screen.window.resize(400, 200);
    TestScreen::settle();
    ASSERT_NE(w->rowWidget(199), nullptr) << "lost on resize";
    const QRect last(w->rowWidget(199)->mapTo(w->scrollArea()->viewport(), QPoint(0, 0)), w->rowWidget(199)->size());
    EXPECT_TRUE(w->scrollArea()->viewport()->rect().contains(last)) << "the row is out of view after the resize";
    QScrollBar* bar = w->scrollArea()->verticalScrollBar();
    // Unlike setValue, triggerAction emits actionTriggered, as a user's own scrolling does. From
    // here the earlier request for row 199 must no longer count, or the rebuild would bring it
    // back.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    screen.rebuild();
    EXPECT_EQ(w->builtRows().front(), 0);
}

TEST(ListViewA, ClicksReportThePositionAndRebuildTheScreen)
{
    ListFixture f(20);
    std::vector<int> clicked;
    std::vector<int> longClicked;
    f.list->onItemClickListener = [&](int p) { clicked.push_back(p); };
    f.list->onItemLongClickListener = [&](int p) {
        longClicked.push_back(p);
        return true;
    };
    TestScreen screen(f.list);
    // Taken after mounting, so that the refreshes of the first build are not counted.
    const int before = screen.refreshCount();
    QTest::mouseClick(f.widget()->rowWidget(3), Qt::LeftButton, {}, QPoint(10, 10));
    // The listener runs inside the mouse event, before settle(); the refresh it leads to is
    // counted after settle().
    EXPECT_EQ(clicked, std::vector<int>{3});
    TestScreen::settle();
    EXPECT_EQ(screen.refreshCount(), before + 1);

    // A QPointer turns null when its widget is deleted, which lets the test see that the row was
    // replaced; a bare pointer would dangle.
    QPointer<ViewWidget> row = f.widget()->rowWidget(4);
    // Has to exist before the press, so that the long press is timed by it and not by real time.
    VirtualClock clock;
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(10, 10));
    clock.advance(500);
    // The long click's refresh built the visible rows afresh.
    TestScreen::settle();
    EXPECT_TRUE(row.isNull());
    // The pressed widget is gone, so the release goes to its successor at the same position. It
    // must not count as a click, hence clicked still holds one entry.
    QTest::mouseRelease(f.widget()->rowWidget(4), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(longClicked, std::vector<int>{4});
    EXPECT_EQ(clicked.size(), 1u);

    // Replacing the listener takes effect without rebuilding the rows.
    std::vector<int> other;
    f.list->onItemClickListener = [&](int p) { other.push_back(p); };
    TestScreen::settle();
    QTest::mouseClick(f.widget()->rowWidget(5), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(other, std::vector<int>{5});
}

TEST(ListViewA, ShrinkWrappedListIsAsHighAsItsRows)
{
    ListFixture f(4, true);
    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(LinearLayout::VERTICAL);
    column->addView(f.list);
    TestScreen screen(column);
    // Four rows of 30 make 120, where a list without shrinkWrap takes the full 300.
    EXPECT_EQ(f.widget()->height(), 120);
    EXPECT_EQ(f.widget()->builtRows().size(), 4);
}

TEST(ListViewA, MatchParentRowsBecomePink150)
{
    // Made before the screen, as the notice about a row comes while the rows are being built.
    Captured captured;
    ListFixture f(3);
    f.adapter->rowHeight = View::MATCH_PARENT;
    TestScreen screen(f.list);
    ViewWidget* row = f.widget()->rowWidget(0);
    ASSERT_NE(row, nullptr);
    // A row in a scrolling list has no parent height to fill. It gets 150 and a pink background
    // instead, with a notice naming its id.
    EXPECT_EQ(row->height(), 150);
    EXPECT_EQ(row->params().backgroundColor, ViewWidget::pinkAccent());
    EXPECT_EQ(captured.noticesWith(QStringLiteral("id:row0")), 1);
}

TEST(MyListViewAdapter, IconAndLabelRow)
{
    class Mp3Adapter : public MyListViewAdapter {
    public:
        using MyListViewAdapter::MyListViewAdapter;
        ViewWidget* getView(int position, ViewState* state) override
        {
            auto row = std::make_shared<LinearLayout>();
            auto image = std::make_shared<ImageView>();
            auto text = std::make_shared<TextView>();
            text->setText(getItem(position).toString());
            initOnItemClick(row.get(), position, state);
            // Just the text is set in this adapter: the names icon and label, the 48 x 48 icon,
            // font size 20, the dark grey and the limit of one line come from this layout call.
            return layout_mp3_list(state, row.get(), image.get(), text.get());
        }
    };
    auto list = std::make_shared<ListViewA>();
    auto adapter = std::make_shared<Mp3Adapter>(list.get());
    adapter->add(QStringLiteral("Audio Bible"));
    list->adapter = adapter;
    // Starts at -1 so that a click on position 0 can be told from no click.
    int clicked = -1;
    list->onItemClickListener = [&](int p) { clicked = p; };
    TestScreen screen(list);
    auto* row = static_cast<ListViewWidget*>(list->widget())->rowWidget(0);
    ASSERT_NE(row, nullptr);
    auto* icon = row->findChild<ViewWidget*>(QStringLiteral("icon"));
    auto* label = row->findChild<TextViewWidget*>(QStringLiteral("label"));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(icon->boxRect().size(), QSize(48, 48));
    EXPECT_EQ(label->label()->text(), "Audio Bible");
    EXPECT_EQ(label->effectiveFontSize(), 20);
    EXPECT_EQ(label->effectiveColor(), QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(label->label()->maxLines(), 1);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(clicked, 0);
}
