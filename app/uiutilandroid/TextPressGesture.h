#pragma once

#include <QPoint>

#include <functional>
#include <memory>

class MyClockTimer;

/// The press state of a selectable text: a tap, a drag that selects, or a
/// press held still for half a second that selects by words.
class TextPressGesture {
public:
    enum class Move { Nothing, ExtendWords, Drag };
    enum class Release { Tap, Drag, LongPress };

    TextPressGesture();
    ~TextPressGesture() noexcept;
    TextPressGesture(const TextPressGesture&) = delete;
    TextPressGesture& operator=(const TextPressGesture&) = delete;

    /// A press at point (text position `position`); onHeld runs when it is
    /// held still. The callback does not outlive this object.
    void press(QPoint point, int position, std::function<void()> onHeld);
    /// The held press becomes a long press; false when it ended or turned into a drag.
    bool becomeLongPress();
    /// What a move of the pressed pointer does; only while pressed.
    Move move(QPoint point);
    /// Ends the press; only while pressed.
    Release release();
    /// Forgets the press (a double tap, new text).
    void cancel();

    bool isPressed() const { return m_pressed; }
    int pressPosition() const { return m_pressPosition; }

private:
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_longPressing = false;
    int m_pressPosition = -1;
    QPoint m_pressPoint;
    std::unique_ptr<MyClockTimer> m_timer;
    std::function<void()> m_onHeld;
};
