#pragma once

#include "TopoJson.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

namespace content {

/// One shoreline or river of GSHHG as `gmt coast -M` dumps it: a run of
/// (longitude, latitude) points and its level (for shorelines 1 coast, 2 lake,
/// 3 island in a lake; for rivers 1 major, 2 more major, 3 more, 4 minor, ...).
struct WaterLine {
    int level = 0;
    GeoRing points;
    /// A closed ring: the last point is the first one.
    bool isClosed() const { return points.size() > 3 && points.first() == points.last(); }
};

/// The inland water of the Bible lands from GSHHG (the Debian packages gmt and
/// gmt-gshhg-high), read through `gmt coast -M`.
class GshhgWater {
public:
    /// Reads the dump's segments; GMT cuts every line at the edges of its bins.
    /// A segment's header names its level, or it has the given one (0: none, an error).
    /// Throws MyException for text that is not such a dump.
    static QList<WaterLine> parseDump(const QByteArray& dump, int level = 0);
    /// Joins the runs of one level whose ends meet, so each lake is one ring again
    /// and each river one line as far as the dump reaches.
    static QList<WaterLine> joined(const QList<WaterLine>& pieces);

    /// The lakes (level 2) of the box larger than minAreaKm2, as closed rings.
    /// `gmt` is the program; throws MyException when it is missing or fails.
    static QList<GeoRing> lakes(const QString& gmt, const QRectF& lonLat, double minAreaKm2);
    /// The sea's water of the box, its shores and islands as rings to fill even-odd, traced
    /// on a grid of that step (degrees) and closed along the box's edge. For arms of the sea
    /// that GSHHG joins to the ocean by a canal, where coarser land covers them.
    static GeoPolygon seaWater(const QString& gmt, const QRectF& lonLat, double step);
    /// The permanent rivers of the box, levels 1 to maxLevel, joined.
    static QList<WaterLine> rivers(const QString& gmt, const QRectF& lonLat, int maxLevel);

private:
    /// Runs the GMT modules one after the other in one folder; the last one's output.
    static QByteArray dump(const QString& gmt, const QList<QStringList>& modules);
};

} // namespace content
