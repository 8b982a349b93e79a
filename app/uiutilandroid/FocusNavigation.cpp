/*
 * Moves the keyboard focus between the widgets of a window, either by direction or along the tab
 * order. For a direction, moveFocus collects the focusable, reachable widgets with their window
 * rectangles, and nearestInDirection picks one by geometry alone. For the tab order,
 * focusNextInScope walks Qt's focus chain but hands over to lists, which step through their own
 * rows. Widgets under a layer that covers the whole window are left out of both. A newly focused
 * widget is scrolled into view, except where a list moves the focus itself.
 */
#include "uiutilandroid/FocusNavigation.h"

#include "uiutilandroid/ListViewWidget.h"
#include "util/MyUtil.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// How much more a step along the direction counts than one across it, so
// that the control straight ahead wins over a nearer one off to a side.
constexpr qint64 kMajorWeight = 13;

// QRect::right() and bottom() name the last pixel inside, so the edges are computed from the size
// instead: x 10 and width 20 give right 30. Rectangles that touch then share an edge value and
// have distance 0.
struct Edges {
    int left, top, right, bottom; // right and bottom exclusive
    explicit Edges(const QRect& r) : left(r.x()), top(r.y()), right(r.x() + r.width()), bottom(r.y() + r.height()) {}
};

// A candidate is ahead if it both starts and ends further along, so overlapping ones still
// qualify. Going down from 0..20, a candidate at 10..30 is ahead, while 5..15 is not because it
// ends earlier.
bool isAhead(const Edges& from, const Edges& to, FocusNavigation::Direction d)
{
    using D = FocusNavigation::Direction;
    switch (d) {
    case D::Down:
        return (from.top < to.top || from.bottom <= to.top) && from.bottom < to.bottom;
    case D::Up:
        return (from.bottom > to.bottom || from.top >= to.bottom) && from.top > to.top;
    case D::Right:
        return (from.left < to.left || from.right <= to.left) && from.right < to.right;
    case D::Left:
        return (from.right > to.right || from.left >= to.right) && from.left > to.left;
    }
    return false;
}

// Tells whether the two overlap across the direction of movement. The comparisons are strict, so
// rectangles that merely touch at an edge are not in line.
bool inBeam(const Edges& from, const Edges& to, FocusNavigation::Direction d)
{
    using D = FocusNavigation::Direction;
    if (d == D::Up || d == D::Down)
        return to.left < from.right && to.right > from.left;
    return to.top < from.bottom && to.bottom > from.top;
}

// The gap between the facing edges, clamped to 0 for candidates that overlap the start.
qint64 majorDistance(const Edges& from, const Edges& to, FocusNavigation::Direction d)
{
    using D = FocusNavigation::Direction;
    switch (d) {
    case D::Down:
        return std::max(0, to.top - from.bottom);
    case D::Up:
        return std::max(0, from.top - to.bottom);
    case D::Right:
        return std::max(0, to.left - from.right);
    case D::Left:
        return std::max(0, from.left - to.right);
    }
    return 0;
}

qint64 minorDistance(const Edges& from, const Edges& to, FocusNavigation::Direction d)
{
    using D = FocusNavigation::Direction;
    // Twice the distance of the centres, to stay in whole numbers.
    if (d == D::Up || d == D::Down)
        return std::abs((to.left + to.right) - (from.left + from.right));
    return std::abs((to.top + to.bottom) - (from.top + from.bottom));
}

ListViewWidget* innermostListOf(const QWidget* widget)
{
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
        if (auto* list = qobject_cast<ListViewWidget*>(p))
            return list;
    return nullptr;
}

/// The outermost list around the widget that does not hold `outside`.
ListViewWidget* outermostListOf(const QWidget* widget, const QWidget* outside)
{
    ListViewWidget* found = nullptr;
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
        if (auto* list = qobject_cast<ListViewWidget*>(p); list && !list->isAncestorOf(outside))
            found = list;
    return found;
}

/// The layers of the window the keyboard reaches, topmost first.
QList<const QWidget*> reachableLayers(const QWidget* window)
{
    QList<const QWidget*> layers;
    // Among sibling widgets the last child is stacked on top, hence the walk from the back.
    const QObjectList& children = window->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* w = qobject_cast<const QWidget*>(*it);
        if (!w || w->isWindow() || !w->isVisible())
            continue;
        layers.append(w);
        // A layer as large as the window covers everything below it, so the list ends there and
        // the keyboard stays within that layer and those above it.
        if (w->geometry().contains(window->rect()))
            break;
    }
    return layers;
}

} // namespace

std::optional<FocusNavigation::Direction> FocusNavigation::directionOfKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return Direction::Left;
    case Qt::Key_Right:
        return Direction::Right;
    case Qt::Key_Up:
        return Direction::Up;
    case Qt::Key_Down:
        return Direction::Down;
    default:
        return std::nullopt;
    }
}

// Returns the index of the best candidate, or -1 if none is ahead. A candidate in line beats one
// off line however near the latter is, and on a full tie the earlier one stays.
int FocusNavigation::nearestInDirection(const QRect& from, const QList<QRect>& candidates, Direction direction)
{
    const Edges src(from);
    int best = -1;
    bool bestInBeam = false;
    qint64 bestMajor = 0;
    qint64 bestScore = 0;
    for (int i = 0; i < candidates.size(); ++i) {
        const Edges to(candidates[i]);
        if (!isAhead(src, to, direction))
            continue;
        const bool beam = inBeam(src, to, direction);
        const qint64 major = majorDistance(src, to, direction);
        // Since this distance is doubled, its square is four times too large, and the factor 4 on
        // the major part restores the balance. A gap of 10 and centres 5 apart give 13 * 100 * 4 +
        // 10 * 10 = 5300.
        const qint64 minor = minorDistance(src, to, direction);
        // In line: the nearest ahead, then the most centred. Off line: weighted.
        const qint64 score = beam ? minor : kMajorWeight * major * major * 4 + minor * minor;
        bool better = false;
        if (best < 0)
            better = true;
        else if (beam != bestInBeam)
            better = beam;
        else if (beam)
            better = major < bestMajor || (major == bestMajor && score < bestScore);
        else
            better = score < bestScore;
        if (better) {
            best = i;
            bestInBeam = beam;
            bestMajor = major;
            bestScore = score;
        }
    }
    return best;
}

// A widget with a focus proxy only passes the focus on, so it is left out and the proxy can
// qualify on its own. Widgets that take focus by click alone do not count.
bool FocusNavigation::isKeyboardFocusable(const QWidget* widget)
{
    return widget && !widget->isWindow() && widget->isEnabled() && widget->isVisible() && widget->width() > 0
        && widget->height() > 0 && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy();
}

bool FocusNavigation::isReachable(const QWidget* widget)
{
    if (!widget)
        return false;
    const QWidget* window = widget->window();
    if (widget == window)
        return true;
    const auto layers = reachableLayers(window);
    // Without any visible child layer nothing can cover the widget, so it counts as reachable.
    if (layers.isEmpty())
        return true;
    for (const QWidget* layer : layers)
        if (layer == widget || layer->isAncestorOf(widget))
            return true;
    return false;
}

// Picks the topmost widget, and the leftmost among those with exactly the same top. Positions are
// taken in window coordinates because the candidates may have different parents.
QWidget* FocusNavigation::firstFocusableIn(QWidget* root)
{
    if (!root)
        return nullptr;
    QWidget* best = isKeyboardFocusable(root) ? root : nullptr;
    QPoint bestAt = best ? windowRect(best).topLeft() : QPoint();
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!isKeyboardFocusable(w))
            continue;
        const QPoint at = windowRect(w).topLeft();
        if (!best || at.y() < bestAt.y() || (at.y() == bestAt.y() && at.x() < bestAt.x())) {
            best = w;
            bestAt = at;
        }
    }
    return best;
}

bool FocusNavigation::moveFocus(QWidget* from, Direction direction)
{
    if (!from)
        return false;
    QWidget* window = from->window();
    // Both lists are filled together, so the index found among the rectangles also names the
    // widget.
    QList<QWidget*> widgets;
    QList<QRect> rects;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Neither its own container nor its own parts.
        if (w == from || w->isAncestorOf(from) || from->isAncestorOf(w))
            continue;
        if (!isKeyboardFocusable(w) || !isReachable(w))
            continue;
        widgets.append(w);
        rects.append(windowRect(w));
    }
    const int at = nearestInDirection(windowRect(from), rects, direction);
    if (at < 0)
        return false;
    focusByKeyboard(widgets[at]);
    return true;
}

// Tries the list around the starting widget first and walks the focus chain only when that list
// does not take the focus. False means that nothing was found.
bool FocusNavigation::focusNextInScope(QWidget* from, bool next)
{
    if (!from)
        return false;
    // A list builds its rows only as they come into view, so the focus chain
    // knows only some of them: the list walks its own rows.
    ListViewWidget* leaving = innermostListOf(from);
    if (leaving) {
        // Moved ends the search. NotInARow gives the list the chance to take the focus into its
        // rows, and any other outcome goes on to the chain outside.
        const auto result = leaving->tabWithin(from, next);
        if (result == ListViewWidget::TabResult::Moved)
            return true;
        if (result == ListViewWidget::TabResult::NotInARow && leaving->tabInto(next))
            return true;
    }
    // Rows join the focus chain when they are built, out of the list's place
    // in it: the list stands in the chain for all of them.
    QWidget* start = leaving ? static_cast<QWidget*>(leaving) : from;
    // The chain is a ring, so the walk normally ends on returning to the start. The limit bounds
    // it should the start not come up again.
    const qsizetype limit = from->window()->findChildren<QWidget*>().size() + 2;
    QWidget* w = start;
    for (qsizetype i = 0; i < limit; ++i) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            break;
        if (leaving && leaving->isAncestorOf(w))
            continue;
        // Anything inside a list that does not hold the starting widget is passed over, nested
        // lists included; the outermost list is entered as a whole when the walk reaches it.
        if (outermostListOf(w, from))
            continue;
        // A list is entered through tabInto and does not take the focus itself here. One that
        // holds the starting widget is passed over, since the walk is on its way out of it.
        if (auto* list = qobject_cast<ListViewWidget*>(w)) {
            if (list != leaving && !list->isAncestorOf(from) && isReachable(list) && list->tabInto(next))
                return true;
            continue;
        }
        if (!isKeyboardFocusable(w) || !isReachable(w))
            continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        ensureVisible(w);
        return true;
    }
    return false;
}

void FocusNavigation::focusByKeyboard(QWidget* widget)
{
    if (!widget)
        return;
    // The tab reason marks the focus as coming from the keyboard; a QLineEdit, for example, then
    // selects its text.
    widget->setFocus(Qt::TabFocusReason);
    ensureVisible(widget);
}

// Posts the attempt for later and repeats it while the widget is missing or hidden. With tries at
// 3 there are up to four attempts, after which it gives up silently.
void FocusNavigation::focusWhenShown(std::function<QWidget*()> target, int tries)
{
    MyUtil::postAfterEvent(qApp, [target = std::move(target), tries]() mutable {
        // The target is asked again on each attempt, so a widget built in the meantime is found
        // and no pointer is kept between attempts.
        QWidget* w = target ? target() : nullptr;
        if (w && w->isVisible()) {
            focusByKeyboard(w);
            return;
        }
        if (tries > 0)
            focusWhenShown(std::move(target), tries - 1);
    });
}

void FocusNavigation::ensureVisible(QWidget* widget)
{
    if (!widget)
        return;
    constexpr int kMargin = 4;
    // Goes through all ancestors from the inside out, so in nested scroll areas the inner one
    // moves first and the outer ones use the new position.
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            if (area->widget() && area->widget()->isAncestorOf(widget))
                area->ensureWidgetVisible(widget, kMargin, kMargin);
            // A QScrollArea is also a QAbstractScrollArea; going on here keeps it from being
            // scrolled a second time below.
            continue;
        }
        auto* area = qobject_cast<QAbstractScrollArea*>(p);
        if (!area || !area->viewport()->isAncestorOf(widget))
            continue;
        // A list that places its rows itself: move its bars by what is hidden.
        const QRect r(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        // In a viewport 200 high, whose last row is 199, a widget from 190 to 219 moves the bar by
        // 20 + 4. A widget higher than the viewport is not pulled up by its bottom edge, as that
        // would push its top out of view.
        const QRect view = area->viewport()->rect();
        QScrollBar* v = area->verticalScrollBar();
        if (r.top() < view.top())
            v->setValue(v->value() - (view.top() - r.top()) - kMargin);
        else if (r.bottom() > view.bottom() && r.height() <= view.height())
            v->setValue(v->value() + (r.bottom() - view.bottom()) + kMargin);
        QScrollBar* h = area->horizontalScrollBar();
        if (r.left() < view.left())
            h->setValue(h->value() - (view.left() - r.left()) - kMargin);
        else if (r.right() > view.right() && r.width() <= view.width())
            h->setValue(h->value() + (r.right() - view.right()) + kMargin);
    }
}

// Window coordinates make widgets with different parents comparable. A null widget gives an empty
// rectangle.
QRect FocusNavigation::windowRect(const QWidget* widget)
{
    if (!widget)
        return {};
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}
