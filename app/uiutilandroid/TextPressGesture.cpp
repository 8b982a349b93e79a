#include "uiutilandroid/TextPressGesture.h"

#include "util/MyClockTimer.h"

#include <QApplication>

namespace {
constexpr int kLongPressMs = 500;
}

TextPressGesture::TextPressGesture()
    : m_timer(std::make_unique<MyClockTimer>([this] {
          if (m_onHeld)
              m_onHeld();
      }))
{
}

TextPressGesture::~TextPressGesture() noexcept = default;

void TextPressGesture::press(QPoint point, int position, std::function<void()> onHeld)
{
    m_pressed = true;
    m_dragging = false;
    m_longPressing = false;
    m_pressPoint = point;
    m_pressPosition = position;
    m_onHeld = std::move(onHeld);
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
    m_timer->stop();
}
