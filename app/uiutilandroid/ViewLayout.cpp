/*
 * Measures child widgets and places them as a row, a column, a stack or a filled box, with the
 * arithmetic left to ViewLayoutRules. setWidgets settles which widgets belong to the layout; Qt
 * then asks the hint functions for the wanted size and calls setGeometry, which applies the
 * rectangles worked out by compute. Heights found for a width are cached until invalidate, so
 * whatever changes the arrangement has to call it. While setWidgets shows widgets, a ShowBatch
 * holds back the layouts from the host up to its window and runs them once afterwards.
 */
#include "uiutilandroid/ViewLayout.h"

#include "uiutilandroid/ViewWidget.h"

#include <QWidget>

using Rules = ViewLayoutRules;

ViewLayout::ViewLayout(Mode mode, QWidget* parent) : QLayout(parent), m_mode(mode)
{
    // compute and the hints use the full rectangle and read neither margins nor spacing, so both
    // are zero.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The view decides its own bounds; the layout must not impose any.
    setSizeConstraint(QLayout::SetNoConstraint);
}

ViewLayout::~ViewLayout() noexcept
{
    // Frees the layout items only; a widget item does not own its widget.
    while (!m_items.isEmpty())
        delete m_items.takeFirst();
}

void ViewLayout::setMode(Mode mode)
{
    // An unchanged value returns early, so repeated rebuilds of a view do not throw away the
    // cached heights or ask for a new layout pass.
    if (m_mode == mode)
        return;
    m_mode = mode;
    invalidate();
}

void ViewLayout::setAlignment(ViewLayoutRules::LinearAlignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    invalidate();
}

void ViewLayout::setStretchChildren(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    invalidate();
}

QList<QWidget*> ViewLayout::widgets() const
{
    QList<QWidget*> out;
    for (QLayoutItem* it : m_items)
        if (QWidget* w = it->widget())
            out.append(w);
    return out;
}

namespace {
// Marks widgets that setWidgets hid while removing them. To Qt that hide() looks like a caller's
// explicit wish, and the mark tells the two apart.
constexpr const char* kDetached = "viewLayoutDetached";
}

// The items are replaced only when the list or its order differs, but visibility is settled on
// every call. Removed widgets that have already moved to another parent are left alone.
void ViewLayout::setWidgets(const QList<QWidget*>& ws)
{
    QWidget* host = parentWidget();
    if (widgets() != ws) {
        // Copied before the items go, because widgets() reads them.
        const QList<QWidget*> old = widgets();
        while (!m_items.isEmpty())
            delete m_items.takeFirst();
        for (QWidget* w : old)
            if (!ws.contains(w) && w->parentWidget() == host) {
                // Hidden first: a show that Qt queued when it joined the layout
                // must not bring it up later as a window of its own.
                w->hide();
                w->setProperty(kDetached, true);
                // Without a parent the widget no longer dies with the host, so its owner has to
                // delete it.
                w->setParent(nullptr);
            }
        for (QWidget* w : ws) {
            // A widget moved from another layout leaves that one first.
            if (QWidget* p = w->parentWidget(); p && p != host && p->layout())
                p->layout()->removeWidget(w);
            // Reparents the widget to the host and comes back through addItem.
            addWidget(w);
        }
        invalidate();
    }
    // Made before the loop because it notes which widgets are hidden at this moment.
    ShowBatch batch(host, ws);
    for (QWidget* w : ws) {
        // View widgets settle their own visibility. A plain widget is shown only when nobody hid
        // it explicitly or when the hide came from a removal here, so a caller's own hide()
        // survives.
        if (auto* vw = qobject_cast<ViewWidget*>(w)) {
            vw->setOutOfLayout(false);
            vw->applyVisibility();
        } else if (host && w->isHidden()
                 && (!w->testAttribute(Qt::WA_WState_ExplicitShowHide) || w->property(kDetached).toBool())) {
            w->show();
        }
        // The mark has served; left in place, it would make a later call override an explicit
        // hide.
        w->setProperty(kDetached, QVariant());
    }
}

void ViewLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* ViewLayout::itemAt(int index) const
{
    // Qt walks a layout by index until it gets null, so an index past the end is a normal
    // question.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* ViewLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // The item now belongs to the caller.
    QLayoutItem* it = m_items.takeAt(index);
    invalidate();
    return it;
}

int ViewLayout::count() const { return int(m_items.size()); }

void ViewLayout::invalidate()
{
    // Cached heights depend on the children's content, so they go whenever Qt reports a change,
    // such as a child's updateGeometry.
    m_hfwCache.clear();
    QLayout::invalidate();
}

QList<QWidget*> ViewLayout::laidOut() const
{
    QList<QWidget*> out;
    // A hidden widget makes its item empty, unless its size policy retains the size, and so takes
    // no room.
    for (QLayoutItem* it : m_items)
        if (!it->isEmpty() && it->widget())
            out.append(it->widget());
    return out;
}

QSize ViewLayout::boundedHint(QWidget* w)
{
    QSize h = w->sizeHint();
    // Qt reports "no hint" as -1, which would shrink the sums: (-1, 20) becomes (0, 20).
    if (!h.isValid())
        h = h.expandedTo(QSize(0, 0));
    return h.expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
}

int ViewLayout::heightAt(QWidget* w, int width)
{
    int h = w->hasHeightForWidth() ? w->heightForWidth(width) : -1;
    if (h < 0)
        h = boundedHint(w).height();
    return qBound(w->minimumHeight(), h, w->maximumHeight());
}

namespace {
/// The width hint that places a child across a column; a child that fills the width tightly needs none.
int crossHint(QWidget* w, bool fill, bool loose) { return fill && !loose ? 0 : ViewLayout::boundedHint(w).width(); }

Rules::FlexChoice choiceOf(QWidget* w)
{
    if (auto* vw = qobject_cast<ViewWidget*>(w))
        return vw->flexChoice();
    return {};
}

Rules::StackAnchors anchorsOf(QWidget* w)
{
    if (auto* vw = qobject_cast<ViewWidget*>(w))
        if (vw->parentIsStack)
            return Rules::stackAnchors(vw->getLayoutGravity(), vw->getWidthConstraint(), vw->getHeightConstraint());
    return {};
}
} // namespace

// Gives the rectangle for each child that takes part, in r's coordinates, without moving anything.
// setGeometry applies the result, and heightForWidth uses it to learn the widths.
QList<ViewLayout::Placed> ViewLayout::compute(const QRect& r) const
{
    const QList<QWidget*> ws = laidOut();
    QList<Placed> out;
    out.reserve(ws.size());
    switch (m_mode) {
    case Mode::Fill:
        for (QWidget* w : ws)
            out.append({w, r});
        return out;
    case Mode::Stack:
        for (QWidget* w : ws) {
            QRect c = Rules::stackChildRect(anchorsOf(w), r.size(), boundedHint(w));
            // Anchors on both sides can stretch a child past its own bounds: one stretched to 300
            // with a maximum of 200 becomes 200 wide and keeps its left edge.
            c.setSize(c.size().expandedTo(w->minimumSize()).boundedTo(w->maximumSize()));
            out.append({w, c.translated(r.topLeft())});
        }
        return out;
    case Mode::Row: {
        QList<Rules::FlexItem> items;
        QList<Rules::FlexChoice> choices;
        for (QWidget* w : ws) {
            const Rules::FlexChoice c = choiceOf(w);
            choices.append(c);
            Rules::FlexItem it;
            // A hint costs a text layout; a tight share that ignores its content needs none.
            it.hint = c.flex > 0 && c.tight && !c.contentLoose ? 0 : boundedHint(w).width();
            it.min = w->minimumWidth();
            it.max = w->maximumWidth();
            it.flex = c.flex;
            it.tight = c.tight;
            it.contentLoose = c.contentLoose;
            items.append(it);
        }
        // Widths are shared out first, because the height of wrapped text below depends on the
        // width a child really gets.
        const auto mainSlots = Rules::distributeMain(items, r.width(), m_alignment.main);
        for (qsizetype i = 0; i < ws.size(); ++i) {
            QWidget* w = ws[i];
            const int width = mainSlots[i].size;
            const bool fill = m_stretch || choices[i].crossFill;
            const Rules::Slot cross = Rules::placeCross(heightAt(w, width), r.height(), m_alignment.cross, fill,
                                                        choices[i].crossLoose);
            out.append({w, QRect(r.x() + mainSlots[i].pos, r.y() + cross.pos, width, cross.size)});
        }
        return out;
    }
    case Mode::Column: {
        QList<Rules::FlexItem> items;
        QList<Rules::Slot> crosses;
        // The order is reversed from a row: the width across is settled first, since the height
        // that enters the distribution is measured at that width.
        for (QWidget* w : ws) {
            const Rules::FlexChoice c = choiceOf(w);
            const bool fill = m_stretch || c.crossFill;
            const Rules::Slot cross =
                Rules::placeCross(crossHint(w, fill, c.crossLoose), r.width(), m_alignment.cross, fill, c.crossLoose);
            crosses.append(cross);
            Rules::FlexItem it;
            it.hint = heightAt(w, cross.size);
            it.min = w->minimumHeight();
            it.max = w->maximumHeight();
            it.flex = c.flex;
            it.tight = c.tight;
            it.contentLoose = c.contentLoose;
            items.append(it);
        }
        const auto mainSlots = Rules::distributeMain(items, r.height(), m_alignment.main);
        for (qsizetype i = 0; i < ws.size(); ++i)
            out.append({ws[i], QRect(r.x() + crosses[i].pos, r.y() + mainSlots[i].pos, crosses[i].size, mainSlots[i].size)});
        return out;
    }
    }
    return out;
}

void ViewLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    for (const Placed& p : compute(rect))
        if (p.widget->geometry() != p.rect)
            p.widget->setGeometry(p.rect);
}

QSize ViewLayout::sizeHint() const
{
    int w = 0;
    int h = 0;
    const QList<QWidget*> ws = laidOut();
    // With an unpositioned child of 100 x 40 and a positioned one of 300 x 20 the stack asks for
    // 100 x 40; with the positioned one alone it asks for 300 x 20.
    bool anyUnpositioned = false;
    if (m_mode == Mode::Stack)
        for (QWidget* c : ws)
            anyUnpositioned |= !anchorsOf(c).positioned;
    for (QWidget* c : ws) {
        const QSize s = boundedHint(c);
        switch (m_mode) {
        case Mode::Row:
            w += s.width();
            h = qMax(h, s.height());
            break;
        case Mode::Column:
            w = qMax(w, s.width());
            h += s.height();
            break;
        case Mode::Stack:
            // Positioned children do not size a stack that has others.
            if (anyUnpositioned && anchorsOf(c).positioned)
                break;
            [[fallthrough]];
        case Mode::Fill:
            w = qMax(w, s.width());
            h = qMax(h, s.height());
            break;
        }
    }
    return QSize(w, h);
}

QSize ViewLayout::minimumSize() const
{
    int w = 0;
    int h = 0;
    for (QWidget* c : laidOut()) {
        // Takes the minimum set on the child, not its hint, so a container may shrink below its
        // content.
        const QSize s = c->minimumSize();
        if (m_mode == Mode::Row) {
            w += s.width();
            h = qMax(h, s.height());
        } else if (m_mode == Mode::Column) {
            w = qMax(w, s.width());
            h += s.height();
        } else {
            w = qMax(w, s.width());
            h = qMax(h, s.height());
        }
    }
    return QSize(w, h);
}

bool ViewLayout::hasHeightForWidth() const
{
    for (QWidget* c : laidOut())
        if (c->hasHeightForWidth())
            return true;
    return false;
}

int ViewLayout::heightForWidth(int width) const
{
    if (auto it = m_hfwCache.constFind(width); it != m_hfwCache.constEnd())
        return *it;
    int h = 0;
    if (m_mode == Mode::Column) {
        // Flex children count with their own height: the room they share is
        // what is being measured.
        for (QWidget* c : laidOut()) {
            const Rules::FlexChoice ch = choiceOf(c);
            const bool fill = m_stretch || ch.crossFill;
            const Rules::Slot cross =
                Rules::placeCross(crossHint(c, fill, ch.crossLoose), width, m_alignment.cross, fill, ch.crossLoose);
            h += heightAt(c, cross.size);
        }
    } else {
        // A height of 0 is enough here: in these modes the widths do not depend on it, and only
        // the widths are read.
        const QList<Placed> placed = compute(QRect(0, 0, width, 0));
        for (const Placed& p : placed)
            h = qMax(h, heightAt(p.widget, p.rect.width()));
    }
    m_hfwCache.insert(width, h);
    return h;
}

Qt::Orientations ViewLayout::expandingDirections() const { return {}; }

ShowBatch::ShowBatch(QWidget* host, const QList<QWidget*>& widgets) : m_host(host)
{
    if (!host)
        return;
    // Only widgets hidden now can come up during the batch. With none, no layout is paused and the
    // destructor has nothing to do.
    for (QWidget* w : widgets)
        if (w->isHidden())
            m_hidden.append(w);
    if (m_hidden.isEmpty())
        return;
    for (QWidget* p = host; p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (QLayout* l = p->layout(); l && l->isEnabled()) {
            // Layouts that were already disabled are not recorded, so an inner batch does not wake
            // those paused by an outer one.
            l->setEnabled(false);
            m_paused.append(l);
        }
}

ShowBatch::~ShowBatch()
{
    // Enabled again first, because activate() does nothing on a disabled layout.
    for (const auto& l : m_paused)
        if (l)
            l->setEnabled(true);
    bool shown = false;
    // Widgets may have stayed hidden through their own visibility; if none came up, no layout pass
    // is needed.
    for (const auto& w : m_hidden)
        shown = shown || (w && !w->isHidden());
    if (!shown || !m_host)
        return;
    // What the last show would have done, innermost first.
    for (QWidget* p = m_host; p && p->isVisible(); p = p->parentWidget()) {
        if (QLayout* l = p->layout())
            l->activate();
        else
            break;
        if (p->isWindow())
            break;
    }
}
