#pragma once

#include <QPointer>
#include <QWidget>

/// The screen over which dialogs, message bars and the progress layer are
/// shown. The application shell sets the screen it shows; while dialogs are
/// open over it, the top one is the current context.
class MyBuildContext {
public:
    /// The page of the top dialog over the screen, else the screen; without a
    /// screen the window's content area, else the active window; null when
    /// there is nothing to show anything on.
    static QWidget* current();
    /// The screen itself, whatever dialogs are open over it.
    static QWidget* screen();
    static void setCurrent(QWidget* screen);
    /// The control the user last pressed or worked by keys (a menu opened from
    /// it is placed at it); null when gone. Watched from the first screen set on.
    static QWidget* pressedControl();
};
