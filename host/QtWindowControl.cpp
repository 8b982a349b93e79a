/*
 * Carries out the application's window requests on the host's window and passes that window's
 * signals on as its own. The window ignores requests to appear until show() releases it, so size,
 * title and maximized state can be prepared while it is hidden. Positions and bounds include the
 * title bar and borders, whereas setSize() sets the area inside them.
 */
#include "QtWindowControl.h"

#include "MainHostWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

QtWindowControl::QtWindowControl(MainHostWindow& window) : m_window(window)
{
    connect(&m_window, &MainHostWindow::moved, this, &WindowControl::moved);
    connect(&m_window, &MainHostWindow::resized, this, &WindowControl::resized);
    connect(&m_window, &MainHostWindow::maximized, this, &WindowControl::maximized);
    connect(&m_window, &MainHostWindow::unmaximized, this, &WindowControl::unmaximized);
    connect(&m_window, &MainHostWindow::closing, this, &WindowControl::closing);
}

QtWindowControl::~QtWindowControl() noexcept = default;

// Nothing is left to prepare: the window already exists when the constructor takes its reference.
void QtWindowControl::ensureInitialized() {}

// Does not really wait: the action has run by the time this returns. The size is set before
// centring because center() works from the current frame size. An invalid or empty size leaves the
// window as it is.
void QtWindowControl::waitUntilReadyToShow(const Options& options, const std::function<void()>& action)
{
    if (options.size.isValid() && !options.size.isEmpty())
        setSize(options.size);
    if (options.center)
        center();
    if (action)
        action();
}

void QtWindowControl::setSize(const QSizeF& size) { m_window.resize(size.toSize()); }

void QtWindowControl::setPosition(const QPointF& position) { m_window.move(position.toPoint()); }

void QtWindowControl::maximize()
{
    // showMaximized() also asks the window to appear. A hidden one only gets the state flag, so it
    // stays hidden now and comes up maximized later.
    if (m_window.isVisible())
        m_window.showMaximized();
    else
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
}

bool QtWindowControl::isMaximized() const { return m_window.isMaximized(); }

void QtWindowControl::setFullScreen(bool on)
{
    const auto state = m_window.windowState();
    // Only the full-screen flag changes, so a maximized window is still maximized after leaving
    // full screen.
    m_window.setWindowState(on ? (state | Qt::WindowFullScreen) : (state & ~Qt::WindowFullScreen));
}

bool QtWindowControl::isFullScreen() const { return m_window.isFullScreen(); }

void QtWindowControl::show()
{
    // The order matters: without the release, MainHostWindow::setVisible() drops the request.
    m_window.allowShow();
    m_window.show();
}

void QtWindowControl::focus()
{
    m_window.raise();
    m_window.activateWindow();
}

bool QtWindowControl::isVisible() const { return m_window.isVisible(); }

void QtWindowControl::setTitle(const QString& title) { m_window.setWindowTitle(title); }

// move() places the frame as well, so this value can go back into setPosition() unchanged.
QPointF QtWindowControl::position() const { return m_window.frameGeometry().topLeft(); }

QRectF QtWindowControl::bounds() const { return m_window.frameGeometry(); }

QWidget* QtWindowControl::contentParent() { return m_window.centralWidget(); }

void QtWindowControl::close() { m_window.close(); }

void QtWindowControl::center()
{
    // The display under the cursor, as a desktop user expects a new window there.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // The cursor may be on no screen Qt knows of. With no primary screen either, the window stays
    // where it is.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = m_window.frameGeometry();
    // On a free area of 1920 by 1080 at (0, 0) the centre is (959, 539), which puts an 800 by 600
    // frame at (560, 240).
    frame.moveCenter(screen->availableGeometry().center());
    m_window.move(frame.topLeft());
}
