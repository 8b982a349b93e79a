/*
 * Keeps the stored window geometry in step with the window: signal handlers write position, size
 * and the maximised flag to the settings database, numbers as text made by realText. Moves and
 * resizes are handled in posted tasks that skip a maximised window, so the normal geometry
 * survives beside the flag. When the window is restored, keepOnDisplay measures it against the
 * displays, lets fitOnDisplay work out the bounds, and applies only what changed. Closing is
 * passed on to AppUIUtil.
 */
#include "entry/MyWindowListener.h"

#include "db/MySysDataDbSQL.h"
#include "entry/Native.h"
#include "entry/NativeServices.h"
#include "prgutil/AppUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "util/MyUtil.h"

#include <algorithm>
#include <cmath>

MyWindowListener::MyWindowListener(native::WindowControl* window) : QObject(window), m_window(window)
{
    // A failure in a task goes to the global handler, the error dialog.
    connect(window, &native::WindowControl::moved, this, [this] {
        MyUtil::post([this] {
            try {
                // A maximised window's bounds are the screen's: the normal geometry stays stored.
                if (m_window->isMaximized())
                    return;
                // Read inside the task, so the position stored is the one in force when the task
                // runs.
                const QPointF p = m_window->position();
                auto db = AppUtil::getSysDataDb();
                db->setDbParameter(QStringLiteral("WINDOW_X"), realText(p.x()));
                db->setDbParameter(QStringLiteral("WINDOW_Y"), realText(p.y()));
                if (AppUIUtil::myPanels().biblePanel)
                    MyBiblePanelInterface::instance().saveDividerPosition();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
    });
    connect(window, &native::WindowControl::resized, this, [this] {
        MyUtil::post([this] {
            try {
                if (m_window->isMaximized())
                    return;
                // All four values are stored, since dragging the left or top edge moves the window
                // as well as sizing it.
                const QRectF b = m_window->bounds();
                auto db = AppUtil::getSysDataDb();
                db->setDbParameter(QStringLiteral("WINDOW_WIDTH"), realText(b.right() - b.left()));
                db->setDbParameter(QStringLiteral("WINDOW_HEIGHT"), realText(b.bottom() - b.top()));
                db->setDbParameter(QStringLiteral("WINDOW_X"), realText(b.left()));
                db->setDbParameter(QStringLiteral("WINDOW_Y"), realText(b.top()));
                if (AppUIUtil::myPanels().biblePanel)
                    MyBiblePanelInterface::instance().saveDividerPosition();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
    });
    connect(window, &native::WindowControl::maximized, this, [] {
        // Qt does not support exceptions leaving a slot, so a failed write is reported here.
        try {
            AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("WINDOW_ISMAXIMUM"), QStringLiteral("YES"));
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
    connect(window, &native::WindowControl::unmaximized, this, [this] {
        try {
            AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("WINDOW_ISMAXIMUM"), QStringLiteral("NO"));
            // Restored bounds kept from a larger display would leave the title row or an edge off this one.
            MyUtil::post([this] { MyUtil::runGuarded([this] { keepOnDisplay(m_window); }); });
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
    connect(window, &native::WindowControl::closing, this, [] { AppUIUtil::windowClosing(false); });
}

MyWindowListener::~MyWindowListener() noexcept = default;

QString MyWindowListener::realText(double value)
{
    // Below 1e15 a whole number fits qint64 with room to spare, so 800 becomes "800.0" without an
    // exponent.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value)) + QStringLiteral(".0");
    QString text = QString::number(value, 'g', 17);
    // Shortest form that reads back the same.
    for (int precision = 1; precision <= 17; ++precision) {
        // 17 significant digits identify any finite double, so a match is found by then: 0.1 stops
        // at one digit, 123.456 at six.
        const QString t = QString::number(value, 'g', precision);
        if (t.toDouble() == value) {
            text = t;
            break;
        }
    }
    // Matters for whole numbers of 1e15 and more: 1234567890123456 needs 16 digits, prints without
    // a point and gets ".0", while 1e15 prints as "1e+15" and stays.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QRectF MyWindowListener::fitOnDisplay(const QRectF& bounds, bool centred, const std::vector<QRectF>& displays,
                                      QPointF cursor)
{
    if (displays.empty())
        return bounds;
    QRectF area = displays.front();
    if (centred) {
        for (const QRectF& d : displays)
            if (d.contains(cursor)) {
                area = d;
                break;
            }
    } else {
        // Starting below zero lets the first display win even with no overlap, and the strict
        // comparison keeps the earlier one on a tie.
        double most = -1;
        for (const QRectF& d : displays) {
            const QRectF common = d.intersected(bounds);
            const double size = common.isEmpty() ? 0 : common.width() * common.height();
            if (size > most) {
                most = size;
                area = d;
            }
        }
        if (most <= 0)
            area = displays.front();
    }
    QRectF fitted = bounds;
    // The size is cut first because std::clamp below needs its lower bound not above its upper
    // one.
    fitted.setWidth(std::min(bounds.width(), area.width()));
    fitted.setHeight(std::min(bounds.height(), area.height()));
    if (centred)
        return fitted;
    // With displays at 0..1920 and 1920..3840, a 400 wide window at 1800 overlaps the second more
    // (280 against 120), so its left edge moves to 1920.
    fitted.moveLeft(std::clamp(bounds.left(), area.left(), area.right() - fitted.width()));
    fitted.moveTop(std::clamp(bounds.top(), area.top(), area.bottom() - fitted.height()));
    return fitted;
}

void MyWindowListener::keepOnDisplay(native::WindowControl* window)
{
    auto* display = Native::displayInfo();
    if (!window || !display || window->isMaximized() || window->isFullScreen())
        return;
    const QRectF bounds = window->bounds();
    const QRectF fitted = fitOnDisplay(bounds, false, display->displays(), display->cursorPosition());
    if (fitted.size() != bounds.size())
        window->setSize(fitted.size());
    if (fitted.topLeft() != bounds.topLeft())
        window->setPosition(fitted.topLeft());
}
