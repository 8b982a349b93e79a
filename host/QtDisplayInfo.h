/*
 * Declares the display service; it stores nothing and asks Qt each time.
 */
#pragma once

#include "entry/NativeServices.h"

class QtDisplayInfo : public native::DisplayInfo {
public:
    std::vector<QRectF> displays() const override;
    QPointF cursorPosition() const override;
};
