/*
 * Holds the state of a two-level list (adapter, scroll controller, divider look, pending scroll
 * request) and leaves the drawing to the widget made in buildCustomWidget. The expanded flags live
 * in the adapter's datastore, so opening and closing a group goes through there. The methods that
 * change flags or dividers ask for no update themselves, while setAdapter and scrollToChild do.
 */
#include "uiutil/MyExpandableListView.h"

#include "uiutil/MyExpandableListAdapter.h"
#include "uiutil/MyExpandableListViewWidget.h"

#include "prgutil/FontProperty.h"
#include "uiutilandroid/ScrollController.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QScrollBar>

MyExpandableListView::MyExpandableListView() : scrollController(std::make_shared<ScrollController>())
{
    adapter = std::make_shared<MyExpandableListAdapter>(this);
    myInit();
}

MyExpandableListView::~MyExpandableListView() noexcept = default;

void MyExpandableListView::myInit()
{
    // Called from the constructor, this virtual call reaches the version of this class, not a
    // subclass override.
    changeNightMode();
    setChildDividerHeight(1);
}

void MyExpandableListView::changeNightMode()
{
    dividerColor = LegacyExtensions::toColor(FontProperty::getSeparatorBackgroundColor());
}

void MyExpandableListView::setAdapter(std::shared_ptr<MyExpandableListAdapter> listAdapter)
{
    adapter = std::move(listAdapter);
    // The back pointer is set before the update, so rows built by it find their list.
    if (adapter)
        adapter->listView = this;
    updateWidget();
}

void MyExpandableListView::setOnChildClickListener(std::function<void(int, int)> listener)
{
    onChildClickListener = std::move(listener);
}

void MyExpandableListView::setChildDividerHeight(int height) { childDividerHeight = height; }

void MyExpandableListView::setDividerHeight() { setChildDividerHeight(2); }

void MyExpandableListView::expandGroup(int group)
{
    if (!adapter)
        return;
    MyExpandableDatastore& ds = *adapter->groupDS;
    const int reported = adapter->getGroupCount();
    // Runs only while the datastore is empty. A subclass reporting 3 groups gets 3 placeholder
    // groups, each with as many children as it reports at that moment, and the range check below
    // then admits groups 0 to 2.
    if (ds.getRowCount() == 0 && reported > 0) {
        // An adapter with its own data: placeholder rows carry the expanded flags.
        for (int g = 0; g < reported; ++g) {
            const int row = ds.addGroup(QStringLiteral("**"));
            const int children = adapter->getChildrenCount(g);
            for (int c = 0; c < children; ++c)
                ds.addChild(row, QStringLiteral("*"));
        }
    }
    if (group >= 0 && group < ds.getRowCount())
        ds.setGroupExpanded(group, true);
}

void MyExpandableListView::expandAllGroups()
{
    if (!adapter)
        return;
    for (int g = 0; g < adapter->getGroupCount(); ++g)
        expandGroup(g);
}

void MyExpandableListView::collapseAllGroups()
{
    if (!adapter)
        return;
    const int count = adapter->getGroupCount();
    for (int g = 0; g < count; ++g)
        adapter->groupDS->setGroupExpanded(g, false);
}

bool MyExpandableListView::isGroupExpanded(int group) { return adapter && adapter->isGroupExpanded(group); }

void MyExpandableListView::scrollToChild(int group, int child)
{
    // Stored before the update because the widget's syncContent consumes it; without a widget it
    // waits here for the first build.
    wantedChild = std::make_pair(group, child);
    updateWidget();
}

void MyExpandableListView::setSelectedChild(int group, int child)
{
    if (!adapter)
        return;
    std::shared_ptr<GlobalKey> childKey = adapter->getChildKey(group, child);
    QWidget* row = childKey ? childKey->currentWidget() : nullptr;
    auto* list = dynamic_cast<MyExpandableListViewWidget*>(widget());
    QAbstractScrollArea* area = list ? list->scrollArea() : nullptr;
    if (!row || !row->isVisible() || !area || !area->viewport()->isAncestorOf(row))
        return;
    const QRect r(row->mapTo(area->viewport(), QPoint(0, 0)), row->size());
    const int viewHeight = area->viewport()->height();
    const double offset = scrollController->offset();
    // Moves by the smallest distance that shows the whole row. With offset 300, a viewport 400
    // high and a 50 high row at y 380, the bottom is 429, so the target is 300 + 429 + 1 - 400 =
    // 330. A row already fully in view leaves the target equal to the offset and nothing moves.
    double target = offset;
    if (r.top() < 0)
        target = offset + r.top();
    else if (r.bottom() >= viewHeight)
        target = offset + (r.bottom() + 1 - viewHeight);
    if (target != offset)
        scrollController->animateTo(target, 200, QEasingCurve(QEasingCurve::InOutQuad));
}

int MyExpandableListView::getScrollY() const
{
    if (!scrollController->hasClients()) {
        MyUtil::println(QStringLiteral("The scroll controller of the list is not attached to a scroll view."));
        return 0;
    }
    return int(scrollController->offset());
}

ViewWidget* MyExpandableListView::buildCustomWidget(ViewState* state)
{
    return ensureWidget<MyExpandableListViewWidget>(state, [&] { return new MyExpandableListViewWidget(this, state); });
}
