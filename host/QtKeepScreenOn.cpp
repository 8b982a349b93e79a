/*
 * Asks the desktop's screen saver over the D-Bus session bus to hold off, and later lets it go.
 * The cookie returned by Inhibit links the two calls: UnInhibit needs it back, and 0 stands for no
 * hold.
 */
#include "QtKeepScreenOn.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

QtKeepScreenOn::~QtKeepScreenOn() noexcept
{
    if (m_cookie)
        setKeepScreenOn(false);
}

void QtKeepScreenOn::setKeepScreenOn(bool on)
{
    if (on == m_on)
        return;
    // Recorded before the bus is tried, so isKeepScreenOn() tells what was asked for, not whether
    // a screen saver agreed.
    m_on = on;
    if (!QDBusConnection::sessionBus().isConnected())
        return;
    QDBusInterface iface(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                         QStringLiteral("org.freedesktop.ScreenSaver"), QDBusConnection::sessionBus());
    if (!iface.isValid())
        return;
    if (on) {
        QDBusReply<quint32> reply =
            iface.call(QStringLiteral("Inhibit"), QStringLiteral("Lumenverse"), QStringLiteral("Reading aloud"));
        m_cookie = reply.isValid() ? reply.value() : 0;
    } else if (m_cookie) {
        iface.call(QStringLiteral("UnInhibit"), m_cookie);
        m_cookie = 0;
    }
}
