/*
 * Turns Qt's paint, size, mouse, wheel and key events into calls on the map view, which does the
 * drawing, panning and zooming. The canvas holds the view weakly and looks it up in each event, so
 * without a view it paints a plain background and ignores the pointer. When a visible canvas gets
 * a size, the view takes it first, then the progress circle appears and the tile preparation
 * starts; the view's prepared callback hides the circle.
 */
#include "map/MyMapInternalPanelWidget.h"

#include "map/MyMapInternalPanel.h"
#include "uiutilandroid/ProgressIndicator.h"
#include "uiutilandroid/ViewLayout.h"
#include "util/LegacyExtensions.h"
#include "util/MyClockTimer.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

// The view must already be owned by a shared pointer here, otherwise the weak pointer stays empty
// and view() returns null from then on.
MyMapCanvas::MyMapCanvas(MyMapInternalPanel* mapView, QWidget* parent)
    : QWidget(parent), m_view(mapView->weak_from_this())
{
    setObjectName(QStringLiteral("mapCanvas"));
    setMouseTracking(false);
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_longPress = std::make_unique<MyClockTimer>([this] {
        // Ends the press, so further moves of the held button start no drag under the pop-up.
        m_pressed = false;
        if (auto* v = view())
            v->onLongPress(m_pressPosition);
    });
}

MyMapCanvas::~MyMapCanvas() noexcept = default;

// The temporary owner from lock() ends on return: use the pointer within the current event and
// don't store it.
MyMapInternalPanel* MyMapCanvas::view() const { return static_cast<MyMapInternalPanel*>(m_view.lock().get()); }

void MyMapCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    auto* v = view();
    if (v)
        v->followNightMode();
    // Outside the world the map stays blank.
    p.fillRect(rect(), LegacyExtensions::toColor(v ? v->getOutsideColor() : MyMapInternalPanel::kDayOutsideColor));
    if (v)
        v->getPainter().paint(p, size());
}

void MyMapCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    takeSize();
}

void MyMapCanvas::showEvent(QShowEvent* event)
{
    // Sizes that came while hidden were dropped by takeSize, so the current one is handed over
    // now.
    QWidget::showEvent(event);
    takeSize();
}

void MyMapCanvas::takeSize()
{
    auto* v = view();
    // A hidden canvas passes through passing sizes while its screen is rebuilt; fitting the
    // map to places must see the size the user sees.
    if (!v || !isVisible())
        return;
    v->setLayoutSize(width(), height());
    // Shown before the launch: a preparation that ends at once would otherwise hide the circle
    // first and leave it standing.
    if (auto* w = qobject_cast<MyMapInternalPanelWidget*>(parentWidget()))
        w->showProgress(true);
    std::weak_ptr<View> weak = m_view;
    // The shared pointer inside the coroutine keeps the view alive across the wait, even if this
    // canvas is gone by then.
    MyUtil::launch([weak]() -> QCoro::Task<> {
        if (auto map = std::static_pointer_cast<MyMapInternalPanel>(weak.lock()))
            co_await map->preparePaintInternalPanel();
    });
}

void MyMapCanvas::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    auto* v = view();
    if (!v)
        return;
    // A right click is the desktop's long press.
    if (event->button() == Qt::RightButton) {
        v->onLongPress(event->position());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A press only arms the gesture; it becomes a drag, a long press or nothing.
    m_pressed = true;
    m_dragging = false;
    m_pressPosition = event->position();
    m_longPress->start(kLongPressMs);
}

void MyMapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    auto* v = view();
    if (!v || !m_pressed)
        return;
    if (!m_dragging) {
        // With a start distance of 10, a move by (6, 3) sums to 9 and stays a press; (6, 4) starts
        // the drag.
        if ((event->position() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
            return;
        m_longPress->stop();
        m_dragging = true;
        // Starts at the press point, not the present one, so the first update includes the pixels
        // used up by the threshold.
        v->onDragStart(m_pressPosition);
    }
    v->onDragUpdate(event->position());
}

void MyMapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    m_longPress->stop();
    auto* v = view();
    if (v && m_pressed && m_dragging && event->button() == Qt::LeftButton)
        v->onDragEnd();
    m_pressed = false;
    m_dragging = false;
}

void MyMapCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press as this event instead of mousePressEvent; with the press cleared,
    // moving while it is held doesn't drag.
    m_longPress->stop();
    m_pressed = false;
    if (event->button() != Qt::LeftButton)
        return;
    if (auto* v = view())
        v->onDoubleTap(event->position());
}

void MyMapCanvas::wheelEvent(QWheelEvent* event)
{
    auto* v = view();
    if (!v)
        return;
    // Qt counts a turn toward the user as negative; the map zooms out on it.
    v->onWheel(event->position(), -event->angleDelta().y());
    event->accept();
}

void MyMapCanvas::keyPressEvent(QKeyEvent* event)
{
    auto* v = view();
    if (!v) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A pan step of an eighth of the view, as the arrows of a desktop map move it.
    const int stepX = std::max(16, width() / 8);
    // The minimum keeps the arrows useful in a small canvas: a height of 300 steps 37 pixels, a
    // height of 100 steps 16 instead of 12.
    const int stepY = std::max(16, height() / 8);
    const QPointF centre(v->getWidth() / 2.0, v->getHeight() / 2.0);
    switch (event->key()) {
    case Qt::Key_Left:
        v->panBy(-stepX, 0);
        break;
    case Qt::Key_Right:
        v->panBy(stepX, 0);
        break;
    case Qt::Key_Up:
        v->panBy(0, -stepY);
        break;
    case Qt::Key_Down:
        v->panBy(0, stepY);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        // Negative zooms in, the same sign convention as wheelEvent passes on.
        v->onWheel(centre, -1);
        break;
    case Qt::Key_Minus:
        v->onWheel(centre, 1);
        break;
    default:
        // The base class leaves the key unaccepted, so a parent widget can still handle it.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

MyMapInternalPanelWidget::MyMapInternalPanelWidget(MyMapInternalPanel* mapView, ViewState* state)
    : ViewWidget(state, mapView, {}, nullptr, Deferred{})
{
    setBuildOptions(BuildOptions::of(false, false, false));
    auto* l = new ViewLayout(ViewLayout::Mode::Fill, this);
    m_canvas = new MyMapCanvas(mapView, this);
    l->setWidgets({m_canvas});
    // Not handed to the layout: it floats over the canvas, and showProgress places it.
    m_progress = new ProgressIndicator(this);
    m_progress->setObjectName(QStringLiteral("mapProgress"));
    m_progress->setCircular(true);
    m_progress->setValue(std::nullopt);
    m_progress->resize(48, 48);
    m_progress->hide();
    std::weak_ptr<View> weak = mapView->weak_from_this();
    QPointer<MyMapInternalPanelWidget> self(this);
    // The view may outlive this widget and still hold the callback, hence the guarded pointer. The
    // view keeps one callback, so a newer widget replaces this one's.
    mapView->setOnPrepared([self] {
        if (self)
            self->showProgress(false);
    });
    rebuild(true);
}

MyMapInternalPanelWidget::~MyMapInternalPanelWidget() noexcept = default;

void MyMapInternalPanelWidget::repaintMap()
{
    if (m_canvas)
        m_canvas->update();
}

void MyMapInternalPanelWidget::showProgress(bool on)
{
    if (!m_progress)
        return;
    if (on) {
        // Centred anew at each showing, as the size may have changed: a width of 400 gives x =
        // 176.
        m_progress->move((width() - m_progress->width()) / 2, (height() - m_progress->height()) / 2);
        m_progress->show();
        m_progress->raise();
    } else {
        m_progress->hide();
    }
}

// Nothing to copy over: the canvas reads the view's state at each paint.
void MyMapInternalPanelWidget::syncContent(bool) {}
