#pragma once

#include <QString>

#include <optional>

/// The style and label data of a place, read from the module once on first use.
struct SVGCircleElementData {
    int widthZoom = 0;
    std::optional<QString> labelFontName;
    int labelFontSize = 0;
    std::optional<quint32> labelColor;
    std::optional<qint64> labelColorAlpha;
    /// -1 (as read) means no outline.
    std::optional<qint64> labelOutlineColor;
    int labelRotation = 0;
    std::optional<quint32> fillColor;
    std::optional<qint64> fillColorAlpha;
};
