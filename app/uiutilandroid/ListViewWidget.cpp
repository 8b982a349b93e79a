/*
 * Shows a vertical list in which only the rows in view exist as widgets, with the scroll range
 * worked out from the heights measured so far. Building, scrolling, resizing and row changes lead
 * to layoutRows, which turns the scroll value into a first row, takes rows from the adapter until
 * the view is full, records their heights and drops the rest. As a new height can shift the
 * estimate for unmeasured rows, the range and value are set again with the first row held in
 * place. Focus and scroll requests move the bar first and look up the row's widget afterwards.
 */
#include "uiutilandroid/ListViewWidget.h"

#include "uiutilandroid/ListViewA.h"
#include "uiutilandroid/MyListViewAdapter.h"
#include "uiutilandroid/ScrollController.h"
#include "uiutilandroid/View.h"
#include "uiutilandroid/ViewHooks.h"
#include "uiutilandroid/ViewLayout.h"
#include "util/MyUtil.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

// ---- ListRowHeights ----

void ListRowHeights::reset(int count, int estimate)
{
    m_count = qMax(0, count);
    // At least 1, so that tops increase before anything is measured; with 0 they would all be
    // equal and rowAt would pick the last row.
    m_initialEstimate = qMax(1, estimate);
    m_knownSum = 0;
    m_knownCount = 0;
    // -1 marks a row not measured yet. The trees have one slot more than the rows because Fenwick
    // indexes start at 1.
    m_height.assign(size_t(m_count), -1);
    m_treeSum.assign(size_t(m_count) + 1, 0);
    m_treeCount.assign(size_t(m_count) + 1, 0);
}

// Takes differences, not absolute values. Node i covers the i & -i rows ending at row i - 1, and
// each step goes to the next node that contains the row: with 10 rows, row 4 updates nodes 5, 6
// and 8.
void ListRowHeights::add(int row, qint64 height, int known)
{
    for (int i = row + 1; i <= m_count; i += i & -i) {
        m_treeSum[size_t(i)] += height;
        m_treeCount[size_t(i)] += known;
    }
}

// Sums the rows before `row`, without the row itself, and counts how many of them are measured.
// prefix(7) adds nodes 7, 6 and 4.
std::pair<qint64, int> ListRowHeights::prefix(int row) const
{
    qint64 sum = 0;
    int known = 0;
    for (int i = qBound(0, row, m_count); i > 0; i -= i & -i) {
        sum += m_treeSum[size_t(i)];
        known += m_treeCount[size_t(i)];
    }
    return {sum, known};
}

void ListRowHeights::set(int row, int height)
{
    if (row < 0 || row >= m_count)
        return;
    int& h = m_height[size_t(row)];
    if (h == height)
        return;
    // A row measured again passes on only the change: from 40 to 55 adds 15 to the sums and
    // nothing to the known count.
    if (h >= 0) {
        add(row, height - h, 0);
        m_knownSum += height - h;
    } else {
        add(row, height, 1);
        m_knownSum += height;
        ++m_knownCount;
    }
    h = height;
}

// Kept as a double so that rounding happens once, in top: 1000 rows at 30.5 make 30500, not 30000.
double ListRowHeights::estimate() const
{
    return m_knownCount > 0 ? double(m_knownSum) / m_knownCount : double(m_initialEstimate);
}

// Measured heights plus the average for each unmeasured row before this one. With rows 0 and 1
// known as 40 and 60, top(5) is 100 + 3 * 50 = 250. Measuring a row anywhere can therefore move
// the tops of others.
qint64 ListRowHeights::top(int row) const
{
    const auto [sum, known] = prefix(row);
    return sum + qint64(std::llround((qBound(0, row, m_count) - known) * estimate()));
}

// Binary search for the last row whose top is not past the offset. An empty list also gives 0,
// which is then no valid row, so callers check the count.
int ListRowHeights::rowAt(qint64 offset) const
{
    if (m_count == 0)
        return 0;
    int lo = 0;
    int hi = m_count - 1;
    while (lo < hi) {
        // Rounded up, because lo = mid must make progress: with lo 3 and hi 4, rounding down would
        // give 3 again and the loop would not end.
        const int mid = lo + (hi - lo + 1) / 2;
        if (top(mid) <= offset)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// ---- The scroll area ----

class ListViewWidget::Area : public QAbstractScrollArea {
public:
    explicit Area(ListViewWidget* owner) : QAbstractScrollArea(owner), m_owner(owner)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        verticalScrollBar()->setSingleStep(20);
    }

    QSize sizeHint() const override
    {
        return QSize(m_hintWidth, int(qMin<qint64>(m_owner->m_heights.total(), QWIDGETSIZE_MAX)));
    }
    // A zero minimum lets the parent make the list smaller than its rows, which then scroll.
    QSize minimumSizeHint() const override { return QSize(0, 0); }

    int m_hintWidth = 0;

protected:
    // Rows are placed from the bar's value by layoutRows, so the viewport's contents are not
    // shifted here.
    void scrollContentsBy(int, int) override { m_owner->layoutRows(false); }
    void resizeEvent(QResizeEvent* e) override
    {
        QAbstractScrollArea::resizeEvent(e);
        m_owner->layoutRows(false);
        // A new width can change row heights and move the row asked for, so it is sought again.
        m_owner->showWantedRow();
    }

private:
    ListViewWidget* m_owner;
};

// ---- ListViewWidget ----

ListViewWidget::ListViewWidget(ListViewA* view, ViewState* state, QWidget* parent)
    : ViewWidget(state, view, ViewWidgetParams{}, parent, Deferred{})
{
    setBuildOptions(BuildOptions::of(true, true, false));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_area = new Area(this);
    m_area->setObjectName(QStringLiteral("listArea"));
    l->addWidget(m_area);
    m_area->viewport()->installEventFilter(this);
    // actionTriggered comes from user actions such as dragging, stepping or the wheel, not from
    // setValue, so the list's own scrolling leaves the wanted row alone.
    connect(m_area->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { m_wantedRow.reset(); });
    rebuild(true);
}

ListViewWidget::~ListViewWidget() noexcept
{
    // The area is a child widget, deleted later by the base class destructor, so its pointer is
    // still valid here.
    if (ListViewA* v = getListView(); v && v->scrollController)
        v->scrollController->detach(m_area);
}

ListViewA* ListViewWidget::getListView() const { return static_cast<ListViewA*>(view()); }

QAbstractScrollArea* ListViewWidget::scrollArea() const { return m_area; }

// Positions come out in ascending order from the map, which tabInto relies on for its first and
// last row. An entry whose widget was deleted elsewhere is passed over.
QList<int> ListViewWidget::builtRows() const
{
    QList<int> out;
    for (const auto& [i, w] : m_rows)
        if (w)
            out.append(i);
    return out;
}

ViewWidget* ListViewWidget::rowWidget(int position) const
{
    auto it = m_rows.find(position);
    return it == m_rows.end() ? nullptr : it->second.data();
}

void ListViewWidget::scrollToRow(int position)
{
    // Callers ask before the rebuild that counts the row's items has run, and
    // the rows around it may still change height or the list its size: the
    // row is kept in view until the user scrolls or the list gets new items.
    m_wantedRow = position;
    // Until the row has been shown, a change of the item count in syncContent does not cancel the
    // request.
    m_wantedRowShown = false;
    showWantedRow();
}

void ListViewWidget::showWantedRow()
{
    if (!m_wantedRow || m_inLayout)
        return;
    const int position = *m_wantedRow;
    // The request is kept: the row may be counted by a later build.
    if (position < 0 || position >= m_count)
        return;
    QWidget* vp = m_area->viewport();
    QScrollBar* bar = m_area->verticalScrollBar();
    const bool shrink = getListView() && getListView()->shrinkWrap.value_or(false);
    // Each pass lays out the rows around the estimate and learns their
    // heights, which moves the row: a few passes bring it whole into view.
    for (int pass = 0; pass < 4; ++pass) {
        // The range is set by the last layout, which may predate the row's items.
        const int maxScroll = int(qMin<qint64>(qMax<qint64>(0, m_heights.total() - vp->height()), INT_MAX));
        // setValue clamps to the maximum, so the range is raised first. It is not lowered here;
        // layoutRows sets the exact one.
        if (!shrink)
            bar->setMaximum(qMax(bar->maximum(), maxScroll));
        const int value = int(qMin<qint64>(m_heights.top(position), INT_MAX));
        // A changed value runs layoutRows through scrollContentsBy; an unchanged one emits
        // nothing, so the layout is called directly.
        if (bar->value() != value)
            bar->setValue(value);
        else
            layoutRows(false);
        ViewWidget* row = rowWidget(position);
        if (!row)
            return;
        const QRect r = row->geometry();
        // The second test accepts a row lying across the top edge: one 900 high at the top of a
        // 600 high view can never be contained whole.
        if (vp->rect().contains(r) || (r.top() <= 0 && r.bottom() >= 0)) {
            m_wantedRowShown = true;
            return;
        }
    }
}

void ListViewWidget::syncContent(bool deep)
{
    // The rows are made anew: the focus waits on the list, out of the way of the rows that go.
    const std::optional<FocusedRow> kept = focusedRow();
    if (kept)
        m_area->viewport()->setFocus(Qt::OtherFocusReason);
    ListViewA* v = getListView();
    const bool shrink = v && v->shrinkWrap.value_or(false);
    // Without shrink-wrap only enough rows to fill the given height are built, so the list cannot
    // take its height from them; it asks for -1, the MATCH_PARENT of makeRow's message.
    if (!shrink && getHeightConstraint() == -2) {
        params().layout_height = -1;
        needHeight = true;
    }
    const int count = v && v->adapter ? v->adapter->getCount() : 0;
    // m_count starts at -1, so the first build comes through here even for an empty list. With an
    // equal count the scroll position and learnt heights are kept.
    if (count != m_count) {
        for (auto& [i, w] : m_rows)
            if (w) {
                w->hide();
                w->deleteLater();
            }
        m_rows.clear();
        m_count = count;
        // A row already shown belonged to the old items; one still waited for may be among the new
        // ones.
        if (m_wantedRowShown)
            m_wantedRow.reset();
        // The old average is a better first guess for the new items than the fixed 30.
        m_heights.reset(count, m_heights.count() > 0 ? int(m_heights.estimate()) : 30);
        // Comes after the count and heights are replaced, since a changed value runs layoutRows at
        // once.
        m_area->verticalScrollBar()->setValue(0);
    }
    if (v && v->scrollController)
        v->scrollController->attach(m_area, Qt::Vertical);
    m_area->setVerticalScrollBarPolicy(shrink ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Rows are built afresh on every build of the list; scrolling only adds the new ones.
    layoutRows(deep);
    showWantedRow();
    // A row the rebuilt list does not hold is no longer asked for.
    if (m_wantedRow && *m_wantedRow >= m_count)
        m_wantedRow.reset();
    if (kept && !restoreFocus(*kept)) {
        // The row may come into view once the owner has scrolled (a group opened or closed).
        QPointer<ListViewWidget> self(this);
        const FocusedRow later = *kept;
        QMetaObject::invokeMethod(
            this,
            [self, later] {
                // Tried only while the viewport still holds the waiting focus; if it has moved
                // elsewhere, it stays there.
                if (self && self->m_area->viewport()->hasFocus() && !self->restoreFocus(later))
                    self->m_area->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    }
}

namespace {
/// Rows with nothing to focus (lines, titles) are passed over, a few at most.
constexpr int kMaxSkippedRows = 50;

// The place in this list identifies a control across a rebuild, so the order must depend only on
// the widget tree: the root first, then its descendants as findChildren gives them.
QList<QWidget*> tabStopsOf(QWidget* root)
{
    QList<QWidget*> stops;
    if ((root->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
        stops.append(root);
    for (QWidget* w : root->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            stops.append(w);
    return stops;
}
} // namespace

// The stop is -1 when the focused widget is not itself a tab stop; restoreFocus then takes the
// row's first one. Focus on the viewport itself counts as no row.
std::optional<ListViewWidget::FocusedRow> ListViewWidget::focusedRow() const
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !m_area->viewport()->isAncestorOf(focus))
        return std::nullopt;
    for (const auto& [i, w] : m_rows)
        if (w && (w == focus || w->isAncestorOf(focus)))
            return FocusedRow{i, int(tabStopsOf(w).indexOf(focus))};
    return std::nullopt;
}

bool ListViewWidget::restoreFocus(const FocusedRow& kept)
{
    ViewWidget* row = rowWidget(kept.row);
    if (!row)
        return false;
    const QList<QWidget*> stops = tabStopsOf(row);
    // A stop beyond the rebuilt row's controls falls back to the first: stop 3 in a row that now
    // has two goes to stop 0.
    QWidget* target = kept.stop >= 0 && kept.stop < stops.size() ? stops[kept.stop] : (stops.isEmpty() ? nullptr : stops[0]);
    if (!target)
        return false;
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

void ListViewWidget::showRow(int position)
{
    if (position < 0 || position >= m_count)
        return;
    // Moving by keyboard counts as the user's scrolling, so an earlier scrollToRow no longer
    // holds.
    m_wantedRow.reset();
    QScrollBar* bar = m_area->verticalScrollBar();
    const qint64 top = m_heights.top(position);
    const qint64 bottom = m_heights.top(position + 1);
    const int view = m_area->viewport()->height();
    // Scrolls no further than needed. With rows 50 high, a view of 200 and the bar at 0, row 4
    // ends at 250, so the bar goes to 50.
    if (top < bar->value())
        bar->setValue(int(qMin<qint64>(top, INT_MAX)));
    else if (bottom > bar->value() + view)
        bar->setValue(int(qMin<qint64>(qMax<qint64>(0, bottom - view), INT_MAX)));
    // Needed when the bar did not move, as only a changed value lays out by itself.
    layoutRows(false);
}

bool ListViewWidget::moveFocusWithin(QWidget* from, FocusNavigation::Direction direction)
{
    using D = FocusNavigation::Direction;
    if (direction != D::Up && direction != D::Down)
        return false;
    int at = -1;
    for (const auto& [i, w] : m_rows)
        if (w && (w == from || w->isAncestorOf(from))) {
            at = i;
            break;
        }
    if (at < 0)
        return false;
    const int step = direction == D::Down ? 1 : -1;
    for (int target = at + step, tries = 0; target >= 0 && target < m_count && tries < kMaxSkippedRows;
         target += step, ++tries) {
        // Rows are followed by number from here, since scrolling may drop the row that holds
        // `from`.
        showRow(target);
        if (QWidget* f = FocusNavigation::firstFocusableIn(rowWidget(target))) {
            FocusNavigation::focusByKeyboard(f);
            return true;
        }
    }
    return false;
}

namespace {
// Unlike tabStopsOf, this leaves the choice to FocusNavigation and takes a null root, which
// rowWidget returns for a row not built.
QList<QWidget*> keyboardStopsOf(QWidget* root)
{
    QList<QWidget*> stops;
    if (!root)
        return stops;
    if (FocusNavigation::isKeyboardFocusable(root))
        stops.append(root);
    for (QWidget* w : root->findChildren<QWidget*>())
        if (FocusNavigation::isKeyboardFocusable(w))
            stops.append(w);
    return stops;
}
} // namespace

int ListViewWidget::rowOf(const QWidget* widget) const
{
    if (!widget)
        return -1;
    for (const auto& [i, w] : m_rows)
        if (w && (w == widget || w->isAncestorOf(widget)))
            return i;
    return -1;
}

// The step sets both the direction and the end at which a row is entered. A start outside the
// list, such as -1 when going back from row 0, returns false at once.
bool ListViewWidget::focusRowControl(int position, int step)
{
    for (int target = position, tries = 0; target >= 0 && target < m_count && tries < kMaxSkippedRows;
         target += step, ++tries) {
        showRow(target);
        const QList<QWidget*> stops = keyboardStopsOf(rowWidget(target));
        if (!stops.isEmpty()) {
            FocusNavigation::focusByKeyboard(step > 0 ? stops.first() : stops.last());
            return true;
        }
    }
    return false;
}

ListViewWidget::TabResult ListViewWidget::tabWithin(QWidget* from, bool next)
{
    const int at = rowOf(from);
    if (at < 0)
        return TabResult::NotInARow;
    const QList<QWidget*> stops = keyboardStopsOf(rowWidget(at));
    qsizetype index = stops.indexOf(from);
    // Focus may sit on a widget inside a stop; the first stop that contains it then counts as the
    // current place.
    for (qsizetype i = 0; index < 0 && i < stops.size(); ++i)
        if (stops[i]->isAncestorOf(from))
            index = i;
    const int step = next ? 1 : -1;
    // With three stops, going on from index 1 reaches 2, while from index 2 the move passes to the
    // next row. A widget that matches no stop also leaves the row.
    if (index >= 0 && index + step >= 0 && index + step < stops.size()) {
        FocusNavigation::focusByKeyboard(stops[index + step]);
        return TabResult::Moved;
    }
    return focusRowControl(at + step, step) ? TabResult::Moved : TabResult::LeftTheList;
}

bool ListViewWidget::tabInto(bool next)
{
    const QList<int> rows = builtRows();
    if (rows.isEmpty())
        return false;
    return next ? focusRowControl(rows.first(), 1) : focusRowControl(rows.last(), -1);
}

int ListViewWidget::rowHeightFor(ViewWidget* row, int width) const { return ViewLayout::heightAt(row, width); }

// Gives a parented, filtered and shown row, or null when there is no adapter, it throws or it
// returns nothing. The caller stores the row in m_rows.
ViewWidget* ListViewWidget::makeRow(int position)
{
    ListViewA* v = getListView();
    if (!v || !v->adapter)
        return nullptr;
    ViewWidget* row = nullptr;
    try {
        const RetainViews keep;
        row = v->adapter->getView(position, state());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        row = nullptr;
    }
    if (!row)
        return nullptr;
    ++m_rowsBuilt;
    // Has the row hold a view that names another widget as its own; lock() yields null for a view
    // no shared_ptr owns.
    if (View* rv = row->view(); rv && rv->widget() != row)
        if (auto keep = rv->weak_from_this().lock())
            row->retainView(std::move(keep));
    row->parentIsScrollView = true;
    if (row->needWidth && !hasWidth())
        needWidth = true;
    // A row that wants its parent's height has none to match inside a scrolled list, so it gets a
    // fixed 150 and a conspicuous background.
    if (row->getHeightConstraint() == -1 || row->needHeight) {
        ViewHooks::notice(QStringLiteral("??????******  parentIsScrollView && height == MATCH_PARENT (e.g. "
                                         "ScrollView+Stack+Position)  id:")
                          + row->id().value_or(QStringLiteral("?")));
        row->params().layout_height = 150;
        if (row->view() && row->view()->layout_height)
            row->view()->layout_height = 150;
        row->params().backgroundColor = pinkAccent();
        row->rebuild(false);
        row->needHeight = false;
    }
    // setParent hides a widget, so it is skipped for a row already in place and comes before
    // show().
    if (row->parentWidget() != m_area->viewport())
        row->setParent(m_area->viewport());
    // Installing the filter again on a row the adapter returned twice does not duplicate it.
    row->installEventFilter(this);
    // Showing lays the row out at its size: at the list's width its texts are laid out once, for good.
    if (const int width = m_area->viewport()->width(); width > 0 && row->width() != width)
        row->resize(width, row->height());
    row->show();
    return row;
}

void ListViewWidget::dropRow(int position)
{
    auto it = m_rows.find(position);
    if (it == m_rows.end())
        return;
    if (ViewWidget* w = it->second.data()) {
        // A row on its way out must not schedule another layout.
        w->removeEventFilter(this);
        w->hide();
        // The row may be inside its own event handler.
        w->deleteLater();
    }
    m_rows.erase(it);
}

void ListViewWidget::layoutRows(bool rebuildVisible)
{
    // Showing or placing rows can lead back here; the nested call is dropped, not queued.
    if (m_inLayout)
        return;
    m_inLayout = true;
    ListViewA* v = getListView();
    const bool shrink = v && v->shrinkWrap.value_or(false);
    QWidget* vp = m_area->viewport();
    const int width = vp->width();
    // A shrink-wrapped list has no limit, so the loop below builds all its rows.
    const int viewHeight = shrink ? INT_MAX : vp->height();
    QScrollBar* bar = m_area->verticalScrollBar();

    if (rebuildVisible) {
        // The positions are copied because dropRow and the assignment change the map during the
        // walk.
        std::vector<int> old;
        for (const auto& [i, w] : m_rows)
            old.push_back(i);
        for (int i : old) {
            ViewWidget* before = rowWidget(i);
            ViewWidget* again = i < m_count ? makeRow(i) : nullptr;
            // An adapter may return the same widget again, which must not be dropped.
            if (again != before) {
                dropRow(i);
                if (again)
                    m_rows[i] = again;
            }
        }
    }

    // The first row in view, and where the offset lies within it.
    const qint64 offset = bar->value();
    const int first = m_heights.rowAt(offset);
    const qint64 within = offset - m_heights.top(first);
    struct Placed {
        int row;
        int top; // relative to the first row's top
        int height;
    };
    std::vector<Placed> placed;
    qint64 y = 0;
    int last = first - 1;
    // With rows 50 high, offset 120 and a view of 100, first is 2 and within is 20, so rows 2, 3
    // and 4 are placed and the loop stops at y = 150.
    for (int i = first; i < m_count && (y - within) < viewHeight; ++i) {
        ViewWidget* row = rowWidget(i);
        if (!row) {
            row = makeRow(i);
            if (row)
                m_rows[i] = row;
        }
        // A row that could not be made is recorded with height 0, so it takes no space.
        const int h = row ? rowHeightFor(row, width) : 0;
        m_heights.set(i, h);
        placed.push_back({i, int(y), h});
        y += h;
        last = i;
    }
    // Rows out of view go.
    std::vector<int> gone;
    for (const auto& [i, w] : m_rows)
        if (i < first || i > last || !w)
            gone.push_back(i);
    for (int i : gone)
        dropRow(i);

    // The range follows the heights learnt; the first row keeps its place.
    const qint64 total = m_heights.total();
    const int maxScroll = int(qMin<qint64>(qMax<qint64>(0, total - vp->height()), INT_MAX));
    // Heights learnt above change the estimate for rows before the first. If row 100's top goes
    // from 3000 to 3200, an offset of 3010 becomes 3210 and the picture does not jump.
    const qint64 anchored = m_heights.top(first) + within;
    const QSignalBlocker block(bar);
    bar->setRange(0, shrink ? 0 : maxScroll);
    bar->setPageStep(vp->height());
    bar->setValue(int(qMin<qint64>(anchored, maxScroll)));
    // Read back from the bar because its value may have been capped: with the first top at 500,
    // 520 wanted and a maximum of 510, the shift is 10 instead of 20.
    const qint64 shift = bar->value() - m_heights.top(first);
    // Each row was measured above: measuring lays its texts out again.
    for (const Placed& p : placed)
        if (ViewWidget* row = rowWidget(p.row))
            row->setGeometry(0, int(p.top - shift), width, p.height);
    int hintWidth = 0;
    for (const auto& [i, w] : m_rows)
        if (w)
            hintWidth = qMax(hintWidth, ViewLayout::boundedHint(w).width());
    // Shrink-wrapped lists report each time, because their height hint follows the total even when
    // the width stays the same.
    if (hintWidth != m_area->m_hintWidth || shrink) {
        m_area->m_hintWidth = hintWidth;
        m_area->updateGeometry();
        updateGeometry();
    }
    m_inLayout = false;
}

void ListViewWidget::scheduleLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the layout, so a change arriving during it can schedule another pass.
            m_layoutPending = false;
            layoutRows(false);
            showWantedRow();
        },
        Qt::QueuedConnection);
}

bool ListViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A row that changes its size is measured again.
    if (event->type() == QEvent::LayoutRequest && (watched == m_area->viewport() || qobject_cast<ViewWidget*>(watched)))
        scheduleLayout();
    return ViewWidget::eventFilter(watched, event);
}
