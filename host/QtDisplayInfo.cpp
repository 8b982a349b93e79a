/*
 * Reports the usable area of the displays, the primary one first, and the cursor position.
 */
#include "QtDisplayInfo.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

std::vector<QRectF> QtDisplayInfo::displays() const
{
    std::vector<QRectF> out;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        out.push_back(primary->availableGeometry());
    // The primary screen is already in the list and is skipped here. With no screen at all the
    // result is empty.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            out.push_back(screen->availableGeometry());
    return out;
}

QPointF QtDisplayInfo::cursorPosition() const { return QCursor::pos(); }
