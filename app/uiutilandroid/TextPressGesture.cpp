#include "uiutilandroid/TextPressGesture.h"

#include <QApplication>
#include <QTimer>

namespace {
constexpr int kLongPressMs = 500;
}

void TextPressGesture::press(QObject* owner, QPoint point, int position, std::function<void()> onHeld)
{
    m_pressed = true;
    m_dragging = false;
    m_longPressing = false;
    m_pressPoint = point;
    m_pressPosition = position;
    m_onHeld = std::move(onHeld);
    if (!m_timer) {
        m_timer = new QTimer(owner);
        m_timer->setSingleShot(true);
        QObject::connect(m_timer, &QTimer::timeout, owner, [this] {
            if (m_onHeld)
                m_onHeld();
        });
    }
    m_timer->start(kLongPressMs);
}

bool TextPressGesture::becomeLongPress()
{
    if (!m_pressed || m_dragging)
        return false;
    m_longPressing = true;
    return true;
}

TextPressGesture::Move TextPressGesture::move(QPoint point)
{
    if (m_longPressing)
        return Move::ExtendWords;
    if (!m_dragging && (point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return Move::Nothing;
    m_dragging = true;
    m_timer->stop();
    return Move::Drag;
}

TextPressGesture::Release TextPressGesture::release()
{
    m_pressed = false;
    if (m_timer)
        m_timer->stop();
    if (m_longPressing) {
        m_longPressing = false;
        return Release::LongPress;
    }
    if (m_dragging) {
        m_dragging = false;
        return Release::Drag;
    }
    return Release::Tap;
}

void TextPressGesture::cancel()
{
    m_pressed = m_dragging = m_longPressing = false;
    if (m_timer)
        m_timer->stop();
}
