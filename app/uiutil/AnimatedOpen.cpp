/*
 * Holds the current content widget and, during a slide, the one it replaces. update() decides
 * whether a change moves, starts the animation and swaps the widgets; place() then derives
 * position, stacking and visibility from m_progress, m_isOpening and the panel's size. Each
 * animation step and each resize runs place() again, and a progress of 1 means rest. Sub-panel
 * pointers are only compared, never followed.
 */
#include "uiutil/AnimatedOpen.h"

#include <QVariantAnimation>

namespace {
constexpr int kSlideMs = 300;
} // namespace

AnimatedOpen::AnimatedOpen(bool isVertical, QWidget* parent) : QWidget(parent), vertical(isVertical)
{
    setObjectName(QStringLiteral("animatedOpen"));
}

AnimatedOpen::~AnimatedOpen() noexcept = default;

bool AnimatedOpen::isAnimating() const
{
    // The controller is kept after its slide has finished, so its existence alone says nothing.
    return m_controller && m_controller->state() == QAbstractAnimation::Running;
}

QPointF AnimatedOpen::slideOffset(bool opening, bool isVertical, double progress)
{
    // Opening at progress 0.25 leaves the layer 0.75 of its size away, closing at 0.25 only 0.25.
    // The offset is positive, so layers come and go at the bottom or right edge.
    const double away = opening ? 1.0 - progress : progress;
    return isVertical ? QPointF(0, away) : QPointF(away, 0);
}

void AnimatedOpen::update(QWidget* newChild, const void* subPanel, int newStackSize)
{
    if (!m_started) {
        // The first content shows without motion.
        m_started = true;
        m_stackSize = newStackSize;
        m_subPanel = subPanel;
        m_progress = 1;
    } else if (subPanel != m_subPanel && newStackSize != m_stackSize) {
        m_isOpening = newStackSize >= m_stackSize;
        if (m_child != newChild)
            m_previousChild = m_child;
        m_stackSize = newStackSize;
        m_subPanel = subPanel;
        // A slide still under way is dropped first, as two controllers would both write
        // m_progress.
        delete m_controller.data();
        auto* controller = new QVariantAnimation(this);
        controller->setStartValue(0.0);
        controller->setEndValue(1.0);
        controller->setDuration(kSlideMs);
        connect(controller, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_progress = v.toDouble();
            place();
        });
        connect(controller, &QVariantAnimation::finished, this, [this] {
            m_progress = 1;
            // Another parent may have taken the widget meanwhile; hiding it there would blank that
            // place.
            if (m_previousChild && m_previousChild->parentWidget() == this)
                m_previousChild->hide();
            place();
        });
        m_controller = controller;
        m_progress = 0;
        controller->start();
    } else {
        m_subPanel = subPanel;
    }
    if (m_child != newChild) {
        // The widget about to slide out must stay visible, so only content replaced without a
        // slide is hidden here.
        if (m_child && m_child != m_previousChild && m_child->parentWidget() == this)
            m_child->hide();
        m_child = newChild;
    }
    if (m_child) {
        // Qt hides a widget when its parent changes, so the show() below is needed even for one
        // that was visible.
        m_child->setParent(this);
        // Sized before it shows: else it shows at its size hint, and a long
        // list builds and lays out rows for its whole length first. Before
        // this panel shows, its own size comes first and place() follows it.
        if (isVisible() && !m_child->isVisible() && m_child->size() != size())
            m_child->setGeometry(rect());
        m_child->show();
    }
    if (m_previousChild && m_previousChild->parentWidget() != this)
        m_previousChild->setParent(this);
    place();
}

void AnimatedOpen::place()
{
    const QRect r = rect();
    const bool running = m_progress < 1;
    auto moved = [&](QWidget* w, QPointF offset) {
        w->setGeometry(r.translated(int(offset.x() * r.width()), int(offset.y() * r.height())));
        w->show();
    };
    // The moving layer is on top in both directions: new content slides over the old when opening,
    // old content slides off the new when closing.
    if (m_isOpening) {
        if (m_previousChild) {
            if (running) {
                moved(m_previousChild, QPointF(0, 0));
                m_previousChild->lower();
            } else if (m_previousChild->parentWidget() == this) {
                m_previousChild->hide();
            }
        }
        if (m_child) {
            moved(m_child, running ? slideOffset(true, vertical, m_progress) : QPointF(0, 0));
            m_child->raise();
        }
    } else {
        if (m_child) {
            moved(m_child, QPointF(0, 0));
            m_child->lower();
        }
        if (m_previousChild) {
            if (running) {
                moved(m_previousChild, slideOffset(false, vertical, m_progress));
                m_previousChild->raise();
            } else if (m_previousChild->parentWidget() == this) {
                m_previousChild->hide();
            }
        }
    }
}

void AnimatedOpen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}
