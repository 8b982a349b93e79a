#pragma once

#include <QtGlobal>

#include <cstdlib>
#include <type_traits>

/// A few numeric functions.
class Math {
public:
    static constexpr double PI = 3.141592653589793;

    template <class T>
        requires std::is_arithmetic_v<T>
    static T abs(T value)
    {
        return value < 0 ? -value : value;
    }
    /// Smallest integer not below value; throws MyException for infinity or NaN.
    static qint64 ceil(double value);
    /// Largest integer not above value; throws MyException for infinity or NaN.
    static qint64 floor(double value);
    /// Evenly distributed in [0, 1).
    static double random();
};
