#pragma once

#include <QMargins>

/// Four distances in pixels: padding or margin of a view.
struct EdgeInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static EdgeInsets all(int v) { return {v, v, v, v}; }
    QMargins toMargins() const { return QMargins(left, top, right, bottom); }
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};
