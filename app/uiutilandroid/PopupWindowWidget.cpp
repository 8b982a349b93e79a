/*
 * Floats one content widget over an overlay widget and keeps it in place there. New content, a
 * resize of the overlay and a layout request from the content all lead to place(), which measures
 * the content, asks ViewLayoutRules for an offset and a width limit, and sets the geometry of both
 * widgets. An event filter on the application watches for Escape and for mouse presses while the
 * pop-up is visible, and is removed again in the destructor.
 */
#include "uiutilandroid/PopupWindowWidget.h"

#include "uiutilandroid/ViewLayoutRules.h"
#include "uiutilandroid/ViewWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

PopupWindowWidget::PopupWindowWidget(QWidget* overlay, double x, double y, std::optional<int> width,
                                     std::optional<int> height)
    : QWidget(overlay), m_overlay(overlay), m_x(x), m_y(y), m_width(width), m_height(height)
{
    setObjectName(QStringLiteral("popupWindow"));
    qApp->installEventFilter(this);
    if (overlay)
        overlay->installEventFilter(this);
}

PopupWindowWidget::~PopupWindowWidget() noexcept
{
    qApp->removeEventFilter(this);
    // A view's widget goes back to its view instead of dying with the pop-up.
    if (auto* vw = qobject_cast<ViewWidget*>(m_content.data()); vw && vw->view()) {
        // This has to happen here: the QWidget base destructor deletes whatever is still a child.
        vw->hide();
        vw->setParent(nullptr);
    }
}

void PopupWindowWidget::setContent(QWidget* content)
{
    // The same content is only placed again; going on would detach or delete the very widget that
    // is to be shown.
    if (m_content == content) {
        place();
        return;
    }
    if (QWidget* old = m_content.data()) {
        if (auto* vw = qobject_cast<ViewWidget*>(old); vw && vw->view()) {
            vw->hide();
            vw->setParent(nullptr);
        } else {
            old->deleteLater();
        }
    }
    m_content = content;
    if (content) {
        content->setParent(this);
        content->installEventFilter(this);
        content->show();
    }
    place();
}

void PopupWindowWidget::setBackground(std::optional<QColor> colour)
{
    m_background = colour;
    update();
}

QPoint PopupWindowWidget::referencePoint() const
{
    // The box sits at (x, y) of the overlay: the on-screen test starts there.
    // Counting (x, y) twice pushed every pop-up asked for right of or below
    // the middle of the window off its place.
    return QPoint(int(std::lround(m_x)), int(std::lround(m_y)));
}

void PopupWindowWidget::place()
{
    QWidget* c = m_content.data();
    // m_placing stops an event raised while the geometry is being set from starting a second
    // placement inside the first.
    if (!c || !m_overlay || m_placing)
        return;
    m_placing = true;
    // The box's constraints: tight with a given size, loose otherwise.
    QSize child = c->sizeHint().expandedTo(c->minimumSize()).boundedTo(c->maximumSize());
    // The width is fixed before the height, because heightForWidth below needs the final width.
    if (m_width)
        child.setWidth(*m_width);
    if (m_height)
        child.setHeight(*m_height);
    else if (c->hasHeightForWidth())
        child.setHeight(c->heightForWidth(child.width()));
    const QSize screen = m_overlay->size();
    // A given height wins; otherwise wrapping content is measured at the narrower of its own width
    // and w. Content 300 wide is measured at 200 for w = 200, but at 300 for w = 400.
    auto heightAt = [&](int w) {
        if (m_height)
            return *m_height;
        return c->hasHeightForWidth() ? c->heightForWidth(qMin(child.width(), w)) : child.height();
    };
    const auto placement = ViewLayoutRules::popupPlacement(referencePoint(), child, screen, m_offset, heightAt);
    m_offset = placement.offset;
    // Narrowing can make wrapped content taller: 300 wide with a maxWidth of 180 becomes 180 wide,
    // with its height taken anew at 180.
    if (placement.maxWidth) {
        const int w = qMin(child.width(), *placement.maxWidth);
        child = QSize(w, heightAt(w));
    }
    // A point of (100, 500) with an offset of (0, -120) puts the top left corner at (100, 380).
    const QPoint at = QPoint(int(std::lround(m_x)), int(std::lround(m_y))) + m_offset;
    setGeometry(QRect(at, child));
    c->setGeometry(QRect(QPoint(0, 0), child));
    raise();
    m_placing = false;
}

bool PopupWindowWidget::isTopmost() const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return false;
    const QObjectList& siblings = parent->children();
    // Later siblings are stacked above earlier ones, and raise() moves a widget to the end of the
    // list, so only what follows this pop-up can cover it.
    for (qsizetype i = siblings.indexOf(const_cast<PopupWindowWidget*>(this)) + 1; i < siblings.size(); ++i) {
        auto* w = qobject_cast<QWidget*>(siblings[i]);
        if (w && w->isVisible() && (qobject_cast<PopupWindowWidget*>(w) || w->inherits("MyModalRoute")))
            return false;
    }
    return true;
}

bool PopupWindowWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && onEscape && isVisible()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The application filter also sees events sent to objects that are not widgets, such as
        // the native window; the cast skips those.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == window() && isTopmost()) {
            // Runs through a copy, as the callback may close the pop-up and destroy the member
            // that holds it; nothing of this object is touched afterwards.
            auto cb = onEscape;
            cb();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && isVisible() && onOutsidePress) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* me = static_cast<QMouseEvent*>(event);
        // A press travels up the parent chain: react once, to its first receiver.
        const auto stamp = std::make_pair(me->timestamp(), me->globalPosition());
        const bool seen = m_lastPress && *m_lastPress == stamp;
        m_lastPress = stamp;
        if (!seen && w && w->window() == window() && !isAncestorOf(w) && w != this) {
            auto cb = onOutsidePress;
            cb(); // the press still reaches the widget beneath
        }
    }
    if ((watched == m_overlay && event->type() == QEvent::Resize)
        || (watched == m_content && event->type() == QEvent::LayoutRequest))
        place();
    return QWidget::eventFilter(watched, event);
}

void PopupWindowWidget::paintEvent(QPaintEvent*)
{
    if (!m_background)
        return;
    QPainter p(this);
    p.fillRect(rect(), *m_background);
}
