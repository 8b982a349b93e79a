#include "bible/MyStackBibleSubPanel.h"

#include "prgutil/FontProperty.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QWheelEvent>

#include <cmath>

void MyStackBibleSubPanel::pinchZoomUpdate(double scale)
{
    if (!(scale > 0))
        return;
    zoomScale = scale;
    if (!m_textArea)
        return;
    if (!m_zoomPicture) {
        m_zoomSource = m_textArea->grab();
        m_zoomPicture = new QLabel(m_textArea);
        m_zoomPicture->setObjectName(QStringLiteral("bibleZoomPicture"));
        m_zoomPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_zoomPicture->setAutoFillBackground(true);
        m_zoomPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_zoomPicture->setGeometry(m_textArea->rect());
    const QSize size = m_zoomSource.size() * scale;
    m_zoomPicture->setPixmap(m_zoomSource.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_zoomPicture->show();
    m_zoomPicture->raise();
}

void MyStackBibleSubPanel::pinchZoomEnd()
{
    // The picture goes in any case: left up, it would hide the live text from taps.
    if (m_zoomPicture)
        m_zoomPicture->deleteLater();
    m_zoomPicture = nullptr;
    m_zoomSource = QPixmap();
    const int size = FontProperty::getFontSize();
    const int newSize = static_cast<int>(std::trunc(size * zoomScale));
    if (newSize == size)
        return;
    operation_BIBLE_ZOOM_IN(newSize - size);
    zoomScale = 1.0;
}

namespace {

/// Pinch on a touch screen or touchpad, and Ctrl+wheel, anywhere over the text area.
class TextAreaZoomInput : public QObject {
public:
    TextAreaZoomInput(QWidget* area, MyStackBibleSubPanel* panel) : QObject(area), m_area(area), m_panel(panel)
    {
        area->grabGesture(Qt::PinchGesture);
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const auto type = e->type();
        if (type != QEvent::Gesture && type != QEvent::NativeGesture && type != QEvent::Wheel)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w != m_area && !m_area->isAncestorOf(w))
            return false;
        bool taken = false;
        try {
            if (type == QEvent::Gesture)
                taken = pinch(static_cast<QGestureEvent*>(e));
            else if (type == QEvent::NativeGesture)
                taken = nativePinch(static_cast<QNativeGestureEvent*>(e));
            else
                taken = wheel(static_cast<QWheelEvent*>(e));
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
        return taken;
    }

private:
    bool pinch(QGestureEvent* e)
    {
        auto* g = static_cast<QPinchGesture*>(e->gesture(Qt::PinchGesture));
        if (!g)
            return false;
        e->accept(g);
        if (g->state() == Qt::GestureUpdated)
            m_panel->pinchZoomUpdate(g->totalScaleFactor());
        else if (g->state() == Qt::GestureFinished || g->state() == Qt::GestureCanceled)
            m_panel->pinchZoomEnd();
        return true;
    }

    bool nativePinch(QNativeGestureEvent* e)
    {
        // Accepted, or the event climbs to the parents and is counted again.
        switch (e->gestureType()) {
        case Qt::BeginNativeGesture:
            m_scale = 1.0;
            break;
        case Qt::ZoomNativeGesture:
            // The touchpad reports steps; their product is the pinch's scale.
            m_scale *= 1.0 + e->value();
            m_panel->pinchZoomUpdate(m_scale);
            break;
        case Qt::EndNativeGesture:
            if (m_scale != 1.0)
                m_panel->pinchZoomEnd();
            m_scale = 1.0;
            break;
        default:
            return false;
        }
        e->accept();
        return true;
    }

    bool wheel(QWheelEvent* e)
    {
        if (!(e->modifiers() & Qt::ControlModifier) || e->angleDelta().y() == 0)
            return false;
        if (e->angleDelta().y() > 0)
            m_panel->operation_BIBLE_ZOOM_IN(1);
        else
            m_panel->operation_BIBLE_ZOOM_OUT();
        e->accept();
        return true;
    }

    QWidget* m_area;
    MyStackBibleSubPanel* m_panel;
    double m_scale = 1.0;
};

} // namespace

void MyStackBibleSubPanel::installZoomInput()
{
    if (m_textArea)
        new TextAreaZoomInput(m_textArea, this);
}
