#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

namespace content {

/// A polygon's rings (outer first, then holes), points as (longitude, latitude).
using GeoRing = QVector<QPointF>;
using GeoPolygon = QList<GeoRing>;

/// Reads the polygons of one object of a TopoJSON topology (the land of
/// Natural Earth as the npm package world-atlas ships it).
class TopoJson {
public:
    /// Throws MyException for a file that is not such a topology.
    static QList<GeoPolygon> readPolygons(const QString& path, const QString& objectName);
    static QList<GeoPolygon> parsePolygons(const QByteArray& json, const QString& objectName);
};

} // namespace content
