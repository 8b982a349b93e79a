#pragma once

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

/// The stages of the program's start: the first initialisation while the
/// splash screen shows, then the main application.
class AppStartup {
public:
    /// The first initialisation, given the splash screen as the screen context.
    static QCoro::Task<> initAppPre(QWidget* context);
    /// Replaces the splash screen by the main application.
    static void runMainApp();
    /// Restores the main window's size, position and maximised state, shows it
    /// and attaches the window listener. Raises on failure.
    static void restoreWindow();
    /// The splash screen's initialisation task.
    static QCoro::Task<> splashTask(QPointer<QWidget> splash);
    /// Shows the window at its default size (the splash must be seen to report a failure).
    static void showWindowForError();
    /// Ends the main application (tests).
    static void releaseMainApp();
    /// The device information read at start-up; empty when it could not be read.
    static inline QString machineId;
    static inline QString computerName;
};
