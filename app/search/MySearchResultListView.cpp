/*
 * Sets up the list of search hits and moves its last-clicked position one row at a time. The
 * constructor creates the adapter that holds both the rows and that position, so stepping forward
 * or back reads the position there, works out the neighbour across group borders and hands it to
 * finishMove. That method clamps it, stores it back and brings the row on screen through
 * showChild. A group of -1 means that no row has been chosen yet.
 */
#include "search/MySearchResultListView.h"

#include "search/MySearchResultAdapter.h"

#include "uiutil/MyExpandableListViewWidget.h"
#include "uiutilandroid/ListViewWidget.h"
#include "util/MyUtil.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <algorithm>

MySearchResultListView::MySearchResultListView() { myInit2(); }

void MySearchResultListView::myInit2()
{
    dividerColor = QColor(0xcc, 0xcc, 0xcc);
    setDividerHeight();
    auto listAdapter = std::make_shared<MySearchResultAdapter>(this);
    listAdapter->pageSize = 9999;
    setAdapter(listAdapter);
    backgroundColor = QColor(Qt::transparent);
    paddingLeft = 7;
    paddingRight = 7;
}

MySearchResultAdapter* MySearchResultListView::getMyAdapter() const
{
    return dynamic_cast<MySearchResultAdapter*>(adapter.get());
}

void MySearchResultListView::setLastClickedPosition(int group, int child)
{
    if (auto* a = getMyAdapter()) {
        a->lastClickedGroup = group;
        a->lastClickedChild = child;
    }
}

bool MySearchResultListView::finishMove(int group, int child)
{
    MySearchResultAdapter* a = getMyAdapter();
    const int groups = a->getGroupCount();
    // Callers may overshoot the end: child 5 in a last group of five children comes back to 4 and
    // so counts as unchanged. With no groups at all the group becomes -1 and nothing is shown.
    group = std::min(group, groups - 1);
    child = group >= 0 ? std::min(child, a->getChildrenCount(group) - 1) : child;
    const bool changed = group != a->lastClickedGroup || child != a->lastClickedChild;
    a->lastClickedGroup = group;
    a->lastClickedChild = child;
    if (group != -1 && child != -1)
        showChild(group, child);
    return changed;
}

bool MySearchResultListView::nextLastClicked()
{
    MySearchResultAdapter* a = getMyAdapter();
    if (!a)
        return false;
    int group = a->lastClickedGroup;
    int child = a->lastClickedChild;
    const int groups = a->getGroupCount();
    if (group != -1) {
        ++child;
        // With three children in group 0, child 2 steps to 3 and from there to child 0 of group 1.
        // In the last group the overshoot is left for finishMove to clamp.
        if (child > a->getChildrenCount(group) - 1 && group + 1 <= groups - 1) {
            ++group;
            child = 0;
        }
    } else if (groups > 0) {
        group = 0;
        child = 0;
    }
    return finishMove(group, child);
}

bool MySearchResultListView::prevLastClicked()
{
    MySearchResultAdapter* a = getMyAdapter();
    if (!a)
        return false;
    int group = a->lastClickedGroup;
    int child = a->lastClickedChild;
    if (group != -1) {
        --child;
        if (child < 0 && group > 0) {
            --group;
            child = a->getChildrenCount(group) - 1;
        }
    }
    return finishMove(group, child);
}

void MySearchResultListView::showChild(int group, int child)
{
    expandGroup(group);
    updateWidget();
    // A row already in view stays where it is.
    auto* list = dynamic_cast<MyExpandableListViewWidget*>(widget());
    const int start = list ? list->rowOfGroup(group) : -1;
    if (ListViewWidget* rows = list ? list->listWidget() : nullptr; rows && start >= 0) {
        // The group's own row comes first, so child 0 is the row right after it.
        ViewWidget* shown = rows->rowWidget(start + 1 + child);
        QAbstractScrollArea* area = rows->scrollArea();
        if (shown && shown->isVisible() && area && area->viewport()->isAncestorOf(shown)) {
            // Only a row wholly inside the viewport counts as shown; one cut off at an edge still
            // scrolls.
            const QRect r(shown->mapTo(area->viewport(), QPoint(0, 0)), shown->size());
            if (r.top() >= 0 && r.bottom() < area->viewport()->height())
                return;
        }
    }
    // Far from the rows built so far, or in a list not built yet.
    scrollToChild(group, child);
}

void MySearchResultListView::myRefresh()
{
    // The list redraws with its panel; nothing more to do here.
    MyUtil::post([] {});
}

void MySearchResultListView::changeNightMode()
{
    MyExpandableListView::changeNightMode();
    if (auto* a = getMyAdapter())
        a->changeNightMode();
}
