/*
 * Rounds doubles to whole 64-bit numbers, refusing values that do not fit, and draws random
 * numbers.
 */
#include "util/Math.h"

#include "util/MyException.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

qint64 toInteger(double value)
{
    // The limit stays just below 2^63, about 9.22e18, from which on the cast is undefined.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        throw MyException(QStringLiteral("Not a finite number: %1").arg(value));
    return static_cast<qint64>(value);
}

} // namespace

qint64 Math::ceil(double value)
{
    return toInteger(std::ceil(value));
}

qint64 Math::floor(double value)
{
    return toInteger(std::floor(value));
}

double Math::random()
{
    return QRandomGenerator::global()->generateDouble();
}
