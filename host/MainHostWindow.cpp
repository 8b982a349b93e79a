/*
 * Holds the main window back until allowShow() and turns Qt's window events into plain signals.
 * The move, resize and state handlers let QMainWindow finish first, so listeners run after Qt's
 * own handling.
 */
#include "MainHostWindow.h"

#include <QCloseEvent>

MainHostWindow::MainHostWindow()
{
    setObjectName(QStringLiteral("mainWindow"));
    // Becomes the central widget, which QtWindowControl::contentParent() hands out as the place
    // for the application's content.
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    setCentralWidget(content);
}

MainHostWindow::~MainHostWindow() noexcept = default;

void MainHostWindow::allowShow() { m_showAllowed = true; }

void MainHostWindow::setVisible(bool visible)
{
    // Hidden at launch: whoever shows the window before the library is ready
    // is ignored; hiding always works.
    if (visible && !m_showAllowed)
        return;
    QMainWindow::setVisible(visible);
}

void MainHostWindow::bringToFront()
{
    if (!isVisible())
        return;
    // Only the minimized flag is cleared, so a window that was maximized before comes back
    // maximized.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void MainHostWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    Q_EMIT moved();
}

void MainHostWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Q_EMIT resized();
}

void MainHostWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Minimizing and full screen cause this event too. Comparing with the last known value lets a
    // signal out only when the maximized flag itself flips.
    const bool now = isMaximized();
    if (now == m_wasMaximized)
        return;
    m_wasMaximized = now;
    if (now)
        Q_EMIT maximized();
    else
        Q_EMIT unmaximized();
}

void MainHostWindow::closeEvent(QCloseEvent* event)
{
    // The signal carries no event, so listeners can react to the closing but not refuse it.
    Q_EMIT closing();
    event->accept();
}
