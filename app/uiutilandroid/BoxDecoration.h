#pragma once

#include <QBrush>
#include <QColor>

#include <optional>

/// A complete box decoration: fill (a colour or a gradient brush), a solid
/// border and one corner radius. Replaces a view's plain background and border.
struct BoxDecoration {
    std::optional<QColor> color;
    /// A gradient (or any brush); painted over the colour when set.
    std::optional<QBrush> gradient;
    std::optional<QColor> borderColor;
    double borderWidth = 0;
    double borderRadius = 0;

    bool operator==(const BoxDecoration&) const = default;
};
