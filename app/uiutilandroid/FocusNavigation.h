#pragma once

#include <QList>
#include <QRect>

#include <functional>
#include <optional>

class QWidget;

/// Keyboard focus for the view layer: Tab and Shift+Tab move along the focus
/// chain, the arrow keys to the nearest control on screen in their direction.
/// Both stay inside the keyboard's reach: the topmost layer of the window
/// that covers it whole (a modal layer hides what lies below) and the layers
/// above that one.
class FocusNavigation {
public:
    enum class Direction { Left, Right, Up, Down };

    /// The direction of an arrow key, none for any other key.
    static std::optional<Direction> directionOfKey(int key);

    /// The index of the candidate nearest to `from` in the direction, or -1
    /// when none lies that way. Candidates in line with `from` (overlapping
    /// it across the direction) win over those off to a side.
    static int nearestInDirection(const QRect& from, const QList<QRect>& candidates, Direction direction);

    /// Whether Tab and the arrow keys may put the focus on the widget now.
    static bool isKeyboardFocusable(const QWidget* widget);
    /// Whether the widget lies inside the keyboard's reach of its window.
    static bool isReachable(const QWidget* widget);
    /// The first keyboard-focusable widget in focus-chain order inside the
    /// root (the root included), or null.
    static QWidget* firstFocusableIn(QWidget* root);

    /// Moves the focus from the widget to the nearest reachable control in
    /// the direction. False when there is none.
    static bool moveFocus(QWidget* from, Direction direction);
    /// Moves the focus along the focus chain to the next (previous) reachable
    /// control, going round at the end. False when there is none.
    static bool focusNextInScope(QWidget* from, bool next);
    /// Gives the widget the keyboard focus and scrolls it into view.
    static void focusByKeyboard(QWidget* widget);
    /// After the posted refreshes: the keyboard focus on the widget that
    /// `target` names (null: not there yet, tried again a few times).
    static void focusWhenShown(std::function<QWidget*()> target, int tries = 3);
    /// Scrolls every scroll area around the widget so that the widget shows.
    static void ensureVisible(QWidget* widget);

    /// The widget's rectangle in its window's coordinates.
    static QRect windowRect(const QWidget* widget);
};
