#pragma once

/// A mutable point of two doubles: the pen of path building and the map
/// position handed to the layers.
struct Point2DFloat {
    double x = 0;
    double y = 0;

    void setLocation(double px, double py)
    {
        x = px;
        y = py;
    }
};
