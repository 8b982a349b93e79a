#pragma once

#include <QObject>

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

private:
    native::WindowControl* m_window;
};
