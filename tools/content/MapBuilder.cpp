#include "MapBuilder.h"

#include "ParallelJobs.h"

#include "db/MyMapDb.h"
#include "map/MyMapTileServer.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

namespace content {

namespace {

constexpr double kPathScale = 1024;   // path coordinates: world pixels at zoom 10
constexpr int kViewBox = 262144;      // 256 * 1024
constexpr int kCoastChunk = 300;      // points per coastline element, so each is culled on its own
const QColor kSea(0xA7, 0xC8, 0xE2);
const QColor kShallow(0xBD, 0xD8, 0xEC);
const QColor kLand(0xEE, 0xE5, 0xCC);
const QColor kCoast(0x6E, 0x8F, 0xAE);

/// A world pixel at zoom 0 (256 wide) of a longitude and latitude.
QPointF worldPoint(const QPointF& lonLat)
{
    const double lat = std::clamp(lonLat.y(), -MyMapTileServer::kMaxLatitude, MyMapTileServer::kMaxLatitude);
    const double r = lat / 180.0 * M_PI;
    return {(lonLat.x() + 180.0) / 360.0 * 256.0, (1.0 - std::log(std::tan(r) + 1.0 / std::cos(r)) / M_PI) / 2.0 * 256.0};
}

/// The ring with its longitudes made continuous: a ring that crosses the date line
/// jumps from one side of the world to the other and would be drawn straight across it.
GeoRing unwrapped(const GeoRing& ring)
{
    GeoRing out;
    out.reserve(ring.size());
    double shift = 0;
    for (qsizetype i = 0; i < ring.size(); ++i) {
        if (i > 0) {
            const double step = ring[i].x() - ring[i - 1].x();
            if (step < -180)
                shift += 360;
            else if (step > 180)
                shift -= 360;
        }
        out.append(QPointF(ring[i].x() + shift, ring[i].y()));
    }
    return out;
}

/// The runs of a ring between its jumps across the date line.
QList<GeoRing> runsOf(const GeoRing& ring)
{
    QList<GeoRing> runs{GeoRing()};
    for (qsizetype i = 0; i < ring.size(); ++i) {
        if (i > 0 && std::abs(ring[i].x() - ring[i - 1].x()) > 180)
            runs.append(GeoRing());
        runs.last().append(ring[i]);
    }
    return runs;
}

struct WorldRing {
    QPolygonF points;  // zoom 0 world pixels
    QRectF box;
};

struct WorldPolygon {
    QList<WorldRing> rings;  // holes by odd-even fill
    QRectF box;
};

QList<WorldPolygon> worldPolygons(const QList<GeoPolygon>& land)
{
    QList<WorldPolygon> out;
    for (const GeoPolygon& polygon : land) {
        WorldPolygon w;
        for (const GeoRing& ring : polygon) {
            if (ring.size() < 3)
                continue;
            QPolygonF points;
            points.reserve(ring.size());
            for (const QPointF& p : unwrapped(ring))
                points.append(worldPoint(p));
            w.rings.append({points, points.boundingRect()});
            w.box |= w.rings.last().box;
        }
        // What lies past the date line shows again on the world's other side.
        const QList<WorldRing> once = w.rings;
        for (const double shift : {-256.0, 256.0}) {
            if ((shift < 0 && w.box.right() <= 256) || (shift > 0 && w.box.left() >= 0))
                continue;
            for (const WorldRing& ring : once)
                w.rings.append({ring.points.translated(shift, 0), ring.box.translated(shift, 0)});
        }
        for (const WorldRing& ring : w.rings)
            w.box |= ring.box;
        if (!w.rings.isEmpty())
            out.append(w);
    }
    return out;
}

/// The part of a ring inside the box (Sutherland and Hodgman): what lies
/// outside is replaced by runs along the box's sides, which keeps the fill
/// inside the box as it was.
QPolygonF clipped(const QPolygonF& ring, const QRectF& box)
{
    QPolygonF in = ring;
    QPolygonF out;
    for (int side = 0; side < 4 && !in.isEmpty(); ++side) {
        const double edge = side == 0 ? box.left() : side == 1 ? box.right() : side == 2 ? box.top() : box.bottom();
        const bool vertical = side < 2;
        const bool below = side == 0 || side == 2;  // inside is at or past the edge
        const auto inside = [&](const QPointF& p) {
            const double v = vertical ? p.x() : p.y();
            return below ? v >= edge : v <= edge;
        };
        const auto cross = [&](const QPointF& a, const QPointF& b) {
            if (vertical) {
                const double t = (edge - a.x()) / (b.x() - a.x());
                return QPointF(edge, a.y() + t * (b.y() - a.y()));
            }
            const double t = (edge - a.y()) / (b.y() - a.y());
            return QPointF(a.x() + t * (b.x() - a.x()), edge);
        };
        out.clear();
        QPointF previous = in.last();
        bool previousInside = inside(previous);
        for (const QPointF& p : std::as_const(in)) {
            const bool pInside = inside(p);
            if (pInside != previousInside)
                out.append(cross(previous, p));
            if (pInside)
                out.append(p);
            previous = p;
            previousInside = pInside;
        }
        std::swap(in, out);
    }
    return in;
}

/// The part of a polygon that a picture shows, in its pixels: each ring is cut to the
/// picture and its points closer than a fraction of a pixel are merged first, so a
/// picture costs what it shows, not the length of the coasts of the continents it touches.
QPainterPath shownPath(const WorldPolygon& w, double f, QPointF origin, const QRectF& cut, bool keepSpecks)
{
    constexpr double kMerge = 0.25; // pixels
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    if (!w.box.intersects(cut))
        return path;
    for (const WorldRing& ring : w.rings) {
        if (!ring.box.intersects(cut))
            continue;
        const QPolygonF part = cut.contains(ring.box) ? ring.points : clipped(ring.points, cut);
        QPolygonF pixels;
        pixels.reserve(part.size());
        for (const QPointF& p : part) {
            const QPointF q = p * f - origin;
            if (pixels.isEmpty() || std::abs(q.x() - pixels.last().x()) > kMerge ||
                std::abs(q.y() - pixels.last().y()) > kMerge)
                pixels.append(q);
        }
        // An islet smaller than a pixel still shows, with its shallows; a lake that small does not.
        if (keepSpecks && pixels.size() < 3 && part.size() >= 3) {
            pixels.clear();
            for (const QPointF& p : part)
                pixels.append(p * f - origin);
        }
        if (pixels.size() < 3)
            continue;
        path.addPolygon(pixels);
        path.closeSubpath();
    }
    return path;
}

/// Tiles (tx, ty) of zoom z from x0, y0 over nx, ny, drawn in one picture: the land
/// with its shallows and coasts, then the lakes on it.
QImage drawBlock(const QList<WorldPolygon>& land, const QList<WorldPolygon>& lakes, int z, int x0, int y0, int nx,
                 int ny)
{
    QImage image(nx * 256, ny * 256, QImage::Format_RGB32);
    image.fill(kSea);
    const double f = std::ldexp(1.0, z);
    const QRectF box(x0 * 256.0 / f, y0 * 256.0 / f, nx * 256.0 / f, ny * 256.0 / f);
    // Wider than the widest pen, so the runs along the cut stay out of sight.
    const double margin = 8 / f;
    const QRectF cut = box.adjusted(-margin, -margin, margin, margin);
    const QPointF origin(x0 * 256.0, y0 * 256.0);
    QList<QPainterPath> shown;
    for (const WorldPolygon& w : land)
        if (const QPainterPath path = shownPath(w, f, origin, cut, true); !path.isEmpty())
            shown.append(path);
    if (shown.isEmpty())
        return image;
    QList<QPainterPath> water;
    for (const WorldPolygon& w : lakes)
        if (const QPainterPath path = shownPath(w, f, origin, cut, false); !path.isEmpty())
            water.append(path);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen shallow(kShallow, 7);
    shallow.setJoinStyle(Qt::RoundJoin);
    for (const QPainterPath& path : shown)
        p.strokePath(path, shallow);
    for (const QPainterPath& path : shown)
        p.fillPath(path, kLand);
    const QPen coast(kCoast, 1);
    for (const QPainterPath& path : shown)
        p.strokePath(path, coast);
    for (const QPainterPath& path : water)
        p.fillPath(path, kSea);
    for (const QPainterPath& path : water)
        p.strokePath(path, coast);
    p.end();
    return image;
}

/// Whether the tile at (x, y) of the picture is of one colour.
bool isPlain(const QImage& image, int x, int y)
{
    const QRgb first = image.pixel(x, y);
    for (int j = 0; j < 256; ++j) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y + j)) + x;
        for (int i = 0; i < 256; ++i)
            if (line[i] != first)
                return false;
    }
    return true;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw MyException(QStringLiteral("A relief tile cannot be written as PNG."));
    return bytes;
}

struct TileRange {
    int z, x0, y0, x1, y1;  // inclusive
};

TileRange rangeOf(const QRectF& lonLat, int z)
{
    const qint64 last = MyMapTileServer::getXTilecount(z) - 1;
    const auto clampTile = [last](qint64 v) { return int(std::clamp<qint64>(v, 0, last)); };
    return {z, clampTile(MyMapTileServer::lonX2position(lonLat.left(), z) / 256),
            clampTile(MyMapTileServer::latY2position(lonLat.bottom(), z) / 256),
            clampTile(MyMapTileServer::lonX2position(lonLat.right(), z) / 256),
            clampTile(MyMapTileServer::latY2position(lonLat.top(), z) / 256)};
}

/// "M x y l dx dy ..." of a run of points in path coordinates; rounded points that repeat are
/// dropped, and a run that rounds to one point has no text.
QString pathText(const QVector<QPoint>& points, bool closed)
{
    QString text;
    QPoint last;
    for (int i = 0; i < points.size(); ++i) {
        const QPoint p = points[i];
        if (i == 0) {
            text += QStringLiteral("M%1 %2l").arg(p.x()).arg(p.y());
        } else {
            const QPoint d = p - last;
            if (d.isNull())
                continue;
            text += QString::number(d.x());
            if (d.y() >= 0)
                text += QLatin1Char(' ');
            text += QString::number(d.y());
            text += QLatin1Char(' ');
        }
        last = p;
    }
    // Points that all fall on one would leave a bare "l", which readers fill with old numbers.
    if (!text.endsWith(QLatin1Char(' ')))
        return QString();
    if (closed)
        text += QLatin1Char('z');
    return text.trimmed();
}

QPoint pathPoint(const QPointF& lonLat)
{
    const QPointF w = worldPoint(lonLat);
    return QPoint(int(std::lround(w.x() * kPathScale)), int(std::lround(w.y() * kPathScale)));
}

ModuleTable elemTable()
{
    return ModuleKindWriter::typedTable(
        QStringLiteral("SVGELEM"),
        QStringLiteral("SVG_ELEM_ID:I SVG_ID:I NAME:) NAME_HU:) TYPE:I MIN_ZOOM:I MAX_ZOOM:I LONX:D LATY:D MAX_LONX:D "
                       "MAX_LATY:D"),
        {});
}

ModuleTable styleTable()
{
    return ModuleKindWriter::typedTable(
        QStringLiteral("SVGELEMOTHER"),
        QStringLiteral("SVG_ELEM_ID:I WIDTH_ZOOM:I STRONG:) FILL_COLOR:L FILL_COLOR_ALPHA:I LINE_COLOR:L "
                       "LINE_COLOR_ALPHA:I LINE_WIDTH:D MAX_LINE_WIDTH:D LINE_TYPE:I LINE_OUTLINE_COLOR:L "
                       "LINE_OUTLINE_WIDTH:D LABEL_MIN_ZOOM:I LABEL_FONTNAME:) LABEL_FONTSIZE:I LABEL_COLOR:L "
                       "LABEL_COLOR_ALPHA:I LABEL_OUTLINE_COLOR:L LABEL_ROTATION:I PATH_TYPE:I PATH_ARROW_ROTATION:I"),
        {});
}

ModuleTable layerTable()
{
    return ModuleKindWriter::typedTable(
        QStringLiteral("SVG"),
        QStringLiteral("SVG_ID:I NAME:) NAME_HU:) VIEWBOXX:I VIEWBOXY:I VIEWBOXW:I VIEWBOXH:I DEF_VISIBLE:B "
                       "AUTO_SELECT:B SORT_ORDER:I SVG_GROUP_ID:I"),
        {});
}

void addLayer(ModuleTable& layers, int id, const QString& name, const QString& hungarian, bool visible)
{
    layers.addRow({id, name, hungarian, 0, 0, kViewBox, kViewBox, visible, false, 5, -1});
}

/// A path's style row: fill or line; a line of widthZoom above 0 is `width` wide at
/// that zoom, half as wide a level further out.
QVariantList pathStyle(int id, QVariant fill, QVariant fillAlpha, QVariant line, double width, int widthZoom = 0)
{
    return {id,  widthZoom,  QVariant(), fill, fillAlpha,  line,       QVariant(), width, 0.0, 0, QVariant(),
            0.0, QVariant(), QVariant(), 0,    QVariant(), QVariant(), QVariant(), 0,     0,   0};
}

QVariant argb(quint32 v) { return QVariant(qint64(v)); }

QList<WorldPolygon> lakePolygons(const QList<GeoRing>& lakes)
{
    QList<GeoPolygon> polygons;
    polygons.reserve(lakes.size());
    for (const GeoRing& ring : lakes)
        polygons.append(GeoPolygon{ring});
    return worldPolygons(polygons);
}

/// How a river of a GSHHG level is drawn: from which zoom, and how wide at which zoom.
struct RiverLook {
    int minZoom;
    double width;
    int widthZoom;
};

RiverLook riverLook(int level)
{
    // The great rivers show from afar; the Jordan (level 2) once the land between its lakes is a few
    // hundred pixels wide; each is half as wide a level further out, until it fades below a fifth of a pixel.
    switch (level) {
    case 1:
        return {3, 2.4, 8};
    case 2:
        return {5, 2.0, 9};
    default:
        return {7, 1.6, 10};
    }
}

} // namespace

QByteArray MapBuilder::tilePng(const QList<GeoPolygon>& land, int zoom, int x, int y, const QList<GeoRing>& lakes)
{
    return png(drawBlock(worldPolygons(land), lakePolygons(lakes), zoom, x, y, 1, 1));
}

MapBuilder::Water MapBuilder::readWater(const ReliefOptions& options)
{
    Water water;
    // Every lake of the Bible lands down to a square kilometre (the pools of Solomon are
    // smaller); elsewhere the large ones, which the world zooms show.
    water.lakes = GshhgWater::lakes(options.gmt, options.region, 1);
    for (const GeoRing& ring : GshhgWater::lakes(options.gmt, QRectF(QPointF(-180, -90), QPointF(180, 90)), 1000))
        if (!options.region.contains(QPolygonF(ring).boundingRect()))
            water.lakes.append(ring);
    water.rivers = GshhgWater::rivers(options.gmt, options.region, 3);
    // The Bitter Lakes and Lake Timsah, which GSHHG joins to both seas by the Suez Canal
    // and Natural Earth's land covers: the sea by which Israel camped (Exodus 14).
    if (options.region.contains(QRectF(QPointF(32.22, 30.12), QPointF(32.62, 30.64))))
        water.seas.append(
            GshhgWater::seaWater(options.gmt, QRectF(QPointF(32.22, 30.12), QPointF(32.62, 30.64)), 0.0005));
    if (water.lakes.isEmpty() || water.rivers.isEmpty())
        throw MyException(QStringLiteral("GSHHG gave no lakes or no rivers of the Bible lands."));
    return water;
}

ModuleKindWriter::Module MapBuilder::reliefModule(const QList<GeoPolygon>& coarseLand,
                                                  const QList<GeoPolygon>& detailedLand, const Water& water,
                                                  const ReliefOptions& options)
{
    ModuleKindWriter::Map map;
    map.params = {{QStringLiteral("MAP_TYPE"), QStringLiteral("NaturalEarth")},
                  {QStringLiteral("MODULE_NAME"), QStringLiteral("Natural Earth relief")},
                  {QStringLiteral("MODULE_NAME_HU"), QStringLiteral("Natural Earth domborzat")},
                  {QStringLiteral("LANGUAGE"), QStringLiteral("en")},
                  {QStringLiteral("VERSION"), QStringLiteral("1.0")},
                  {QStringLiteral("RELIEF_MAX_ZOOM"), QString::number(options.maxZoom)},
                  {QStringLiteral("LICENSE_TEXT"),
                   QStringLiteral("Made with Natural Earth. Free vector and raster map data @ naturalearthdata.com "
                                  "(public domain). Lakes and rivers: GSHHG, the Global Self-consistent, "
                                  "Hierarchical, High-resolution Geography Database by Paul Wessel and Walter H. F. "
                                  "Smith (LGPL 3 or later).")}};

    const QList<WorldPolygon> coarse = worldPolygons(coarseLand);
    const QList<WorldPolygon> detailed = worldPolygons(detailedLand);
    const QList<WorldPolygon> lakes = lakePolygons(water.lakes) + worldPolygons(water.seas);
    std::vector<TileRange> ranges;
    for (int z = 0; z <= options.worldZoomTo; ++z) {
        const int last = int(MyMapTileServer::getXTilecount(z)) - 1;
        ranges.push_back({z, 0, 0, last, last});
    }
    for (int z = options.worldZoomTo + 1; z <= options.regionZoomTo; ++z)
        ranges.push_back(rangeOf(options.region, z));
    for (int z = options.regionZoomTo + 1; z <= options.coreZoomTo; ++z)
        ranges.push_back(rangeOf(options.core, z));

    struct Block {
        int z, x, y, nx, ny;
    };
    std::vector<Block> blocks;
    constexpr int kBlock = 8;
    for (const TileRange& r : ranges)
        for (int by = r.y0; by <= r.y1; by += kBlock)
            for (int bx = r.x0; bx <= r.x1; bx += kBlock)
                blocks.push_back({r.z, bx, by, std::min(kBlock, r.x1 - bx + 1), std::min(kBlock, r.y1 - by + 1)});
    // Open sea and inland tiles are one colour: their PNG is made once.
    std::mutex plainLock;
    QHash<QRgb, QByteArray> plainPngs;
    std::vector<std::vector<std::pair<std::tuple<int, int, int>, QByteArray>>> drawn(blocks.size());
    ParallelJobs::run(int(blocks.size()), options.threads, [&](int index) {
        const Block& b = blocks[size_t(index)];
        const QImage image =
            drawBlock(b.z <= options.worldZoomTo ? coarse : detailed, lakes, b.z, b.x, b.y, b.nx, b.ny);
        for (int j = 0; j < b.ny; ++j)
            for (int i = 0; i < b.nx; ++i) {
                QByteArray bytes;
                if (isPlain(image, i * 256, j * 256)) {
                    const QRgb colour = image.pixel(i * 256, j * 256);
                    const std::lock_guard lock(plainLock);
                    auto it = plainPngs.find(colour);
                    if (it == plainPngs.end())
                        it = plainPngs.insert(colour, png(image.copy(i * 256, j * 256, 256, 256)));
                    bytes = *it;
                } else {
                    bytes = png(image.copy(i * 256, j * 256, 256, 256));
                }
                drawn[size_t(index)].emplace_back(std::tuple{b.z, b.x + i, b.y + j}, bytes);
            }
    });
    // Sorted by relief, zoom, x and y, as the lookup's binary search needs.
    std::map<std::tuple<int, int, int>, QByteArray> tiles;
    for (auto& block : drawn)
        for (auto& [key, bytes] : block)
            tiles[key] = std::move(bytes);
    ModuleTable relief =
        ModuleKindWriter::typedTable(QStringLiteral("RELIEF"), QStringLiteral("RELIEF_ID:I NAME:)"), {});
    relief.addRow({0, QStringLiteral("Natural Earth")});
    ModuleTable elems = ModuleKindWriter::typedTable(
        QStringLiteral("RELIEFELEM"), QStringLiteral("RELIEF_ID:I ZOOM:I X:I Y:I RELIEF_ELEM_ID:I"), {});
    ModuleTable images = ModuleKindWriter::typedTable(QStringLiteral("RELIEFIMAGE"),
                                                      QStringLiteral("RELIEF_ELEM_ID:I IMAGE:y"), {});
    int id = 0;
    for (const auto& [key, bytes] : tiles) {
        elems.addRow({0, std::get<0>(key), std::get<1>(key), std::get<2>(key), id});
        images.addRow({id, bytes});
        ++id;
    }

    // Vector layers: the land as areas (off at first), the coasts, lakes and rivers of the Bible lands.
    ModuleTable layers = layerTable();
    addLayer(layers, 0, QStringLiteral("Land"), QStringLiteral("Szárazföld"), false);
    addLayer(layers, 1, QStringLiteral("Coastlines"), QStringLiteral("Partvonalak"), true);
    addLayer(layers, 2, QStringLiteral("Lakes"), QString::fromUtf8("Tavak"), true);
    addLayer(layers, 3, QStringLiteral("Rivers"), QString::fromUtf8("Folyók"), true);
    ModuleTable svgElems = elemTable();
    ModuleTable styles = styleTable();
    ModuleTable paths =
        ModuleKindWriter::typedTable(QStringLiteral("SVGELEMPATHDATA"), QStringLiteral("PATHDATA:)"), {});
    int elem = 0;
    const auto addPath = [&](int layer, const QVector<QPointF>& lonLats, const QString& text, int minZoom,
                             const QVariantList& style) {
        if (text.isEmpty())
            return;
        double minLon = 180, maxLon = -180, minLat = 90, maxLat = -90;
        for (const QPointF& p : lonLats) {
            minLon = std::min(minLon, p.x());
            maxLon = std::max(maxLon, p.x());
            minLat = std::min(minLat, p.y());
            maxLat = std::max(maxLat, p.y());
        }
        svgElems.addRow({elem, layer, QString(), QString(), 1, minZoom, 99, minLon, maxLat, maxLon, minLat});
        styles.addRow(style);
        paths.addRow({text});
        ++elem;
    };
    for (const GeoPolygon& polygon : coarseLand) {
        QList<QVector<QPoint>> rings;
        QVector<QPointF> all;
        int left = 0;
        int right = 0;
        for (const GeoRing& ring : polygon) {
            QVector<QPoint> points;
            for (const QPointF& p : unwrapped(ring)) {
                points.append(pathPoint(p));
                left = std::min(left, points.last().x());
                right = std::max(right, points.last().x());
            }
            rings.append(points);
            all += ring;
        }
        if (all.size() < 3)
            continue;
        // A ring made continuous across the date line lies partly (Afro-Eurasia:
        // almost wholly) past the world's edge: what lies there is drawn again on
        // the other side, as the relief tiles do.
        QList<int> shifts{0};
        if (left < 0)
            shifts.append(kViewBox);
        if (right > kViewBox)
            shifts.append(-kViewBox);
        QString text;
        for (const int shift : shifts)
            for (QVector<QPoint> points : rings) {
                for (QPoint& p : points)
                    p.rx() += shift;
                text += pathText(points, true) + QLatin1Char(' ');
            }
        addPath(0, all, text.trimmed(), 0, pathStyle(elem, argb(0xFFE6D8B0), 0xB0, QVariant(), 0));
    }
    const QRectF region = options.region;
    for (const GeoPolygon& polygon : detailedLand) {
        for (const GeoRing& whole : polygon) {
            for (const GeoRing& ring : runsOf(whole)) {
                for (int from = 0; from + 1 < ring.size(); from += kCoastChunk) {
                    const int to = std::min<int>(int(ring.size()) - 1, from + kCoastChunk);
                    const QVector<QPointF> part = ring.mid(from, to - from + 1);
                    const QRectF box = QPolygonF(part).boundingRect();
                    // A run along a parallel or a meridian has no area but still lies somewhere.
                    if (!box.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).intersects(region))
                        continue;
                    QVector<QPoint> points;
                    for (const QPointF& p : part)
                        points.append(pathPoint(p));
                    addPath(1, part, pathText(points, false), 5,
                            pathStyle(elem, QVariant(), QVariant(), argb(0xFF5C7E9E), 1.0));
                }
            }
        }
    }
    // The lakes filled in the sea's colour, so that they show on the land layer too,
    // and shored as the sea is.
    for (const GeoRing& ring : water.lakes) {
        if (!region.contains(QPolygonF(ring).boundingRect()))
            continue;
        QVector<QPoint> points;
        for (const QPointF& p : ring)
            points.append(pathPoint(p));
        addPath(2, ring, pathText(points, true), 5,
                pathStyle(elem, argb(kSea.rgb()), QVariant(), argb(0xFF5C7E9E), 1.0));
    }
    // An arm of the sea as one path, so that its islands stay land.
    for (const GeoPolygon& sea : water.seas) {
        QString text;
        QVector<QPointF> all;
        for (const GeoRing& ring : sea) {
            QVector<QPoint> points;
            for (const QPointF& p : ring)
                points.append(pathPoint(p));
            text += pathText(points, true) + QLatin1Char(' ');
            all += ring;
        }
        addPath(2, all, text.trimmed(), 5, pathStyle(elem, argb(kSea.rgb()), QVariant(), argb(0xFF5C7E9E), 1.0));
    }
    for (const WaterLine& river : water.rivers) {
        const RiverLook look = riverLook(river.level);
        for (int from = 0; from + 1 < river.points.size(); from += kCoastChunk) {
            const int to = std::min<int>(int(river.points.size()) - 1, from + kCoastChunk);
            const QVector<QPointF> part = river.points.mid(from, to - from + 1);
            QVector<QPoint> points;
            for (const QPointF& p : part)
                points.append(pathPoint(p));
            addPath(3, part, pathText(points, false), look.minZoom,
                    pathStyle(elem, QVariant(), QVariant(), argb(kSea.rgb()), look.width, look.widthZoom));
        }
    }
    map.stores = {relief, elems, images, layers, svgElems, styles, paths};
    return ModuleKindWriter::map(map);
}

QString MapBuilder::foldedSpelling(const QString& word)
{
    // The King James text writes "Cæsarea" and "Judæa" where the table writes "Caesarea",
    // most names of the Old Testament with hyphens ("Beth-lehem", "Beer-sheba"), and the
    // Reina-Valera its accents ("Sichêm", "Ramá").
    QString out;
    for (const QChar c : word.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing || c == QLatin1Char('-'))
            continue;
        if (c == QChar(0x00E6))
            out += QLatin1String("ae");
        else if (c == QChar(0x00C6))
            out += QLatin1String("Ae");
        else if (c == QChar(0x0153))
            out += QLatin1String("oe");
        else if (c == QChar(0x0152))
            out += QLatin1String("Oe");
        else
            out += c;
    }
    return out;
}

QList<MapBuilder::PlaceVerse> MapBuilder::findPlaceVerses(const BibleText& bible, const QList<BiblePlace>& places,
                                                          QList<QStringList>* strongs, bool withOtherSpellings)
{
    struct Spelling {
        int place;
        QStringList words;
    };
    const auto fold = &MapBuilder::foldedSpelling;
    QHash<QString, QList<Spelling>> byFirstWord;
    for (int i = 0; i < places.size(); ++i)
        for (const QString& s : places[i].spellings + (withOtherSpellings ? places[i].otherSpellings : QStringList())) {
            QStringList words;
            for (const QString& w : s.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                words.append(fold(w));
            if (words.isEmpty())
                continue;
            QList<Spelling>& same = byFirstWord[words.first()];
            // The RV1909's "Sichêm" is the King James "Sichem" once folded: one spelling.
            if (std::none_of(same.cbegin(), same.cend(),
                             [&](const Spelling& o) { return o.place == i && o.words == words; }))
                same.append({i, words});
        }
    QList<QMap<QString, int>> strongCounts(places.size());
    // Per testament: a name's Hebrew numbers stand in the Old, its Greek ones in the New.
    QList<std::array<int, 2>> matchCounts(places.size(), {0, 0});
    QList<PlaceVerse> found;
    for (const BibleVerse& verse : bible.verses) {
        QStringList tokens;
        QList<const QStringList*> tokenStrongs;
        for (const BibleWord& word : verse.words)
            for (const QString& part : word.text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                qsizetype a = 0, b = part.size();
                while (a < b && !part.at(a).isLetterOrNumber())
                    ++a;
                while (b > a && !part.at(b - 1).isLetterOrNumber())
                    --b;
                if (a < b) {
                    tokens.append(fold(part.mid(a, b - a)));
                    tokenStrongs.append(&word.strongs);
                }
            }
        const std::pair<int, int> chapter{verse.book, verse.chapter};
        QSet<int> named;
        for (int t = 0; t < tokens.size(); ++t) {
            const auto it = byFirstWord.constFind(tokens[t]);
            if (it == byFirstWord.constEnd())
                continue;
            // The longest name wins and takes its words: "the sea of Tiberias" is the lake,
            // not the town, and "Caesarea Philippi" not Caesarea.
            qsizetype longest = 0;
            QList<const Spelling*> matches;
            QSet<QStringList> claimed;
            for (const Spelling& s : *it) {
                bool match = t + s.words.size() <= tokens.size();
                for (int k = 1; match && k < s.words.size(); ++k)
                    match = tokens[t + k] == s.words[k];
                if (!match)
                    continue;
                const QList<std::pair<int, int>>& only = places[s.place].chapters;
                if (only.isEmpty())
                    matches.append(&s);
                else if (only.contains(chapter)) {
                    matches.append(&s);
                    claimed.insert(s.words);
                }
            }
            // A spelling that another place claims for this chapter is that place's here.
            matches.removeIf(
                [&](const Spelling* s) { return places[s->place].chapters.isEmpty() && claimed.contains(s->words); });
            for (const Spelling* s : matches)
                longest = std::max(longest, s->words.size());
            for (const Spelling* s : matches) {
                if (s->words.size() < longest)
                    continue;
                ++matchCounts[s->place][verse.book > 39 ? 1 : 0];
                for (const QString& strong : *tokenStrongs[t])
                    ++strongCounts[s->place][strong];
                if (!named.contains(s->place)) {
                    named.insert(s->place);
                    found.append({verse.book, verse.chapter, verse.verse, s->place});
                }
            }
            if (longest > 0)
                t += int(longest) - 1;
        }
    }
    if (strongs) {
        strongs->clear();
        for (int i = 0; i < places.size(); ++i) {
            QStringList list;
            // A number that stands for the name in most of its verses, not one of a neighbouring word.
            for (auto it = strongCounts[i].cbegin(); it != strongCounts[i].cend(); ++it)
                if (it.value() * 2 >= matchCounts[i][it.key().startsWith(QLatin1Char('G')) ? 1 : 0])
                    list.append(it.key());
            strongs->append(list);
        }
    }
    return found;
}

ModuleKindWriter::Module MapBuilder::placesModule(const BibleText& bible, const QList<BiblePlace>& places)
{
    ModuleKindWriter::Map map;
    map.params = {{QStringLiteral("MAP_TYPE"), QStringLiteral("BibleMaps")},
                  // The catalogue's names: the list and the delete question name it alike.
                  {QStringLiteral("MODULE_NAME"), QStringLiteral("Bible Maps")},
                  {QStringLiteral("MODULE_NAME_HU"), QString::fromUtf8("Bibliai Térképek")},
                  {QStringLiteral("LANGUAGE"), QStringLiteral("en")},
                  {QStringLiteral("VERSION"), QStringLiteral("1.0")},
                  {QStringLiteral("LICENSE_TEXT"),
                   QStringLiteral("The places are placed by this program's authors; the verses are those of the "
                                  "King James Version that name them.")}};
    QList<QStringList> strongs;
    const QList<PlaceVerse> verses = findPlaceVerses(bible, places, &strongs);

    ModuleTable layers = layerTable();
    addLayer(layers, 0, QStringLiteral("Places"), QStringLiteral("Helyek"), false);
    ModuleTable elems = elemTable();
    ModuleTable styles = styleTable();
    ModuleTable paths =
        ModuleKindWriter::typedTable(QStringLiteral("SVGELEMPATHDATA"), QStringLiteral("PATHDATA:)"), {});
    for (int i = 0; i < places.size(); ++i) {
        const BiblePlace& p = places[i];
        const bool region = p.kind == BiblePlace::Kind::Region;
        const QString name = p.kind == BiblePlace::Kind::Capital ? p.name + QLatin1Char('>') : p.name;
        elems.addRow({i, 0, name, QString(), 2, 0, 99, p.longitude, p.latitude, QVariant(), QVariant()});
        // The place's words: its Strong numbers, then the other spellings of the default Bibles,
        // which the place search finds it by and its pop-up searches the Bibles for.
        QStringList words = strongs[i];
        QSet<QString> seen{foldedSpelling(p.name).toLower()};
        for (const QString& spelling : p.spellings + p.otherSpellings)
            if (!seen.contains(foldedSpelling(spelling).toLower())) {
                seen.insert(foldedSpelling(spelling).toLower());
                words.append(spelling);
            }
        styles.addRow({i,
                       region ? -1 : 0,
                       words.isEmpty() ? QVariant() : QVariant(words.join(u',')),
                       QVariant(),
                       QVariant(),
                       QVariant(),
                       QVariant(),
                       0.0,
                       0.0,
                       0,
                       QVariant(),
                       0.0,
                       QVariant(),
                       QVariant(),
                       region ? 15 : 14,
                       region ? argb(0xFFFFF2C2) : QVariant(),
                       QVariant(),
                       QVariant(),
                       0,
                       0,
                       0});
        paths.addRow({QString()});
    }
    QList<PlaceVerse> sorted = verses;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PlaceVerse& a, const PlaceVerse& b) {
        return std::tie(a.book, a.chapter, a.verse, a.place) < std::tie(b.book, b.chapter, b.verse, b.place);
    });
    ModuleTable index = ModuleKindWriter::typedTable(
        QStringLiteral("PLACEVERSEINDEX"), QStringLiteral("SVG_ID:I BOOK:I CHAPTER:I VERSE:I VERSE_END:I SVG_ELEM_ID:I"),
        {});
    ModuleTable placeVerse = ModuleKindWriter::typedTable(
        QStringLiteral("PLACEVERSE"), QStringLiteral("SVG_ELEM_ID:I BOOK:I CHAPTER:I VERSE:I"), {});
    for (const PlaceVerse& v : sorted) {
        index.addRow({0, v.book, v.chapter, v.verse, 0, v.place});
        placeVerse.addRow({v.place, v.book, v.chapter, v.verse});
    }
    map.stores = {layers, elems, styles, paths, placeVerse, index};
    return ModuleKindWriter::map(map);
}

ModuleKindWriter::Module MapBuilder::reliefModule(const QString& atlasFolder, const ReliefOptions& options)
{
    const QDir atlas(atlasFolder);
    const QList<GeoPolygon> coarse = TopoJson::readPolygons(atlas.filePath(QStringLiteral("land-50m.json")),
                                                            QStringLiteral("land"));
    const QList<GeoPolygon> detailed = TopoJson::readPolygons(atlas.filePath(QStringLiteral("land-10m.json")),
                                                              QStringLiteral("land"));
    return reliefModule(coarse, detailed, readWater(options), options);
}

namespace {

/// A place's name as the table writes it: a capital's mark taken off.
QString withoutCapitalMark(QString name)
{
    if (name.endsWith(QLatin1Char('>')))
        name.chop(1);
    return name;
}

} // namespace

QStringList MapBuilder::waterFailures(MyMapDb& relief)
{
    QStringList failures;
    MyDataStore* elems = relief.getSvgElemDS();
    if (!elems)
        return {QStringLiteral("no layers")};
    // Whether an element of the layer has a box around the point, give or take five kilometres
    // (a river's box along a meridian is as thin as the river).
    const auto boxAround = [&](int layer, double lon, double lat) {
        for (int row = relief.getSVGElem(layer); row >= 0 && row < elems->getRowCount(); ++row) {
            if (elems->getIntegerValueAt(row, relief.getSVGELEM_SVG_ID()).value_or(-1) != layer)
                break;
            const double west = elems->getDoubleValueAt2(row, relief.getSVGELEM_LONX()).value_or(0);
            const double north = elems->getDoubleValueAt2(row, relief.getSVGELEM_LATY()).value_or(0);
            const double east = elems->getDoubleValueAt2(row, relief.getSVGELEM_MAX_LONX()).value_or(0);
            const double south = elems->getDoubleValueAt2(row, relief.getSVGELEM_MAX_LATY()).value_or(0);
            constexpr double kNear = 0.05;
            if (west - kNear <= lon && lon <= east + kNear && south - kNear <= lat && lat <= north + kNear)
                return true;
        }
        return false;
    };
    struct Water {
        const char* name;
        int layer;
        double lon, lat;
    };
    // The Sea of Galilee between Capernaum and Tiberias, the Dead Sea, the Great Bitter Lake, the Jordan between
    // them, the Nile at Cairo, the Euphrates at Babylon and the Tigris at Nineveh.
    for (const Water& w : {Water{"the Sea of Galilee", 2, 35.59, 32.82}, Water{"the Dead Sea", 2, 35.50, 31.50},
                           Water{"the Great Bitter Lake", 2, 32.38, 30.33}, Water{"the Jordan", 3, 35.57, 32.20},
                           Water{"the Nile", 3, 31.23, 30.05}, Water{"the Euphrates", 3, 44.42, 32.54},
                           Water{"the Tigris", 3, 43.15, 36.36}})
        if (!boxAround(w.layer, w.lon, w.lat))
            failures << QStringLiteral("no %1 in the %2 layer")
                            .arg(QLatin1String(w.name),
                                 w.layer == 2 ? QStringLiteral("lake") : QStringLiteral("river"));
    // The relief draws the lakes in the sea's colour at every stored zoom.
    MyMapTileServer source;
    source.module = std::shared_ptr<MyMapDb>(&relief, [](MyMapDb*) {});
    for (const Water& w :
         {Water{"the Sea of Galilee", 2, 35.59, 32.82}, Water{"the Great Bitter Lake", 2, 32.38, 30.33}})
        for (const int z : {6, 8, 10}) {
            const qint64 x = MyMapTileServer::lonX2position(w.lon, z);
            const qint64 y = MyMapTileServer::latY2position(w.lat, z);
            const QImage tile = source.getTileImage(x / 256, y / 256, z);
            if (tile.isNull() || QColor(tile.pixel(int(x % 256), int(y % 256))) != kSea)
                failures << QStringLiteral("the relief of zoom %1 lacks %2").arg(z).arg(QLatin1String(w.name));
        }
    return failures;
}

QStringList MapBuilder::verify(const QString& folder)
{
    QStringList failures;
    const QDir dir(folder);
    try {
        MyMapDb relief(dir.filePath(reliefFileName()));
        if (relief.getMapModuleCode() != QLatin1String("NaturalEarth"))
            failures << QStringLiteral("%1: map code %2").arg(reliefFileName(), relief.getMapModuleCode());
        // The tile under Jerusalem at zoom 6 and 8 reads back as a 256-pixel image.
        for (const int z : {0, 6, 8}) {
            const qint64 x = MyMapTileServer::lonX2position(35.23, z) / 256;
            const qint64 y = MyMapTileServer::latY2position(31.78, z) / 256;
            MyMapTileServer source;
            source.module = std::shared_ptr<MyMapDb>(&relief, [](MyMapDb*) {});
            const QImage tile = source.getTileImage(x, y, z);
            if (tile.size() != QSize(256, 256))
                failures << QStringLiteral("%1: no relief tile %2/%3/%4").arg(reliefFileName()).arg(z).arg(x).arg(y);
        }
        if (!relief.getSvgElemDS() || relief.getSVGElem(1) < 0)
            failures << QStringLiteral("%1: no coastlines").arg(reliefFileName());
        for (const QString& failure : waterFailures(relief))
            failures << reliefFileName() + QStringLiteral(": ") + failure;
        relief.close();

        MyMapDb places(dir.filePath(placesFileName()));
        if (places.getMapModuleCode() != QLatin1String("BibleMaps"))
            failures << QStringLiteral("%1: map code %2").arg(placesFileName(), places.getMapModuleCode());
        // Acts 27 names Crete, Cnidus and Lasea; Acts 10 Cæsarea; Acts 11's "Phenice" is Phoenicia.
        MyDataStore* index = places.getPlaceVerseIndexDS();
        const auto chapterPlaces = [&](int book, int chapter) {
            QSet<QString> names;
            for (int row = places.getPlaceVerseIndex(0, book, chapter, -1);
                 index && row >= 0 && row < index->getRowCount(); ++row) {
                if (index->getIntegerValueAt(row, places.getPLACEVERSEINDEX_BOOK()).value_or(0) != book ||
                    index->getIntegerValueAt(row, places.getPLACEVERSEINDEX_CHAPTER()).value_or(0) != chapter)
                    break;
                const int elem = index->getIntegerValueAt(row, places.getPLACEVERSEINDEX_SVG_ELEM_ID()).value_or(-1);
                names.insert(
                    withoutCapitalMark(places.getSvgElemDS()->getStringValueAt(elem, places.getSVGELEM_NAME())));
            }
            return names;
        };
        struct Named {
            int book, chapter;
            const char* name;
        };
        // The King James spellings of other names: Sichem, Hai, Rama, Bethabara; the sea of Tiberias is the lake.
        for (const Named& n : {Named{44, 27, "Crete"},
                               {44, 27, "Cnidus"},
                               {44, 27, "Lasea"},
                               {44, 27, "Myra"},
                               {44, 27, "Sidon"},
                               {44, 27, "Phenice"},
                               {44, 10, "Caesarea"},
                               {44, 11, "Phenicia"},
                               {1, 12, "Shechem"},
                               {1, 12, "Ai"},
                               {2, 14, "Pi-hahiroth"},
                               {2, 14, "Migdol"},
                               {2, 14, "Baal-zephon"},
                               {40, 2, "Ramah"},
                               {43, 1, "Bethabara"},
                               {43, 6, "Sea of Galilee"}})
            if (!chapterPlaces(n.book, n.chapter).contains(QLatin1String(n.name)))
                failures << QStringLiteral("%1: %2 %3 lacks %4")
                                .arg(placesFileName())
                                .arg(n.book)
                                .arg(n.chapter)
                                .arg(QLatin1String(n.name));
        if (chapterPlaces(44, 11).contains(QStringLiteral("Phenice")))
            failures << QStringLiteral("%1: Acts 11 puts Phenice on Crete").arg(placesFileName());
        places.close();
    } catch (const MyException& e) {
        failures << e.message();
    }
    return failures;
}

} // namespace content
