#pragma once

#include <QPointF>

/// The slide from the bottom with which every dialog and page enters.
class SlideTransitionRouteBuilder {
public:
    /// The page's offset, in heights of the page, at an animation value 0 to 1:
    /// from (0, 1), one full height below its place, to (0, 0), along the ease curve.
    static QPointF getTransitionsBuilder(double animationValue);
    /// The transition time of dialogs and of the panels' page routes.
    static constexpr int kDialogTransitionMs = 200;
    static constexpr int kPageTransitionMs = 400;
};
