#pragma once

/// A corner of a box of places, in longitude (x) and latitude (y).
struct Point2DDouble {
    double x = 0;
    double y = 0;
};
