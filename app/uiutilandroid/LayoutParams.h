#pragma once

#include <QString>

#include <optional>

/// Size, weight, margins and gravity handed to View::setLayoutParams.
struct LayoutParams {
    LayoutParams() = default;
    LayoutParams(std::optional<int> layoutWidth, std::optional<int> layoutHeight, int layoutWeight = 0)
        : width(layoutWidth), height(layoutHeight), weight(layoutWeight)
    {
    }

    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> marginLeft;
    std::optional<int> marginTop;
    std::optional<int> marginRight;
    std::optional<int> marginBottom;
    /// 0 leaves the view's weight unchanged.
    int weight = 0;
    std::optional<QString> gravity;
};
