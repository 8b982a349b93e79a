/*
 * Flattens groups and the children of open groups into one run of row numbers and builds a widget
 * for a row when the inner list asks for it. syncContent recounts the rows into m_groupStart and
 * m_rowCount; rowAt and rowOfGroup translate between row numbers and group indexes from that
 * table, and buildRow turns a row into a group tile or a child row. A click on a tile runs
 * toggleGroup, which changes the expanded flag and rebuilds. The table is a snapshot, so a change
 * in the adapter's counts needs another syncContent before rows are looked up again.
 */
#include "uiutil/MyExpandableListViewWidget.h"

#include "uiutil/MyExpandableListAdapter.h"
#include "uiutil/MyExpandableListView.h"

#include "prgutil/FontProperty.h"
#include "uiutilandroid/LinearLayoutWidget.h"
#include "uiutilandroid/ListViewA.h"
#include "uiutilandroid/ListViewWidget.h"
#include "uiutilandroid/MyListViewAdapter.h"
#include "uiutilandroid/ViewHooks.h"
#include "uiutilandroid/ViewLayout.h"
#include "util/LegacyExtensions.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace {


// The open/close arrow of a group tile: a chevron pointing down when closed, up when open.
class ExpansionArrow : public ViewWidget {
public:
    ExpansionArrow(ViewState* state, QColor colour, bool open)
        : ViewWidget(state, nullptr, arrowParams(), nullptr, Deferred{}), m_colour(colour), m_open(open)
    {
        setObjectName(QStringLiteral("expandable_group_arrow"));
        // Clicks on the arrow fall through to the tile beneath, whose handler toggles the group.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        rebuild(true);
    }
    bool isOpen() const { return m_open; }
    /// The room a tile leaves at its sides, as list tiles do.
    static constexpr int kTileInset = 16;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ViewWidget::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(m_colour, 2.0);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        // In a 24 by 24 content rectangle this leaves a chevron 10 wide and 6 high.
        const QRectF r = QRectF(contentRect()).adjusted(7, 9, -7, -9);
        QPainterPath path;
        if (m_open) {
            path.moveTo(r.left(), r.bottom());
            path.lineTo(r.center().x(), r.top());
            path.lineTo(r.right(), r.bottom());
        } else {
            path.moveTo(r.left(), r.top());
            path.lineTo(r.center().x(), r.bottom());
            path.lineTo(r.right(), r.top());
        }
        p.drawPath(path);
    }

private:
    static ViewWidgetParams arrowParams()
    {
        ViewWidgetParams p = ViewWidgetParams::sized(24, 24);
        p.layout_marginLeft = 8;
        // The same inset as the tile's left padding in buildRow, so both sides stay equal when the
        // constant changes.
        p.layout_marginRight = kTileInset;
        p.layout_gravity = QStringLiteral("center_vertical");
        return p;
    }
    QColor m_colour;
    bool m_open;
};

// A plain box of a fixed height and colour: the line after a child row.
ViewWidget* dividerLine(ViewState* state, int height, const QColor& colour)
{
    ViewWidgetParams p = ViewWidgetParams::sized(-1, height);
    p.id = QStringLiteral("expandable_divider");
    p.backgroundColor = colour;
    return new ViewWidget(state, nullptr, p);
}

} // namespace

// Feeds the inner list from the owner's row table instead of stored items. The owner pointer is
// not owning and is cleared by the owner's destructor, after which the adapter reports 0 rows and
// builds none.
class MyExpandableListViewWidget::FlatAdapter : public MyListViewAdapter {
public:
    FlatAdapter(ListViewA* list, MyExpandableListViewWidget* widget) : MyListViewAdapter(list), owner(widget) {}
    ViewWidget* getView(int position, ViewState* state) override
    {
        return owner ? owner->buildRow(position, state) : nullptr;
    }
    // Counted from the groups: a list of many rows holds no item per row.
    int getCount() const override { return owner ? owner->rowCount() : 0; }
    MyExpandableListViewWidget* owner;
};

MyExpandableListViewWidget::MyExpandableListViewWidget(MyExpandableListView* listView, ViewState* state,
                                                       std::optional<QString> id, int layout_width,
                                                       int layout_height, std::optional<int> layout_marginTop,
                                                       QWidget* parent)
    : ViewWidget(state, listView,
                 [&] {
                     ViewWidgetParams p = ViewWidgetParams::sized(layout_width, layout_height);
                     p.id = id;
                     p.layout_marginTop = layout_marginTop;
                     return p;
                 }(),
                 parent, Deferred{}),
      m_list(std::make_shared<ListViewA>())
{
    setBuildOptions(BuildOptions::of(true, true, false));
    // The list always fills the height its parent gives it.
    if (getHeightConstraint() == -2) {
        // From -2 (wrap the content) to -1 (fill the parent), since the inner list does not shrink
        // to its rows; needHeight records that a height must come from outside.
        params().layout_height = -1;
        needHeight = true;
    }
    iconColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    m_list->id = QStringLiteral("expandable_list");
    m_list->shrinkWrap = false;
    // The adapter keeps a raw pointer to the list, which m_list holds alive, and one back to this
    // widget.
    m_adapter = std::make_shared<FlatAdapter>(m_list.get(), this);
    m_list->adapter = m_adapter;
    m_layout = new ViewLayout(ViewLayout::Mode::Fill, this);
    // Comes last because syncContent uses m_list and m_layout. Called from this constructor's
    // body, it reaches the overrides of this class, which the base constructor could not.
    rebuild(true);
}

MyExpandableListViewWidget::~MyExpandableListViewWidget() noexcept
{
    // The inner list may outlive this widget for a moment: it builds no more rows.
    m_adapter->owner = nullptr;
}

MyExpandableListView* MyExpandableListViewWidget::getListView() const
{
    return static_cast<MyExpandableListView*>(view());
}

QAbstractScrollArea* MyExpandableListViewWidget::scrollArea() const
{
    return m_listWidget ? m_listWidget->scrollArea() : nullptr;
}

std::pair<int, int> MyExpandableListViewWidget::rowAt(int row) const
{
    // Finds the last group starting at or before the row. With group 0 open on 3 children and
    // groups 1 and 2 closed, the starts are 0, 4 and 5: row 2 gives group 0, child 1, and row 4
    // gives group 1, child -1, its tile. A negative row or an empty table gives -1 for both. Rows
    // past the end are not detected, so callers must stay below rowCount().
    auto it = std::upper_bound(m_groupStart.begin(), m_groupStart.end(), row);
    const int group = int(it - m_groupStart.begin()) - 1;
    if (group < 0)
        return {-1, -1};
    return {group, row - m_groupStart[size_t(group)] - 1};
}

int MyExpandableListViewWidget::rowOfGroup(int group) const
{
    // Also covers an index that was valid before the adapter lost groups, as the table is what
    // counts here.
    if (group < 0 || group >= int(m_groupStart.size()))
        return -1;
    return m_groupStart[size_t(group)];
}

void MyExpandableListViewWidget::syncContent(bool deep)
{
    MyExpandableListView* v = getListView();
    MyExpandableListAdapter* adapter = v ? v->adapter.get() : nullptr;
    iconColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    m_groupStart.clear();
    int rows = 0;
    if (adapter) {
        const int groups = adapter->getGroupCount();
        m_groupStart.reserve(size_t(std::max(groups, 0)));
        for (int g = 0; g < groups; ++g) {
            m_groupStart.push_back(rows);
            // One row for the tile, plus the children when the group is open. A closed group is
            // not asked for its child count, and a negative count adds nothing.
            rows += 1 + (adapter->isGroupExpanded(g) ? std::max(0, adapter->getChildrenCount(g)) : 0);
        }
    }
    m_rowCount = rows;

    // Shares the view's controller with the inner list, so getScrollY and setSelectedChild on the
    // view act on this list's scrolling.
    if (v)
        m_list->scrollController = v->scrollController;
    // A deep sync, or the first one, goes through buildCustomWidget; a shallow one keeps the
    // widget that is there.
    m_listWidget = static_cast<ListViewWidget*>(deep || !m_list->widget() ? m_list->buildCustomWidget(state())
                                                                         : m_list->widget());
    m_layout->setWidgets({m_listWidget});
    // Asked for before this build: the rows are counted now, the list shows the row once it has built it.
    if (v && v->wantedChild) {
        const auto [group, child] = *v->wantedChild;
        // Cleared before the checks, so a request is tried once: one for a closed group or a child
        // out of range is dropped and cannot cause a jump in a later build.
        v->wantedChild.reset();
        const int start = rowOfGroup(group);
        if (start >= 0 && child >= 0 && adapter && adapter->isGroupExpanded(group) && child < adapter->getChildrenCount(group))
            m_listWidget->scrollToRow(start + 1 + child);
    }

    // The thumb follows the program background; the toolkit's own until that is known.
    if (QAbstractScrollArea* area = m_listWidget->scrollArea()) {
        QString sheet;
        if (const auto background = programBackgroundColor()) {
            const QColor thumb = LegacyExtensions::darkerOrBrighter(*background);
            sheet = QStringLiteral("QScrollBar:vertical{width:16px;background:transparent;margin:0}"
                                   "QScrollBar::handle:vertical{background:%1;border-radius:8px;min-height:30px}"
                                   "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0}"
                                   "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none}")
                        .arg(thumb.name());
        }
        // Setting a style sheet makes Qt restyle the scroll bar, so it is done only when the text
        // differs. An empty sheet brings back the toolkit's look.
        if (area->verticalScrollBar()->styleSheet() != sheet)
            area->verticalScrollBar()->setStyleSheet(sheet);
    }
}

ViewWidget* MyExpandableListViewWidget::buildRow(int row, ViewState* rowState)
{
    MyExpandableListView* v = getListView();
    MyExpandableListAdapter* adapter = v ? v->adapter.get() : nullptr;
    if (!adapter)
        return nullptr;
    // Row numbers refer to the table of the last syncContent, while the titles and flags below are
    // read from the adapter now.
    const auto [group, child] = rowAt(row);
    if (group < 0)
        return nullptr;

    if (child < 0) {
        // The group tile: its title row and the arrow on the title bar colour at 30 %.
        ViewWidget* title = adapter->getGroupView(group, rowState);
        if (title) {
            // The width is changed after the title was built, so it is rebuilt for the new value
            // to take effect.
            title->params().layout_width = -1;
            title->rebuild(false);
        }
        const bool open = adapter->isGroupExpanded(group);
        QColor background = LegacyExtensions::toColor(FontProperty::getNavBarBackground());
        background.setAlphaF(0.3);
        ViewWidgetParams p = ViewWidgetParams::sized(-1, -2);
        p.id = QStringLiteral("expandable_group_tile");
        p.backgroundColor = background;
        // The title keeps the same distance from the tile's left edge as the
        // arrow from its right one.
        p.paddingLeft = ExpansionArrow::kTileInset;
        p.onClickedWithGestureDetector = true;
        // The handler holds a guarded pointer, because a click may arrive when this widget is
        // already gone. It carries the group index rather than the row number, which shifts when
        // groups above open or close.
        QPointer<MyExpandableListViewWidget> self(this);
        p.onClicked = [self, toggled = group] {
            if (self)
                self->toggleGroup(toggled);
        };
        LinearLayoutWidgetOptions o;
        if (title)
            o.children << title;
        o.children << new ExpansionArrow(rowState, iconColor, open);
        auto* tile = new LinearLayoutWidget(rowState, nullptr, p, o);
        tile->setProperty("expanded", open);
        tile->setProperty("group", group);
        return tile;
    }

    ViewWidget* childRow = adapter->getChildView(group, child, rowState);
    if (!childRow)
        return nullptr;
    childRow->parentIsScrollView = true;
    // A child that needs a width from outside passes that need up to this widget, unless this one
    // has a width of its own.
    if (childRow->needWidth && !hasWidth())
        needWidth = true;
    // Rows scroll, so there is no parent height for a child to fill. Such a child gets a fixed
    // height of 150 and a pink background that makes it stand out, along with the notice.
    if (childRow->getHeightConstraint() == -1 || childRow->needHeight) {
        ViewHooks::notice(QStringLiteral("??????******  parentIsScrollView && height == MATCH_PARENT (e.g. "
                                         "ScrollView+Stack+Position)  id:")
                          + childRow->id().value_or(QStringLiteral("?")));
        childRow->params().layout_height = 150;
        // A height set on the view is changed too, so that it agrees with the one in the
        // parameters.
        if (childRow->view() && childRow->view()->layout_height)
            childRow->view()->layout_height = 150;
        childRow->params().backgroundColor = pinkAccent();
        childRow->needHeight = false;
        childRow->rebuild(false);
    }
    // The view's constructor sets both values, so a bare row appears only after both were reset.
    // With one of them missing, the line falls back to a height of 1 or to the program's
    // foreground colour.
    if (!v->dividerColor && !v->childDividerHeight)
        return childRow;
    const int height = int(v->childDividerHeight.value_or(1));
    const QColor colour = v->dividerColor ? *v->dividerColor : LegacyExtensions::toColor(FontProperty::getProgramForeground());
    ViewWidgetParams p = ViewWidgetParams::sized(-1, -2);
    p.id = QStringLiteral("expandable_child_row");
    LinearLayoutWidgetOptions o;
    o.isColumn = true;
    o.children = {childRow, dividerLine(rowState, height, colour)};
    auto* wrapped = new LinearLayoutWidget(rowState, nullptr, p, o);
    wrapped->setProperty("group", group);
    wrapped->setProperty("child", child);
    return wrapped;
}

void MyExpandableListViewWidget::toggleGroup(int group)
{
    MyExpandableListView* v = getListView();
    if (!v || !v->adapter)
        return;
    QAbstractScrollArea* area = scrollArea();
    // Where the tile is now, so that it stays there.
    int tileY = 0;
    // Must be measured before the rebuild. A tile without a row widget leaves tileY at 0 and so
    // ends up at the top of the viewport.
    if (m_listWidget && area) {
        if (ViewWidget* tile = m_listWidget->rowWidget(rowOfGroup(group)))
            tileY = tile->mapTo(area->viewport(), QPoint(0, 0)).y();
    }
    // Opening goes through the view's expandGroup, which first creates the placeholder rows an
    // adapter with its own data needs to hold the flag.
    if (v->adapter->isGroupExpanded(group))
        v->adapter->setGroupExpanded(group, false);
    else
        v->expandGroup(group);
    rebuild(true);
    if (m_listWidget && area) {
        // Looked up after the rebuild, from the new row heights. A tile that stood 120 below the
        // viewport's top and now starts at 900 needs the scroll value 780. Near the start of the
        // list the value stops at 0, and the scroll bar caps it at its maximum.
        const qint64 top = m_listWidget->heights().top(rowOfGroup(group));
        area->verticalScrollBar()->setValue(int(std::max<qint64>(0, top - tileY)));
    }
}
