/*
 * Turns pinches and Ctrl+wheel over the text area into font size changes. An application-wide
 * event filter recognises the input and passes it to the panel. While a pinch runs, only a scaled
 * picture of the text is shown, because laying out the chapter at each step would be costly; when
 * it ends, the picture goes and the last scale becomes one font size step. The wheel skips the
 * picture and changes the size by one directly.
 */
#include "bible/MyStackBibleSubPanel.h"

#include "prgutil/FontProperty.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QGestureEvent>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QWheelEvent>

#include <cmath>

namespace {

/// The text area as it was when the pinch began, drawn at the pinch's scale.
class ZoomPicture : public QLabel {
public:
    // The area is grabbed while this label is still hidden, so the picture does not contain
    // itself.
    explicit ZoomPicture(QWidget* area) : QLabel(area), m_source(area->grab())
    {
        setObjectName(QStringLiteral("bibleZoomPicture"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAutoFillBackground(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    void showAt(double scale)
    {
        setGeometry(parentWidget()->rect());
        // Scales from the untouched grab each time, not from the last pixmap, so the blur of
        // repeated scaling does not build up.
        setPixmap(m_source.scaled(m_source.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        show();
        raise();
    }

private:
    QPixmap m_source;
};

} // namespace

void MyStackBibleSubPanel::pinchZoomUpdate(double scale)
{
    // Written as a negation so that a NaN scale is refused along with zero and negative ones.
    if (!(scale > 0))
        return;
    zoomScale = scale;
    if (!m_textArea)
        return;
    if (!m_zoomPicture)
        m_zoomPicture = new ZoomPicture(m_textArea);
    static_cast<ZoomPicture*>(m_zoomPicture.data())->showAt(scale);
}

void MyStackBibleSubPanel::pinchZoomEnd()
{
    // The picture goes in any case: left up, it would hide the live text from taps.
    if (m_zoomPicture)
        m_zoomPicture->deleteLater();
    m_zoomPicture = nullptr;
    const int size = FontProperty::getFontSize();
    // Rounds toward zero: size 20 at scale 1.19 gives 23.8, so 23 and a step of 3. At 1.04 it
    // gives 20.8, so 20, and nothing is refilled.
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
        // Installed on the application because the events may go to child widgets of the area. The
        // filter therefore sees events for the whole program and must turn away foreign ones
        // early.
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
        // Stays false if a handler throws, so the event then continues on its normal way after the
        // message.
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
            // The product starts at 1 for each gesture. Two reported steps of 0.1 make 1.1 and
            // then 1.21, not 1.2.
            m_scale = 1.0;
            break;
        case Qt::ZoomNativeGesture:
            // The touchpad reports steps; their product is the pinch's scale.
            m_scale *= 1.0 + e->value();
            m_panel->pinchZoomUpdate(m_scale);
            break;
        case Qt::EndNativeGesture:
            // A scale still at 1 means no net zoom took place, for instance in a gesture without
            // zoom steps, so no font change is attempted.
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
        // Plain scrolling and purely sideways movement are left to the text. Otherwise one event
        // counts as one size step, however large its angle.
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
    // The filter is a child of the text area and is destroyed with it, so nothing else has to keep
    // or delete it.
    if (m_textArea)
        new TextAreaZoomInput(m_textArea, this);
}
