#pragma once

#include "uiutilandroid/BoxDecoration.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

/// The common parameters of a view widget, in the program's layout
/// vocabulary. A value set on the widget's view wins over the same value here.
struct ViewWidgetParams {
    std::optional<QString> id;
    int layout_width = -2;
    int layout_height = -2;
    std::optional<int> layout_weight;
    std::optional<int> minWidth;
    std::optional<int> minHeight;
    std::optional<int> maxWidth;
    std::optional<int> maxHeight;
    std::optional<QColor> backgroundColor;
    std::optional<double> borderRadius;
    std::optional<BoxDecoration> backgroundDecoration;
    std::optional<int> layout_margin;
    std::optional<int> layout_marginTop;
    std::optional<int> layout_marginBottom;
    std::optional<int> layout_marginLeft;
    std::optional<int> layout_marginRight;
    std::optional<int> padding;
    std::optional<int> paddingTop;
    std::optional<int> paddingBottom;
    std::optional<int> paddingLeft;
    std::optional<int> paddingRight;
    std::optional<QString> gravity;
    std::optional<QString> layout_gravity;
    std::optional<int> visibility;
    std::function<void()> onClicked;
    std::optional<bool> onClickedWithGestureDetector;
    std::optional<QColor> pressedColor;

    /// Parameters with only the two sizes set.
    static ViewWidgetParams sized(int width, int height)
    {
        ViewWidgetParams p;
        p.layout_width = width;
        p.layout_height = height;
        return p;
    }
};
