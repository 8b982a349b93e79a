/*
 * Turns a TopoJSON topology into polygons of plain coordinate rings. The shared arcs are decoded
 * first, into absolute points; the named object's geometries then refer to them by index, and
 * rings are joined from those arcs. The order matters, since an index can be checked and resolved
 * just when all arcs are there. Structural damage that is detected ends in a MyException.
 */
#include "TopoJson.h"

#include "util/MyException.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace content {

namespace {

[[noreturn]] void damaged(const QString& what) { throw MyException(QStringLiteral("Not a land topology: ") + what); }

} // namespace

QList<GeoPolygon> TopoJson::readPolygons(const QString& path, const QString& objectName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MyException(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return parsePolygons(file.readAll(), objectName);
}

QList<GeoPolygon> TopoJson::parsePolygons(const QByteArray& json, const QString& objectName)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (!doc.isObject())
        damaged(error.errorString());
    const QJsonObject topology = doc.object();
    if (topology.value(QLatin1String("type")).toString() != QLatin1String("Topology"))
        damaged(QStringLiteral("no Topology"));
    // These defaults stand for no transform; the flag, not the numbers, decides how the arc points
    // are read.
    double sx = 1, sy = 1, tx = 0, ty = 0;
    bool quantized = false;
    const QJsonObject transform = topology.value(QLatin1String("transform")).toObject();
    if (!transform.isEmpty()) {
        const QJsonArray scale = transform.value(QLatin1String("scale")).toArray();
        const QJsonArray translate = transform.value(QLatin1String("translate")).toArray();
        if (scale.size() != 2 || translate.size() != 2)
            damaged(QStringLiteral("bad transform"));
        sx = scale[0].toDouble();
        sy = scale[1].toDouble();
        tx = translate[0].toDouble();
        ty = translate[1].toDouble();
        quantized = true;
    }
    // Arcs: quantized topologies store each point as a delta from the last.
    QList<GeoRing> arcs;
    for (const QJsonValue& arcValue : topology.value(QLatin1String("arcs")).toArray()) {
        GeoRing arc;
        // The running sums restart at zero for each arc, since the first point of an arc is
        // absolute.
        double x = 0, y = 0;
        for (const QJsonValue& p : arcValue.toArray()) {
            const QJsonArray pair = p.toArray();
            if (pair.size() < 2)
                damaged(QStringLiteral("bad arc point"));
            if (quantized) {
                x += pair[0].toDouble();
                y += pair[1].toDouble();
                // The sums stay in grid units and are scaled afterwards. With scale 0.5 and
                // translation -180, the x values 10 and 2 add up to 10 and 12 and give -175 and
                // -174.
                arc.append(QPointF(x * sx + tx, y * sy + ty));
            } else {
                arc.append(QPointF(pair[0].toDouble(), pair[1].toDouble()));
            }
        }
        arcs.append(arc);
    }
    const auto ringOf = [&arcs](const QJsonArray& indexes) {
        GeoRing ring;
        for (const QJsonValue& v : indexes) {
            const int index = v.toInt();
            const bool reversed = index < 0;
            // Negative indexes mean an arc walked backwards and are stored as the complement,
            // because 0 has no negative: -1 is arc 0 and -3 is arc 2.
            const int arc = reversed ? ~index : index;
            if (arc < 0 || arc >= arcs.size())
                damaged(QStringLiteral("arc index out of range"));
            // A copy, because the same arc may serve another ring in its own direction and must
            // not be reversed in the list.
            GeoRing points = arcs.at(arc);
            if (reversed)
                std::reverse(points.begin(), points.end());
            // Consecutive arcs share their joining point.
            if (!ring.isEmpty() && !points.isEmpty())
                points.removeFirst();
            // Arcs A-B-C and C-D join to A-B-C-D. The end of the last arc is kept, so a ring of
            // several arcs that closes in the file ends on the point it began with.
            ring += points;
        }
        return ring;
    };
    const QJsonObject object = topology.value(QLatin1String("objects")).toObject().value(objectName).toObject();
    // A missing name and an empty object look the same here and are both refused.
    if (object.isEmpty())
        damaged(QStringLiteral("no object ") + objectName);
    QJsonArray geometries;
    if (object.value(QLatin1String("type")).toString() == QLatin1String("GeometryCollection"))
        geometries = object.value(QLatin1String("geometries")).toArray();
    else
        geometries.append(object);
    QList<GeoPolygon> polygons;
    for (const QJsonValue& g : geometries) {
        const QJsonObject geometry = g.toObject();
        const QString type = geometry.value(QLatin1String("type")).toString();
        const QJsonArray arcIndexes = geometry.value(QLatin1String("arcs")).toArray();
        const auto addPolygon = [&](const QJsonArray& rings) {
            GeoPolygon polygon;
            for (const QJsonValue& r : rings)
                polygon.append(ringOf(r.toArray()));
            polygons.append(polygon);
        };
        // A Polygon's arcs are a list of rings, a MultiPolygon's a list of such lists, one level
        // deeper. Geometries of other types are passed over without an error, so the result may be
        // empty.
        if (type == QLatin1String("Polygon"))
            addPolygon(arcIndexes);
        else if (type == QLatin1String("MultiPolygon"))
            for (const QJsonValue& p : arcIndexes)
                addPolygon(p.toArray());
    }
    return polygons;
}

} // namespace content
