#pragma once

#include <QtGlobal>

#include <optional>

/// The drawing style of a path, read from the module once on first use.
struct SVGPathElementData {
    int widthZoom = 0;
    std::optional<quint32> fillColor;
    std::optional<qint64> fillColorAlpha;
    std::optional<quint32> lineColor;
    std::optional<qint64> lineColorAlpha;
    double lineWidth = 0;
    double maxLineWidth = 0;
    int lineType = 0;
    std::optional<quint32> lineOutlineColor;
    double lineOutlineWidth = 0;
    int pathType = 0;
    int pathArrowRotation = 0;
};
