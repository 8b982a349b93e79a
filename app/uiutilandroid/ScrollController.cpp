/*
 * Reads and moves the scroll bar of whichever area is attached, the orientation choosing the bar.
 * Without a visible area reads give 0 and moves do nothing. A jump or a new animation first stops
 * the running one, so that two never drive the bar at once.
 */
#include "uiutilandroid/ScrollController.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

#include <cmath>

ScrollController::ScrollController() = default;
ScrollController::~ScrollController() noexcept = default;

void ScrollController::attach(QAbstractScrollArea* area, Qt::Orientation orientation)
{
    m_area = area;
    m_orientation = orientation;
}

void ScrollController::detach(QAbstractScrollArea* area)
{
    // An area that is no longer the attached one is ignored, so an old widget going away cannot
    // cut off its successor.
    if (m_area == area)
        m_area = nullptr;
}

QScrollBar* ScrollController::scrollBar() const
{
    if (!m_area)
        return nullptr;
    return m_orientation == Qt::Vertical ? m_area->verticalScrollBar() : m_area->horizontalScrollBar();
}

bool ScrollController::hasClients() const { return m_area && m_area->isVisible() && scrollBar(); }

double ScrollController::offset() const { return hasClients() ? scrollBar()->value() : 0; }

double ScrollController::maxScrollExtent() const { return hasClients() ? scrollBar()->maximum() : 0; }

void ScrollController::jumpTo(double offset)
{
    if (!hasClients())
        return;
    if (m_animation)
        m_animation->stop();
    scrollBar()->setValue(int(std::lround(offset)));
}

void ScrollController::animateTo(double offset, int ms, const QEasingCurve& curve)
{
    if (!hasClients())
        return;
    if (m_animation)
        m_animation->stop();
    auto* anim = new QVariantAnimation(this);
    m_animation = anim;
    anim->setStartValue(double(scrollBar()->value()));
    // The target is not limited here; the bar limits each step, so 500 with a maximum of 300 stops
    // at 300.
    anim->setEndValue(offset);
    anim->setDuration(ms);
    anim->setEasingCurve(curve);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // The bar is looked up at each step, since the area may go away during the animation.
        if (auto* bar = scrollBar())
            bar->setValue(int(std::lround(v.toDouble())));
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}
