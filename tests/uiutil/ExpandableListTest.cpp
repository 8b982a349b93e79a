/*
 * Exercises the expandable list from its data store through the adapter to the row widgets. Tests
 * fill an adapter, hand the list to a ListScreen, and read row counts, built rows and clicks back
 * from the widget. Rows are numbered flat: a group takes one row, and an open group adds one row
 * per child. Which groups are open is kept apart from the row widgets, so it outlasts a rebuild.
 * After changing data or listeners on a shown list, call rebuild() and fetch the widget again.
 */
#include "uiutil/ListScreen.h"
#include "uiutil/UiTestFixture.h"

#include "uiutil/MyExpandableDatastore.h"
#include "uiutil/MyExpandableListAdapter.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyExpandableListViewWidget.h"
#include "uiutilandroid/ListViewWidget.h"
#include "uiutilandroid/ScrollController.h"
#include "util/LegacyExtensions.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <set>

namespace {

// Counts which child rows the list asks for.
class CountingAdapter : public MyExpandableListAdapter {
public:
    using MyExpandableListAdapter::MyExpandableListAdapter;
    // Records the request, then lets the base class build the usual row. Asking twice for the same
    // child counts twice, so the total measures work done and not distinct rows.
    ViewWidget* getChildView(int group, int child, ViewState* state) override
    {
        ++childViews;
        askedGroups.insert(group);
        return MyExpandableListAdapter::getChildView(group, child, state);
    }
    int childViews = 0;
    // A set, so a group is listed once however many of its rows are requested.
    std::set<int> askedGroups;
};

// An adapter that supplies its own counts and leaves its data store empty.
class OwnCountsAdapter : public MyExpandableListAdapter {
public:
    using MyExpandableListAdapter::MyExpandableListAdapter;
    int getGroupCount() override { return 2; }
    // Group 0 has 3 children and group 1 has 1; other indexes, negative ones included, give 0.
    int getChildrenCount(int group) override { return group == 0 ? 3 : (group == 1 ? 1 : 0); }
};

class ExpandableListTest : public UiTest {
protected:
    // Groups start closed, and labels carry their indexes: makeList(3, 2) ends with "Group 2",
    // "Row 2.0" and "Row 2.1". Each call replaces the fixture's adapter, so that member belongs to
    // the list made last.
    std::shared_ptr<MyExpandableListView> makeList(int groups, int children)
    {
        auto list = std::make_shared<MyExpandableListView>();
        adapter = std::make_shared<CountingAdapter>(list.get());
        list->setAdapter(adapter);
        for (int g = 0; g < groups; ++g) {
            adapter->addGroup(QStringLiteral("Group %1").arg(g));
            for (int c = 0; c < children; ++c)
                adapter->addChild(g, QStringLiteral("Row %1.%2").arg(g).arg(c));
        }
        return list;
    }
    // The cast is unchecked and passes null through, so call it once a ListScreen has built the
    // list's widget.
    static MyExpandableListViewWidget* widgetOf(MyExpandableListView& list)
    {
        return static_cast<MyExpandableListViewWidget*>(list.widget());
    }
    std::shared_ptr<CountingAdapter> adapter;
};

} // namespace

TEST_F(ExpandableListTest, ALargeOpenGroupRealisesOnlyTheRowsInView)
{
    // makeList gives its groups equal sizes, so this unequal pair is filled by hand.
    auto list = std::make_shared<MyExpandableListView>();
    adapter = std::make_shared<CountingAdapter>(list.get());
    list->setAdapter(adapter);
    adapter->addGroup(QStringLiteral("Closed"));
    for (int c = 0; c < 500; ++c)
        adapter->addChild(0, QStringLiteral("closed %1").arg(c));
    adapter->addGroup(QStringLiteral("Open"));
    for (int c = 0; c < 10000; ++c)
        adapter->addChild(1, QStringLiteral("Verse %1").arg(c));
    // Opened before the screen exists, so the very first build already faces the 10000 rows.
    list->expandGroup(1);

    ListScreen screen(list);
    MyExpandableListViewWidget* w = widgetOf(*list);
    ASSERT_NE(w, nullptr);
    // Two group rows plus the open group's children; the 500 closed ones add nothing.
    EXPECT_EQ(w->rowCount(), 2 + 10000);
    EXPECT_EQ(adapter->askedGroups, std::set<int>{1}) << "rows of a closed group are never built";
    // Baseline for the last check, which must count just the requests caused by the jump.
    const int atStart = adapter->childViews;
    EXPECT_GT(atStart, 0);
    EXPECT_LT(atStart, 60) << "a 600 px window shows a few dozen rows";
    EXPECT_LT(w->listWidget()->builtRows().size(), 60);

    // Jump to the middle: only the rows now in view are made.
    QScrollBar* bar = w->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    // Lets events posted by the scroll run before the built rows are read.
    ListScreen::settle();
    const QList<int> built = w->listWidget()->builtRows();
    ASSERT_FALSE(built.isEmpty());
    EXPECT_LT(built.size(), 60);
    // rowAt turns a flat row number into group and child. Halfway down, the child should lie near
    // 5000; 3000 to 7000 leaves a wide margin.
    const auto [group, child] = w->rowAt(built.front());
    EXPECT_EQ(group, 1);
    EXPECT_GT(child, 3000);
    EXPECT_LT(child, 7000);
    EXPECT_LT(adapter->childViews - atStart, 80);
}

TEST_F(ExpandableListTest, TappingATileTogglesAndTheStoredStateSurvivesRebuilds)
{
    auto list = makeList(3, 2);
    ListScreen screen(list);
    MyExpandableListViewWidget* w = widgetOf(*list);
    EXPECT_EQ(w->rowCount(), 3);

    // With the groups closed, the row of group 1 is simply 1.
    ViewWidget* tile = w->listWidget()->rowWidget(w->rowOfGroup(1));
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->property("expanded").toBool());
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, tile->height() / 2));
    ListScreen::settle();
    EXPECT_TRUE(list->isGroupExpanded(1));
    // Three group rows plus the two children of group 1.
    EXPECT_EQ(w->rowCount(), 5);

    screen.rebuild();
    EXPECT_TRUE(list->isGroupExpanded(1));
    EXPECT_EQ(widgetOf(*list)->rowCount(), 5);
    // Fetched again, since the old pointer may not outlive the rebuild.
    tile = widgetOf(*list)->listWidget()->rowWidget(widgetOf(*list)->rowOfGroup(1));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->property("expanded").toBool());

    list->expandAllGroups();
    screen.rebuild();
    // 3 groups + 3 * 2 children = 9 rows.
    EXPECT_EQ(widgetOf(*list)->rowCount(), 9);
    list->collapseAllGroups();
    screen.rebuild();
    EXPECT_EQ(widgetOf(*list)->rowCount(), 3);
}

TEST_F(ExpandableListTest, ExpandGroupIndexesAndAdaptersWithTheirOwnCounts)
{
    auto list = makeList(3, 1);
    // Both indexes lie outside 0 to 2. They are ignored: no exception, and no other group opens in
    // their place.
    list->expandGroup(5);
    list->expandGroup(-1);
    for (int g = 0; g < 3; ++g)
        EXPECT_FALSE(list->isGroupExpanded(g)) << g;
    EXPECT_FALSE(list->isGroupExpanded(7));

    // No adapter is set here, yet the list has one with no groups, and expanding everything must
    // not add any.
    auto empty = std::make_shared<MyExpandableListView>();
    EXPECT_EQ(empty->adapter->getGroupCount(), 0);
    empty->expandAllGroups();
    EXPECT_EQ(empty->adapter->getGroupCount(), 0);

    auto own = std::make_shared<MyExpandableListView>();
    auto ownAdapter = std::make_shared<OwnCountsAdapter>(own.get());
    own->setAdapter(ownAdapter);
    // Expanding is what fills the empty data store from the adapter's counts, with "**" as group
    // title and "*" as child title. Both groups are entered, though group 0 alone is opened.
    own->expandGroup(0);
    MyExpandableDatastore& ds = *ownAdapter->groupDS;
    ASSERT_EQ(ds.getRowCount(), 2);
    EXPECT_EQ(ds.getGroupTitle(0).toString(), QStringLiteral("**"));
    EXPECT_EQ(ds.getChildrenCount(0), 3);
    EXPECT_EQ(ds.getChildrenCount(1), 1);
    EXPECT_EQ(ds.getChildTitle(0, 2).toString(), QStringLiteral("*"));
    EXPECT_TRUE(own->isGroupExpanded(0));
    EXPECT_FALSE(own->isGroupExpanded(1));
}

TEST(MyExpandableDatastore, ChildrenTitlesAndRemoval)
{
    MyExpandableDatastore ds;
    const int g = ds.addGroup(QStringLiteral("G"), QVariant(), QStringLiteral(""));
    // The store holds just group 0, so -1 and 1 are unknown groups. They give a count of 0 and do
    // not throw.
    EXPECT_EQ(ds.getChildrenCount(-1), 0);
    EXPECT_EQ(ds.getChildrenCount(1), 0);
    EXPECT_EQ(ds.getChildKey(g, 0), nullptr) << "no key while the group has no children";

    // Text, a null variant and a number: titles come back as strings, the null one as an empty
    // string.
    MyVector<QVariant> objects;
    objects.add(QStringLiteral("KJV"));
    objects.add(QVariant());
    objects.add(42);
    ds.addChildV(g, objects);
    ASSERT_EQ(ds.getChildrenCount(g), 3);
    EXPECT_EQ(ds.getChildTitle(g, 0).toString(), QStringLiteral("KJV"));
    EXPECT_EQ(ds.getChildTitle(g, 1).toString(), QString());
    EXPECT_EQ(ds.getChildTitle(g, 2).toString(), QStringLiteral("42"));

    auto key = ds.getChildKey(g, 2);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(ds.getChildKey(g, 2), key) << "a key is made once and kept";
    // Removing child 0 moves the others down: "42" goes from index 2 to 1 and takes its key along,
    // so a key belongs to the child and not to the position.
    ds.removeChildren2(g, 0);
    EXPECT_EQ(ds.getChildrenCount(g), 2);
    EXPECT_EQ(ds.getChildTitle(g, 1).toString(), QStringLiteral("42"));
    EXPECT_EQ(ds.getChildKey(g, 1), key);
    // Reading a title past the last child throws, unlike asking for the count of an unknown group.
    EXPECT_ANY_THROW(ds.getChildTitle(g, 5));
    ds.removeChildren(g);
    EXPECT_EQ(ds.getChildrenCount(g), 0);
    EXPECT_FALSE(ds.isGroupExpanded(g));
}

TEST_F(ExpandableListTest, ChildClicksReachTheListenerWithGroupAndChild)
{
    std::vector<std::pair<int, int>> clicks;
    // The pass without a listener comes first and must add nothing, which is why one click is
    // expected in total.
    for (const bool listening : {false, true}) {
        auto list = makeList(2, 3);
        list->expandGroup(1);
        if (listening)
            list->setOnChildClickListener([&](int g, int c) { clicks.emplace_back(g, c); });
        ListScreen screen(list);
        MyExpandableListViewWidget* w = widgetOf(*list);
        // Group 0 is closed, so group 1 sits at row 1, its child 0 at row 2 and its child 1 at row
        // 3. The click must therefore report (1, 1).
        ViewWidget* row = w->listWidget()->rowWidget(w->rowOfGroup(1) + 2);
        ASSERT_NE(row, nullptr);
        auto* inner = row->findChild<QWidget*>(QStringLiteral("expandable_layout"));
        ASSERT_NE(inner, nullptr);
        QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(30, inner->height() / 2));
        ListScreen::settle();
    }
    // Without a listener a click does nothing; with one it gets group and child.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(1, 1));
}

TEST_F(ExpandableListTest, EveryChildIsFollowedByItsLine)
{
    for (const bool thicker : {false, true}) {
        auto list = makeList(1, 2);
        // Called without an argument, setDividerHeight() gives a line of 2 pixels where the
        // default is 1.
        if (thicker)
            list->setDividerHeight();
        list->expandGroup(0);
        ListScreen screen(list);
        MyExpandableListViewWidget* w = widgetOf(*list);
        for (int c = 0; c < 2; ++c) {
            // Row 0 is the group itself, so child c is row 1 + c.
            ViewWidget* row = w->listWidget()->rowWidget(1 + c);
            ASSERT_NE(row, nullptr) << c;
            auto* line = row->findChild<QWidget*>(QStringLiteral("expandable_divider"));
            ASSERT_NE(line, nullptr) << "also after the last child";
            EXPECT_EQ(line->height(), thicker ? 2 : 1);
        }
        EXPECT_EQ(list->dividerColor, LegacyExtensions::toColor(FontProperty::getSeparatorBackgroundColor()));
    }
}

TEST_F(ExpandableListTest, ScrollOffsetBeforeTheListIsShownIsZero)
{
    auto list = makeList(1, 1);
    // No ListScreen is made here, so the offset must not depend on a built widget.
    EXPECT_EQ(list->getScrollY(), 0);
}

TEST_F(ExpandableListTest, ARefreshShowsChangedDataAndNewListeners)
{
    auto list = makeList(1, 3);
    list->expandGroup(0);
    ListScreen screen(list);
    // Three changes after the list is on screen, a renamed child, an added child and a new
    // listener, are all to be picked up by one rebuild.
    adapter->groupDS->getChildrenDS(0)->setValueAt(QStringLiteral("Renamed"), 0, 0);
    adapter->addChild(0, QStringLiteral("Added"));
    std::vector<std::pair<int, int>> clicks;
    list->setOnChildClickListener([&](int g, int c) { clicks.emplace_back(g, c); });
    screen.rebuild();
    MyExpandableListViewWidget* w = widgetOf(*list);
    // One group row, the three original children and the added one.
    EXPECT_EQ(w->rowCount(), 5);
    ViewWidget* row = w->listWidget()->rowWidget(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(textOf(row->findChild<QWidget*>(QStringLiteral("expandable_textView1"))), QStringLiteral("Renamed"));
    auto* inner = row->findChild<QWidget*>(QStringLiteral("expandable_layout"));
    ASSERT_NE(inner, nullptr);
    QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(30, inner->height() / 2));
    ListScreen::settle();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(0, 0));
}
