/*
 * Keeps what a view should look like in plain fields and passes changes on to the one widget that
 * draws it. A setter stores its values and calls updateWidget, which rebuilds the widget at once
 * or, while an UpdateBatch lives, queues it for a single rebuild when the outermost batch ends;
 * before the first build there is no widget and the values just wait. Measuring walks the fields
 * of the view tree and needs no widget, while the on-screen getters read the live widget behind
 * the view's key. Batch depth and queue are globals shared by all views.
 */
#include "uiutilandroid/View.h"

#include "uiutilandroid/GlobalKey.h"
#include "uiutilandroid/ImageButton.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/ViewLayoutRules.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <atomic>
#include <utility>

namespace {
std::atomic<quint64> g_nextId{1};
} // namespace

View::View() : id(QString::number(g_nextId.fetch_add(1))) {}

View::~View() noexcept
{
    // Reads null when Qt has already deleted the widget, for instance together with its parent, so
    // it is not freed twice.
    if (ViewWidget* w = m_widget.data()) {
        // The widget outlives this object until the event loop turns, so its way back to the view
        // is cut first.
        w->m_view = nullptr;
        // The widget may be inside one of its own event handlers (a tap that
        // dropped this view), so it goes at the next turn of the event loop.
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
}

ViewWidget* View::releaseWidget()
{
    ViewWidget* w = m_widget.data();
    if (!w)
        return nullptr;
    m_widget = nullptr;
    w->m_view = nullptr;
    w->m_retained.reset();
    w->resetInteraction();
    // ViewLayout::setWidgets clears this again when a new parent takes the widget in.
    w->setOutOfLayout(true);
    if (key && key->currentWidget() == w)
        key->mount(nullptr);
    return w;
}

void View::setPadding(int left, int top, int right, int bottom)
{
    paddingLeft = left;
    paddingTop = top;
    paddingRight = right;
    paddingBottom = bottom;
    updateWidget();
}

void View::setLayoutMargin(int left, int top, int right, int bottom)
{
    layout_marginLeft = left;
    layout_marginTop = top;
    layout_marginRight = right;
    layout_marginBottom = bottom;
    updateWidget();
}

// Merges instead of replacing: what params leaves unset keeps its old value. A weight of 0 counts
// as unset, so a view of weight 2 stays at 2.
void View::setLayoutParams(const LayoutParams& params)
{
    if (params.width)
        layout_width = params.width;
    if (params.height)
        layout_height = params.height;
    if (params.weight != 0)
        layout_weight = params.weight;
    if (params.marginLeft)
        layout_marginLeft = params.marginLeft;
    if (params.marginTop)
        layout_marginTop = params.marginTop;
    if (params.marginRight)
        layout_marginRight = params.marginRight;
    if (params.marginBottom)
        layout_marginBottom = params.marginBottom;
    if (params.gravity)
        gravity = params.gravity;
    updateWidget();
}

LayoutParams View::getLayoutParams() const
{
    // An unset weight goes out as 0, which setLayoutParams reads as "leave the weight alone".
    LayoutParams p(layout_width, layout_height, layout_weight.value_or(0));
    p.marginLeft = layout_marginLeft;
    p.marginTop = layout_marginTop;
    p.marginRight = layout_marginRight;
    p.marginBottom = layout_marginBottom;
    return p;
}

void View::setBackgroundColor(const std::optional<QColor>& colour)
{
    backgroundColor = colour;
    updateWidget();
}

void View::setGravity(const QString& text)
{
    gravity = ViewLayoutRules::withTrailingBar(text);
    updateWidget();
}

void View::setVisibility(int code)
{
    visibility = code;
    updateWidget();
}

void View::setOnClickListener(std::function<void()> listener)
{
    onClickListener = std::move(listener);
    updateWidget();
}

void View::setOnLongClickListener(std::function<void()> listener)
{
    onLongClickListener = std::move(listener);
    updateWidget();
}

void View::setRoundedCorner()
{
    cornerRadiusTopLeft = cornerRadiusTopRight = cornerRadiusBottomRight = cornerRadiusBottomLeft = 5;
    updateWidget();
}

ViewWidget* View::buildCustomWidget(ViewState* state)
{
    return ensureWidget<ViewWidget>(state, [&] { return new ViewWidget(state, this); });
}

QList<ViewWidget*> View::getChildrenWidget(ViewState* state, const ViewList& views)
{
    // A snapshot: a build that changes the list cannot upset the walk.
    const QList<std::shared_ptr<View>> snapshot = views.list;
    QList<ViewWidget*> out;
    out.reserve(snapshot.size());
    // Null entries are skipped, so the result may be shorter than the list and its indexes need
    // not match.
    for (const auto& v : snapshot)
        if (v)
            out.append(v->buildCustomWidget(state));
    return out;
}

namespace {
// Counts the living batches: with two nested, the inner end goes from 2 to 1 and does nothing, the
// outer one reaches 0 and rebuilds.
int g_batchDepth = 0;
QList<QPointer<ViewWidget>>& batchedWidgets()
{
    static QList<QPointer<ViewWidget>> list;
    return list;
}
} // namespace

View::UpdateBatch::UpdateBatch() { ++g_batchDepth; }

View::UpdateBatch::~UpdateBatch()
{
    if (--g_batchDepth > 0)
        return;
    // Taken first: a rebuild may start a batch of its own.
    const QList<QPointer<ViewWidget>> widgets = std::exchange(batchedWidgets(), {});
    for (const auto& w : widgets) {
        if (!w)
            continue;
        // Cleared before the rebuild, so that a batch opened during it can queue this widget
        // again. Widgets further down keep the flag, since this loop still reaches them.
        w->m_batched = false;
        // A widget released during the batch has no view to be rebuilt from. Destructors are
        // noexcept, so an exception escaping from here would end the program.
        if (w->view())
            MyUtil::runGuarded([&] { w->rebuild(false); });
    }
}

void View::updateWidget()
{
    ViewWidget* w = m_widget.data();
    if (!w)
        return;
    if (g_batchDepth > 0) {
        if (!w->m_batched) {
            w->m_batched = true;
            batchedWidgets().append(w);
        }
        return;
    }
    w->rebuild(false);
}

// Adds the margins to either a fixed size or the children's extent, which is their sum along the
// stacking direction and their maximum across it. An unsized column with children 40 and 60 high,
// the second with a top margin of 10, measures 40 + 70 = 110.
int View::measure(bool width) const
{
    int children = 0;
    const ViewList* list = nullptr;
    bool sumAlong = false; // whether children are summed along the measured axis
    if (auto* ll = dynamic_cast<const LinearLayout*>(this)) {
        list = &ll->children;
        // An unset orientation counts as a column.
        const bool row = ll->orientation && *ll->orientation == 0;
        sumAlong = row ? width : !width;
    } else if (auto* sv = dynamic_cast<const ScrollViewA*>(this)) {
        list = &sv->children;
        sumAlong = !width;
    }
    if (list) {
        for (const auto& c : list->list) {
            if (!c)
                continue;
            const int m = c->measure(width);
            children = sumAlong ? children + m : qMax(children, m);
        }
    }
    const std::optional<int> size = width ? layout_width : layout_height;
    int own = 0;
    if (size && *size != MATCH_PARENT && *size != WRAP_CONTENT) {
        // A fixed size hides the children. The border is cut to a whole number before doubling:
        // 100 with a border of 1.5 gives 102.
        own = *size + (borderWidth ? 2 * int(*borderWidth) : 0);
        children = 0;
    }
    if (own == 0 && dynamic_cast<const ImageButton*>(this))
        own = width ? 50 : 42;
    const int m1 = (width ? layout_marginLeft : layout_marginTop).value_or(0);
    const int m2 = (width ? layout_marginRight : layout_marginBottom).value_or(0);
    return own + children + m1 + m2;
}

int View::getMeasuredWidth() const { return measure(true); }

int View::getMeasuredHeight() const { return measure(false); }

std::optional<QRect> View::getDrawingRect() const
{
    if (!key)
        return std::nullopt;
    QWidget* w = key->currentWidget();
    if (!w || !w->isVisible())
        return std::nullopt;
    QRect r = w->rect();
    if (auto* vw = qobject_cast<ViewWidget*>(w))
        r = vw->contentRect();
    // Relative to the top-level window, so rectangles compare only between views of the same
    // window.
    const QPoint origin = w->mapTo(w->window(), r.topLeft());
    return QRect(origin, r.size());
}

int View::getLeft() const
{
    const auto r = getDrawingRect();
    return r ? r->left() : 0;
}

int View::getTop() const
{
    const auto r = getDrawingRect();
    return r ? r->top() : 0;
}

int View::getRight() const
{
    const auto r = getDrawingRect();
    // QRect::right() would be one less: left 10 and width 100 give 110 here, not 109, which keeps
    // getWidth exact.
    return r ? r->left() + r->width() : 0;
}

int View::getBottom() const
{
    const auto r = getDrawingRect();
    return r ? r->top() + r->height() : 0;
}

int View::getWidth() const { return getRight() - getLeft(); }

int View::getHeight() const { return getBottom() - getTop(); }

QRect View::offsetDescendantRectToMyCoords(const View& other) const
{
    const auto mine = getDrawingRect();
    const auto theirs = other.getDrawingRect();
    if (!mine || !theirs)
        throw MyException(QStringLiteral("offsetDescendantRectToMyCoords: view not on screen"));
    // With this view at (20, 100) and the other at (30, 180) the result starts at (10, 80); it is
    // negative when the other lies further left or up.
    return QRect(theirs->topLeft() - mine->topLeft(), theirs->size());
}
