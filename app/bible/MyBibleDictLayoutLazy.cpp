/*
 * Lays out verse text close to the viewport and moves the scroll bar by what that changed. Queued
 * requests, scroll bar changes, viewport resizes and direct calls all end in run, which finds and
 * watches the scroll area, lays out nearby views, lets the containers take their new heights and
 * repeats until a round changes nothing. m_pending merges queued requests, m_running keeps the
 * pass's own scrolling from starting another pass, and m_screenOnly narrows one pass to the
 * screen, with a delayed pass for the rest.
 */
#include "bible/MyBibleDictLayoutLazy.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextWidget.h"
#include "uiutilandroid/TableLayout.h"
#include "uiutilandroid/TableLayoutWidget.h"
#include "uiutilandroid/ViewLayout.h"
#include "util/MyUtil.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {
// A pass that keeps finding new views to lay out stops after this many rounds.
constexpr int kMaxRounds = 6;
// After a screen-only pass: the text around the screen once the first one is painted.
constexpr int kIdleDelayMs = 40;

// Leaves out views that have no widget yet and widgets that are not lazy, since a pass has nothing
// to do for them.
void collect(std::vector<MyBibleDictTextWidget*>& out, const std::shared_ptr<View>& view)
{
    if (!view)
        return;
    if (auto* w = dynamic_cast<MyBibleDictTextWidget*>(view->widget()); w && w->isLazy())
        out.push_back(w);
}
} // namespace

// A plain pointer is enough: the layout creates this object for itself and owns it.
MyBibleDictLayoutLazy::MyBibleDictLayoutLazy(MyBibleDictLayout* layout) : m_layout(layout) {}

MyBibleDictLayoutLazy::~MyBibleDictLayoutLazy() noexcept = default;

void MyBibleDictLayoutLazy::request()
{
    // During a pass requests are dropped, so that size changes made by the pass do not queue
    // another one.
    if (m_pending || m_running)
        return;
    m_pending = true;
    // With this as the context object, Qt discards the queued call if the object is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the pass, so that an exception in it cannot leave the flag set and
            // block every later request.
            m_pending = false;
            try {
                run();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        },
        Qt::QueuedConnection);
}

void MyBibleDictLayoutLazy::requestScreenFirst()
{
    // Set even when a pass is already queued; that pass then becomes the screen-only one.
    m_screenOnly = true;
    request();
}

QAbstractScrollArea* MyBibleDictLayoutLazy::findScrollArea() const
{
    // The search starts above the layout's own widget and takes the nearest scroll area. Outside a
    // scroll area the result is null and run does nothing.
    QWidget* root = m_layout->widget();
    for (QWidget* p = root ? root->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p))
            return area;
    return nullptr;
}

void MyBibleDictLayoutLazy::watch(QAbstractScrollArea* area)
{
    // Each pass calls this, so the early return keeps connections from piling up. m_area is a
    // QPointer and turns null when its area is destroyed, in which case there is nothing to
    // detach.
    if (m_area == area)
        return;
    if (m_area) {
        m_area->viewport()->removeEventFilter(this);
        disconnect(m_area->verticalScrollBar(), nullptr, this, nullptr);
    }
    m_area = area;
    area->viewport()->installEventFilter(this);
    // Laid out before the newly shown text is painted.
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_running)
            return;
        try {
            run();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

bool MyBibleDictLayoutLazy::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the area is being destroyed its children still
    // send events here, and the half-destroyed area must not be touched.
    if (event->type() == QEvent::Resize && m_area && watched == m_area->viewport())
        request();
    return QObject::eventFilter(watched, event);
}

// The widgets come in reading order, which run relies on when it takes the first suitable one as
// its anchor.
std::vector<MyBibleDictTextWidget*> MyBibleDictLayoutLazy::textWidgets() const
{
    std::vector<MyBibleDictTextWidget*> out;
    for (const auto& child : m_layout->children) {
        if (auto table = std::dynamic_pointer_cast<TableLayout>(child)) {
            for (const auto& row : table->rows)
                if (row)
                    for (const auto& cell : row->children)
                        collect(out, cell);
        } else {
            collect(out, child);
        }
    }
    return out;
}

std::vector<TableLayoutWidget*> MyBibleDictLayoutLazy::virtualTables() const
{
    std::vector<TableLayoutWidget*> out;
    for (const auto& child : m_layout->children)
        if (auto table = std::dynamic_pointer_cast<TableLayout>(child))
            if (auto* w = dynamic_cast<TableLayoutWidget*>(table->widget()); w && w->isVirtual())
                out.push_back(w);
    return out;
}

void MyBibleDictLayoutLazy::syncGeometry(QAbstractScrollArea* area, const std::vector<MyBibleDictTextWidget*>& widgets,
                                         bool dirty)
{
    auto* scroll = qobject_cast<QScrollArea*>(area);
    QWidget* content = scroll ? scroll->widget() : nullptr;
    if (!content)
        return;
    // The containers between the scroll content and the text widgets, innermost first.
    QList<QWidget*> chain;
    for (MyBibleDictTextWidget* w : widgets) {
        // Verses of one row share their parent. A parent seen before needs no second climb,
        // because its ancestors are already in the chain.
        QWidget* p = w->parentWidget();
        if (!p || chain.contains(p))
            continue;
        for (; p && p != content; p = p->parentWidget())
            if (!chain.contains(p))
                chain.append(p);
    }
    chain.append(content);
    // Layouts cache their size hints; without invalidating them, the heights before the last
    // change would be used again.
    if (dirty)
        for (QWidget* w : chain)
            if (QLayout* l = w->layout())
                l->invalidate();
    // As the scroll view sizes its content: the viewport's width, the height that width needs.
    const int width = area->viewport()->width();
    int height = content->hasHeightForWidth() ? content->heightForWidth(width) : ViewLayout::boundedHint(content).height();
    height = qMax(height, content->minimumHeight());
    if (content->size() != QSize(width, height))
        content->resize(width, height);
    // Goes from the content inwards, so that its new size is handed down. Activating now moves the
    // widgets at once; otherwise placed would read their old positions.
    for (auto it = chain.crbegin(); it != chain.crend(); ++it)
        if (QLayout* l = (*it)->layout())
            l->activate();
}

std::vector<MyBibleDictLayoutLazy::Placed> MyBibleDictLayoutLazy::placed(
    QWidget* viewport, const std::vector<MyBibleDictTextWidget*>& widgets) const
{
    std::vector<Placed> out;
    out.reserve(widgets.size());
    // The vertical place of each parent in the viewport, mapped once and shared by its children. A
    // parent at -300 with a view at y 250 and height 100 gives top -50 and bottom 50: partly on
    // screen.
    QHash<QWidget*, int> origins;
    for (MyBibleDictTextWidget* w : widgets) {
        QWidget* parent = w->parentWidget();
        if (!parent || w->isHidden())
            continue;
        auto it = origins.find(parent);
        if (it == origins.end())
            it = origins.insert(parent, parent->mapTo(viewport, QPoint(0, 0)).y());
        const int top = it.value() + w->y();
        out.push_back({w, top, top + w->height()});
    }
    return out;
}

int MyBibleDictLayoutLazy::run()
{
    if (m_running || !m_layout->lazyTextLayout)
        return 0;
    QWidget* root = m_layout->widget();
    if (!root || !root->isVisible())
        return 0;
    QAbstractScrollArea* area = findScrollArea();
    if (!area)
        return 0;
    m_running = true;
    // Clears m_running on each way out, exceptions included; a flag left set would stop all later
    // passes.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_running};
    watch(area);

    QWidget* viewport = area->viewport();
    QScrollBar* bar = area->verticalScrollBar();
    // Scrolled to the end (a thumb dragged down): the end stays in view
    // while the heights above are corrected.
    const bool atEnd = bar->maximum() > 0 && bar->value() >= bar->maximum();
    auto widgets = textWidgets();
    auto* focus = [&]() -> MyBibleDictTextWidget* {
        auto view = m_layout->lazyFocus.lock();
        return view ? dynamic_cast<MyBibleDictTextWidget*>(view->widget()) : nullptr;
    }();

    // Taken only now, after the early returns, so a pass that could not run leaves the wish to the
    // next one. The delayed run then finds it false and works with the full margin.
    const bool screenOnly = std::exchange(m_screenOnly, false);
    if (screenOnly && !m_idlePending) {
        m_idlePending = true;
        MyUtil::postDelayed(
            this,
            [this] {
                m_idlePending = false;
                try {
                    run();
                } catch (...) {
                    MyUtil::msgError(std::current_exception());
                }
            },
            kIdleDelayMs);
    }
    int laidOut = 0;
    bool dirty = false;
    for (int round = 0; round < kMaxRounds; ++round) {
        // Virtual tables may have built other rows in the last round, so the widgets are gathered
        // afresh.
        if (round > 0)
            widgets = textWidgets();
        syncGeometry(area, widgets, dirty);
        const auto places = placed(viewport, widgets);
        const int h = viewport->height();
        // For a viewport 800 high the margin is 400, so views reaching into -400 to 1200 are laid
        // out; a screen-only pass takes just 0 to 800.
        const int margin = screenOnly ? 0 : h / 2;
        int focusTop = 0;
        bool hasFocus = false;
        // Where a scroll is about to go, so that it lands on laid-out text.
        for (const Placed& p : places)
            if (p.widget == focus) {
                focusTop = p.top;
                hasFocus = true;
                break;
            }

        // The first laid-out view that starts on screen stays where it is:
        // the reader saw it there. Else the first that starts on screen.
        const Placed* anchor = nullptr;
        for (const Placed& p : places)
            if (p.top >= 0 && p.top < h && p.widget->isLaidOut()) {
                anchor = &p;
                break;
            }
        if (!anchor)
            for (const Placed& p : places)
                if (p.top >= 0 && p.top < h) {
                    anchor = &p;
                    break;
                }
        // A verse taller than the screen can start above it and end below it, and then nothing
        // starts on screen. The first view that ends below the top edge is held instead.
        if (!anchor)
            for (const Placed& p : places)
                if (p.bottom > 0) {
                    anchor = &p;
                    break;
                }
        MyBibleDictTextWidget* anchorWidget = anchor ? anchor->widget : nullptr;
        const int anchorTop = anchor ? anchor->top : 0;

        bool changed = false;
        for (const Placed& p : places) {
            const bool near = p.bottom > -margin && p.top < h + margin;
            const bool nearFocus = hasFocus && p.bottom > focusTop - margin && p.top < focusTop + h + margin;
            if ((!near && !nearFocus) || p.widget->isLaidOut())
                continue;
            // Counts each view laid out, including those for which layOutNow reports no change;
            // only a reported change calls for another round.
            ++laidOut;
            if (p.widget->layOutNow()) {
                p.widget->updateGeometry();
                changed = true;
            }
        }
        // Virtual tables build the rows near the screen as it is now.
        for (TableLayoutWidget* table : virtualTables())
            if (table->updateWindow())
                changed = true;
        if (!changed)
            break;
        dirty = true;
        syncGeometry(area, textWidgets(), dirty);
        dirty = false;
        // atEnd was read before any height changed. A text that fits the screen has maximum 0 and
        // does not count as scrolled to its end.
        if (atEnd) {
            bar->setValue(bar->maximum());
        } else if (anchorWidget) {
            // If the anchor stood at 120 and now stands at 180, moved is 60, and raising the
            // scroll value by 60 brings it back to 120.
            const int moved = anchorWidget->mapTo(viewport, QPoint(0, 0)).y() - anchorTop;
            if (moved != 0)
                bar->setValue(bar->value() + moved);
        }
    }
    return laidOut;
}
