#pragma once

#include "svg/Point2DFloat.h"

/// The pen while one drawable path is built, in output coordinates.
class SVGPathBuildHistory {
public:
    Point2DFloat lastPoint;
    /// The last control point of the last quadratic or cubic command.
    Point2DFloat lastKnot;
    /// The start of the current sub-path.
    Point2DFloat startPoint;

    void setPoint(double x, double y) { lastPoint.setLocation(x, y); }
    void setPointAndKnot(double x, double y, double kx, double ky)
    {
        lastPoint.setLocation(x, y);
        lastKnot.setLocation(kx, ky);
    }
    void setStart(double x, double y) { startPoint.setLocation(x, y); }
};
