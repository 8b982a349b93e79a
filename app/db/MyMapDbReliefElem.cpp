/*
 * Orders two keys by the first of their four fields that differs. Here -1 is an ordinary number
 * that sorts before 0, unlike in the comparison with table rows.
 */
#include "db/MyMapDbReliefElem.h"

namespace {

int sign(qint64 a, qint64 b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

} // namespace

int MyMapDbReliefElem::compareTo(const MyMapDbReliefElem& other) const
{
    if (int r = sign(reliefId, other.reliefId))
        return r;
    if (int r = sign(zoom, other.zoom))
        return r;
    if (int r = sign(x, other.x))
        return r;
    return sign(y, other.y);
}

int MyMapDbReliefElem::compareTo(const QVariant& other) const
{
    // The type test must come first, because the cast below reads the raw data as a key.
    if (other.metaType() != QMetaType::fromType<MyMapDbReliefElem>())
        return 1;
    return compareTo(*static_cast<const MyMapDbReliefElem*>(other.constData()));
}
