#pragma once

#include <QObject>
#include <QRectF>

#include <vector>

namespace native {
class WindowControl;
}

/// Stores the main window's bounds and maximised state as the user changes
/// them, and saves the program's state when the window closes.
class MyWindowListener : public QObject {
    Q_OBJECT
public:
    explicit MyWindowListener(native::WindowControl* window);
    ~MyWindowListener() noexcept override;

    /// The text a stored real number takes: the shortest decimal, a whole number with ".0".
    static QString realText(double value);

    /// The window's bounds moved and shrunk into the available area of the display that holds most
    /// of them (the one at `cursor` when `centred`, the first when none does); unchanged without displays.
    /// A centred window keeps its place to the window control and is only shrunk.
    static QRectF fitOnDisplay(const QRectF& bounds, bool centred, const std::vector<QRectF>& displays, QPointF cursor);

    /// The window's current bounds fitted on its display, when they do not fit already.
    static void keepOnDisplay(native::WindowControl* window);

private:
    native::WindowControl* m_window;
};
