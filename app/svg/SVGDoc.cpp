#include "svg/SVGDoc.h"

#include "db/MyMapDb.h"
#include "map/MyMapTileServer.h"
#include "prgutil/FontProperty.h"
#include "svg/SVGCircleElement.h"
#include "svg/SVGPathElement.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr quint32 kSvgDefaultLineRed = 0xFFF44336;
constexpr quint32 kSvgBibleDotYellow = 0xFFFFEB3B;
constexpr quint32 kSvgDotGrey = 0xFF9E9E9E;

QFont svgLabelFont(const QString& family, int size)
{
    QFont font(family);
    font.setPixelSize(std::max(1, size));
    return font;
}

/// How far a label's ink reaches past its box: its halo's half width and a pixel of glyph overhang.
int inkMargin(const SVGCircleElementData& d, double outlineWidth)
{
    const bool withOutline = !(d.labelOutlineColor && *d.labelOutlineColor == -1);
    return (withOutline ? int(std::ceil(outlineWidth / 2)) : 0) + 1;
}

/// The boxes taken so far, by cells of the screen, so a new box is checked
/// against its neighbours only and a frame of many places stays linear.
class TakenBoxes {
public:
    explicit TakenBoxes(const std::vector<MyMapRectangle>& boxes) : m_boxes(boxes)
    {
        for (size_t i = 0; i < boxes.size(); ++i)
            add(i);
    }
    /// Files the boxes pushed onto the list since the last call.
    void update()
    {
        for (size_t i = m_filed; i < m_boxes.size(); ++i)
            add(i);
    }
    /// Whether no taken box hits the box; a dot may lie under the view's own
    /// marks (the scale bar, the credit line), which only labels give way to, and a
    /// label in the room cleared around a chapter's name, which only dots give way to.
    bool isFree(const MyMapRectangle& box, bool isLabel) const
    {
        return eachNear(
            box, [&](const MyMapRectangle& o) { return !((isLabel ? !o.isClearance : !o.isViewMark) && o.hits(box)); });
    }
    /// The names taken so far that overlap the area, each once, into `found`.
    void namesIn(const MyMapRectangle& area, std::vector<QRect>& found) const
    {
        found.clear();
        eachNear(area, [&](const MyMapRectangle& o) {
            if (o.isDot || o.isViewMark || o.isClearance || !o.intersects(area))
                return true;
            const QRect r = o.toRectF().toAlignedRect();
            // A box that spans two cells is met twice.
            if (std::find(found.begin(), found.end(), r) == found.end())
                found.push_back(r);
            return true;
        });
    }

private:
    static constexpr double kCell = 64;
    static constexpr int kMaxCell = 256;  // far boxes share the outer cells, which keeps every hit
    struct Cells {
        int left, top, right, bottom;
    };
    static int cell(double v) { return int(std::clamp(std::floor(v / kCell), double(-kMaxCell), double(kMaxCell))); }
    static Cells cellsOf(const MyMapRectangle& b)
    {
        return {cell(std::min(b.left, b.right)), cell(std::min(b.top, b.bottom)), cell(std::max(b.left, b.right)),
                cell(std::max(b.top, b.bottom))};
    }
    static int key(int cx, int cy) { return (cx + kMaxCell) * (2 * kMaxCell + 1) + cy + kMaxCell; }
    /// Calls `visit` with each taken box filed in a cell the area touches, until it answers false;
    /// whether it never did.
    template <class Visit>
    bool eachNear(const MyMapRectangle& area, Visit visit) const
    {
        const Cells c = cellsOf(area);
        for (int cy = c.top; cy <= c.bottom; ++cy)
            for (int cx = c.left; cx <= c.right; ++cx) {
                const auto it = m_cells.constFind(key(cx, cy));
                if (it == m_cells.constEnd())
                    continue;
                for (const size_t i : *it)
                    if (!visit(m_boxes[i]))
                        return false;
            }
        return true;
    }
    void add(size_t i)
    {
        const Cells c = cellsOf(m_boxes[i]);
        for (int cy = c.top; cy <= c.bottom; ++cy)
            for (int cx = c.left; cx <= c.right; ++cx)
                m_cells[key(cx, cy)].push_back(i);
        m_filed = i + 1;
    }

    const std::vector<MyMapRectangle>& m_boxes;
    QHash<int, std::vector<size_t>> m_cells;
    size_t m_filed = 0;
};

} // namespace

struct SVGDoc::PassPlaces {
    /// The room a place takes when it is drawn as usual: its dot and, named, its label above it.
    struct Room {
        MyMapRectangle box;
        qint64 order = 0;
        QPoint dot;
    };
    static qint64 orderOf(size_t layer, size_t place) { return (qint64(layer) << 32) | qint64(place); }

    std::vector<std::weak_ptr<SVGDoc>> docs;
    /// The dots of the chapter's places, ordered by `sortDots`.
    std::vector<QPoint> pinnedDots;
    Point2DFloat mapPosition;
    int zoom = 0;
    /// Looked up only when a name must move, so a pass where none does measures nothing more.
    std::optional<std::vector<Room>> rooms;
};

SVGDoc::SVGDoc(QString layerName, std::shared_ptr<MyMapDb> db, int id)
    : mapDb(std::move(db)), svgId(id), name(std::move(layerName)), labelTypeface(FontProperty::getArial())
{
}

SVGDoc::~SVGDoc() noexcept = default;

QString SVGDoc::mapModuleCode()
{
    if (!m_mapModuleCode)
        m_mapModuleCode = mapDb ? mapDb->getMapModuleCode() : QString();
    return *m_mapModuleCode;
}

void SVGDoc::markFailed(bool& failed, const QString& what, const std::exception& e)
{
    failed = true;
    MyUtil::errorLog2(QStringLiteral("Map"), what, &e);
}

void SVGDoc::paintInternal(QPainter* canvas, Point2DFloat mapPosition, int zoom,
                           std::vector<MyMapRectangle>& labelBoxes, std::vector<MyMapRectangle>& occupiedBoxes,
                           bool drawPaths, bool drawPlaces)
{
    if (!isVisible)
        return;
    const double scale = viewBoxW != 0 ? MyMapTileServer::worldSize(zoom) / viewBoxW : 1.0;
    scaleX = scaleY = scale;
    worldTranslateX = -viewBoxX * scale;
    worldTranslateY = -viewBoxY * scale;
    translateX = worldTranslateX - mapPosition.x;
    translateY = worldTranslateY - mapPosition.y;
    if (!canvas)
        return;
    QPen paint;
    LegacyExtensions::setStrokeWidth(paint, 1);
    paint.setCapStyle(Qt::RoundCap);
    paint.setJoinStyle(Qt::RoundJoin);
    canvas->setRenderHint(QPainter::Antialiasing, true);
    if (drawPaths)
        paintPaths(*canvas, paint, mapPosition, zoom);
    if (drawPlaces)
        paintPlaces(*canvas, paint, mapPosition, zoom, labelBoxes, occupiedBoxes);
}

void SVGDoc::paintPaths(QPainter& canvas, QPen& paint, Point2DFloat mapPosition, int zoom)
{
    canvas.save();
    // Paths are built in world pixels; the map position only shifts them.
    canvas.translate(-mapPosition.x, -mapPosition.y);
    for (const auto& el : svgPathElementV) {
        if (!el->isVisible || el->failed)
            continue;
        try {
            el->checkData();
            SVGPathElementData& d = *el->data;
            double w = d.lineWidth;
            double g = d.lineOutlineWidth;
            if (!(w > 0) || w >= 20) {
                w = 1;
                g = 0;
            }
            if (d.widthZoom > 0) {
                const double f = std::pow(2.0, zoom - d.widthZoom);
                w *= f;
                if (g != 0)
                    g *= f;
            }
            if (d.maxLineWidth != 0) {
                w = std::min(w, d.maxLineWidth);
                g = std::min(g, d.maxLineWidth);
            }
            el->buildPath2(w);
            if (!d.fillColor && !d.lineColor)
                d.lineColor = kSvgDefaultLineRed;
            const QPainterPath& path = *el->generalPath;
            if (d.fillColor) {
                const QColor fill = LegacyExtensions::toColor(*d.fillColor);
                paint.setColor(fill);
                canvas.fillPath(path, fill);
            }
            if (w <= 0.2)
                continue;
            if (g != 0 && g - w > 1) {
                paint.setCapStyle(Qt::FlatCap);
                paint.setJoinStyle(Qt::RoundJoin);
                paint.setWidthF(g);
                paint.setCosmetic(false);
                if (d.lineOutlineColor) {
                    paint.setColor(LegacyExtensions::toColor(*d.lineOutlineColor));
                    canvas.strokePath(path, paint);
                }
                if (d.pathType != 0 && g > w) {
                    paint.setJoinStyle(Qt::MiterJoin);
                    el->fillArrowPath(canvas, paint, w);
                }
            }
            paint.setCapStyle(Qt::FlatCap);
            paint.setJoinStyle(Qt::RoundJoin);
            paint.setWidthF(w);
            // The canvas only shifts, so a thin cosmetic pen draws the same line, without the stroker.
            paint.setCosmetic(w <= 1);
            if (d.lineColor) {
                paint.setColor(LegacyExtensions::toColor(*d.lineColor));
                canvas.strokePath(path, paint);
            }
            if (d.pathType != 0) {
                paint.setCosmetic(false);
                paint.setJoinStyle(Qt::MiterJoin);
                el->fillArrowPath(canvas, paint, w);
            }
        } catch (const std::exception& e) {
            markFailed(el->failed, QStringLiteral("The path %1 of the layer %2 cannot be drawn.").arg(el->svg_elem_id).arg(name), e);
        }
    }
    canvas.restore();
}

MyMapRectangle SVGDoc::dotBoxOf(const std::shared_ptr<SVGCircleElement>& place, Point2DFloat mapPosition, int zoom)
{
    const int x = int(double(MyMapTileServer::lonX2position(place->lonX, zoom)) - mapPosition.x);
    const int y = int(double(MyMapTileServer::latY2position(place->latY, zoom)) - mapPosition.y);
    MyMapRectangle box(x - 3, y - 3, 6, 6, place);
    box.isDot = true;
    return box;
}

std::vector<QPoint> SVGDoc::dotsOf(const std::vector<std::shared_ptr<SVGDoc>>& docs, Point2DFloat mapPosition, int zoom)
{
    std::vector<QPoint> dots;
    auto pass = std::make_shared<PassPlaces>();
    pass->mapPosition = mapPosition;
    pass->zoom = zoom;
    for (const auto& doc : docs) {
        pass->docs.push_back(doc);
        if (doc) {
            doc->appendDots(mapPosition, zoom, dots);
            doc->appendDots(mapPosition, zoom, pass->pinnedDots, true);
            doc->m_pass = pass;
        }
    }
    sortDots(dots);
    sortDots(pass->pinnedDots);
    return dots;
}

SVGDoc::LabelLook SVGDoc::labelLook(const SVGCircleElement& place, int zoom)
{
    const SVGCircleElementData& d = *place.data;
    LabelLook look;
    if (d.labelFontSize == 0 && !d.labelFontName) {
    } else if (d.widthZoom > 0) {
        const double f = std::pow(2.0, zoom - d.widthZoom);
        look.size = std::clamp(int(d.labelFontSize * f), 3, 300);
        // The halo grows with the label but is held with its size: unheld, a label
        // of zoom 15 would ask for a halo thousands of pixels wide.
        const double held = d.labelFontSize > 0 ? std::min(f, double(look.size) / d.labelFontSize) : f;
        look.outlineWidth = 3 * std::min(held, 100.0);
    } else {
        look.size = d.labelFontSize == 0 ? 20 : d.labelFontSize;
    }
    look.text = place.name;
    if (look.text.endsWith(QLatin1Char('>'))) {
        look.text.chop(1);
        look.text = look.text.toUpper();
        look.capital = true;
    }
    return look;
}

QSize SVGDoc::measureLabel(const SVGCircleElement& place, const LabelLook& look) const
{
    if (look.text.isEmpty())
        return {};
    auto& cache = place.labelImage;
    if (cache.text != look.text || cache.size != look.size) {
        // Measured once, also for a label that has no room now.
        const QFontMetrics metrics(svgLabelFont(labelTypeface, look.size));
        cache = {};
        cache.text = look.text;
        cache.size = look.size;
        cache.width = int(metrics.horizontalAdvance(look.text));
        cache.height = int(metrics.height());
    }
    return {cache.width, cache.height};
}

std::vector<MyMapRectangle> SVGDoc::laterRoomsHit(PassPlaces& pass, const MyMapRectangle& box, qint64 order, QPoint own,
                                                  const std::vector<MyMapRectangle>& occupiedBoxes, const QRect& view)
{
    if (!pass.rooms) {
        pass.rooms.emplace();
        // A place whose dot has no room now is left out whatever this name does.
        const TakenBoxes taken(occupiedBoxes);
        for (size_t k = 0; k < pass.docs.size(); ++k) {
            const auto doc = pass.docs[k].lock();
            if (!doc || !doc->isVisible)
                continue;
            for (size_t j = 0; j < doc->svgCircleElementV.size(); ++j) {
                const auto& place = doc->svgCircleElementV[j];
                if (!place->isVisible || place->failed || !place->data || place->data->widthZoom > 0 ||
                    (place->pinned && !place->dotPlaced))
                    continue;
                const MyMapRectangle dotBox = dotBoxOf(place, pass.mapPosition, pass.zoom);
                if (!place->pinned && !taken.isFree(dotBox, false))
                    continue;
                const QPoint dot(int(dotBox.left) + 3, int(dotBox.top) + 3);
                const qint64 at = PassPlaces::orderOf(k, j);
                pass.rooms->push_back({dotBox, at, dot});
                const LabelLook look = labelLook(*place, pass.zoom);
                const QSize size = doc->measureLabel(*place, look);
                if (size.isEmpty())
                    continue;
                // Where the name goes first: above its dot, slid inside the view.
                const QPoint usual(int(dot.x() - 1 - size.width() / 2.0), dot.y() - 3);
                const QPoint first = keptInView(view, inkMargin(*place->data, look.outlineWidth), dotBox, usual,
                                                size.width(), size.height())
                                         .value_or(usual);
                pass.rooms->push_back(
                    {MyMapRectangle(first.x(), first.y() - size.height(), size.width(), size.height()), at, dot});
            }
        }
    }
    std::vector<MyMapRectangle> hit;
    for (const PassPlaces::Room& room : *pass.rooms) {
        // The same place in two layers (its copy in the chapter's) is this one.
        if (room.order <= order || (std::abs(room.dot.x() - own.x()) <= 1 && std::abs(room.dot.y() - own.y()) <= 1))
            continue;
        if (room.box.hits(box) || box.hits(room.box))
            hit.push_back(room.box);
    }
    return hit;
}

void SVGDoc::drawLabelImage(QPainter& canvas, const QImage& image, QPoint at, const std::vector<QRect>& neighbours)
{
    if (neighbours.empty()) {
        canvas.drawImage(at, image);
        return;
    }
    QRegion free(QRect(at, image.size()));
    for (const QRect& r : neighbours)
        free -= r;
    for (const QRect& r : free)
        canvas.drawImage(r.topLeft(), image, r.translated(-at));
}

void SVGDoc::sortDots(std::vector<QPoint>& dots)
{
    std::sort(dots.begin(), dots.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
}

void SVGDoc::appendDots(Point2DFloat mapPosition, int zoom, std::vector<QPoint>& dots, bool pinnedOnly) const
{
    if (!isVisible)
        return;
    for (const auto& place : svgCircleElementV) {
        if (!place->isVisible || place->failed || (pinnedOnly && !place->pinned))
            continue;
        try {
            place->checkData();
        } catch (const std::exception&) {
            continue; // the places pass logs it
        }
        const bool capital = place->name.endsWith(QLatin1Char('>'));
        if (place->pinned || (place->data->widthZoom == 0 && !capital)) {
            const MyMapRectangle box = dotBoxOf(place, mapPosition, zoom);
            dots.emplace_back(int(box.left) + 3, int(box.top) + 3);
        }
    }
}

double SVGDoc::distanceToBox(const MyMapRectangle& box, QPointF p)
{
    const double dx = std::max({box.left - p.x(), 0.0, p.x() - box.right});
    const double dy = std::max({box.top - p.y(), 0.0, p.y() - box.bottom});
    return std::hypot(dx, dy);
}

bool SVGDoc::nearestToOwnDot(const MyMapRectangle& box, QPoint own, const std::vector<QPoint>* viewDots)
{
    if (!viewDots)
        return true;
    const auto distance = [&box](QPoint p) { return distanceToBox(box, p); };
    const double mine = distance(own);
    // A dot farther to the side than the own dot's distance cannot be nearer: only the dots
    // within that reach of the box are looked at (a pan draws hundreds of names).
    const auto from = std::lower_bound(viewDots->begin(), viewDots->end(), box.left - mine,
                                       [](QPoint p, double x) { return p.x() < x; });
    for (auto it = from; it != viewDots->end() && it->x() <= box.right + mine; ++it) {
        const QPoint& dot = *it;
        // The same place in two layers (its copy in the chapter's) is one dot.
        if (std::abs(dot.x() - own.x()) <= 1 && std::abs(dot.y() - own.y()) <= 1)
            continue;
        if (distance(dot) <= mine)
            return false;
    }
    return true;
}

void SVGDoc::reserveDots(Point2DFloat mapPosition, int zoom, std::vector<MyMapRectangle>& occupiedBoxes,
                         std::shared_ptr<const std::vector<QPoint>> viewDots)
{
    m_viewDots = std::move(viewDots);
    if (!isVisible)
        return;
    TakenBoxes taken(occupiedBoxes);
    occupiedBoxes.reserve(occupiedBoxes.size() + svgCircleElementV.size());
    for (const auto& place : svgCircleElementV) {
        place->dotPlaced = false;
        if (!place->isVisible || place->failed || !place->pinned)
            continue;
        try {
            const MyMapRectangle dotBox = dotBoxOf(place, mapPosition, zoom);
            taken.update();
            const bool free = taken.isFree(dotBox, false);
            place->checkData();
            if (place->data->widthZoom <= 0 && !free)
                continue;
            place->dotPlaced = true;
            // An unnamed place takes no room: a place at the same point after it is still drawn.
            if (!place->name.isEmpty())
                occupiedBoxes.push_back(dotBox);
        } catch (const std::exception& e) {
            markFailed(place->failed,
                       QStringLiteral("The place %1 of the layer %2 cannot be drawn.").arg(place->svg_elem_id).arg(name), e);
        }
    }
    m_dotsReserved = true;
}

void SVGDoc::paintPlaces(QPainter& canvas, QPen& paint, Point2DFloat mapPosition, int zoom,
                         std::vector<MyMapRectangle>& labelBoxes, std::vector<MyMapRectangle>& occupiedBoxes)
{
    if (!m_dotsReserved) {
        auto own = std::make_shared<std::vector<QPoint>>();
        appendDots(mapPosition, zoom, *own);
        sortDots(*own);
        m_pass = std::make_shared<PassPlaces>();
        m_pass->docs.push_back(weak_from_this());
        appendDots(mapPosition, zoom, m_pass->pinnedDots, true);
        sortDots(m_pass->pinnedDots);
        m_pass->mapPosition = mapPosition;
        m_pass->zoom = zoom;
        reserveDots(mapPosition, zoom, occupiedBoxes, std::move(own));
    }
    m_dotsReserved = false;
    const auto viewDots = std::exchange(m_viewDots, {});
    const auto pass = std::exchange(m_pass, {});
    size_t passLayer = 0;
    if (pass)
        while (passLayer < pass->docs.size() && pass->docs[passLayer].lock().get() != this)
            ++passLayer;
    TakenBoxes taken(occupiedBoxes);
    const auto isFree = [&](const MyMapRectangle& box) {
        taken.update();
        return taken.isFree(box, true);
    };
    labelBoxes.reserve(labelBoxes.size() + 2 * svgCircleElementV.size());
    occupiedBoxes.reserve(occupiedBoxes.size() + 2 * svgCircleElementV.size());
    // The view clips the canvas; a canvas without a clip keeps every name where it falls.
    const QRect view = canvas.hasClipping() ? canvas.clipBoundingRect().toAlignedRect() : QRect();
    std::vector<QRect> neighbours;
    for (size_t index = 0; index < svgCircleElementV.size(); ++index) {
        const auto& place = svgCircleElementV[index];
        if (!place->isVisible || place->failed || (place->pinned && !place->dotPlaced))
            continue;
        try {
            const MyMapRectangle dotBox = dotBoxOf(place, mapPosition, zoom);
            const int x = int(dotBox.left) + 3;
            const int y = int(dotBox.top) + 3;
            if (!place->pinned) {
                taken.update();
                const bool free = taken.isFree(dotBox, false);
                place->checkData();
                if (place->data->widthZoom <= 0 && !free)
                    continue;
            }
            SVGCircleElementData& d = *place->data;
            if (!d.fillColor)
                d.fillColor = mapModuleCode() == QLatin1String("BibleMaps") ? kSvgBibleDotYellow : kSvgDotGrey;

            const LabelLook look = labelLook(*place, zoom);
            const QString& text = look.text;
            const bool capital = look.capital;
            const int size = look.size;
            const double outlineWidth = look.outlineWidth;
            const QSize measured = measureLabel(*place, look);
            const int width = measured.width();
            const int height = measured.height();
            auto& cache = place->labelImage;

            if ((d.widthZoom == 0 && !capital) || place->pinned) {
                canvas.drawImage(QPoint(x - 3, y - 3), dotImage(*d.fillColor, canvas));
            }
            if (!text.isEmpty()) {
                int left = int(x - 1 - width / 2.0);
                int bottom = y - 3;
                MyMapRectangle labelBox(left, bottom - height, width, height, place);
                const bool withOutline = !(d.labelOutlineColor && *d.labelOutlineColor == -1);
                const std::optional<quint32> outline =
                    d.labelOutlineColor ? std::optional<quint32>(quint32(*d.labelOutlineColor)) : std::nullopt;
                bool draw = d.widthZoom > 0;
                if (!draw) {
                    // Above the dot; a chapter's place also below, right of and left of it.
                    std::vector<QPoint> spots{{left, bottom}};
                    if (place->pinned)
                        spots.insert(
                            spots.end(),
                            {{left, y + 8 + height}, {x + 8, y + 2 + height / 2}, {x - 4 - width, y + 2 + height / 2}});
                    // Each spot slid inside the view with the whole of its halo; a name that fits at
                    // none is left out rather than cut by the edge. Without a view the names stay
                    // where they fall.
                    const int margin = inkMargin(d, outlineWidth);
                    std::vector<QPoint> whole;
                    std::vector<QPoint> cut;
                    for (const QPoint& at : spots) {
                        if (const auto in = keptInView(view, margin, dotBox, at, width, height))
                            whole.push_back(*in);
                        else if (view.isEmpty())
                            cut.push_back(at);
                    }
                    // Off its usual spot a name must not read as a neighbour's, and takes the room
                    // of a later place's dot or name only where it finds no other.
                    const QPoint usual(left, bottom);
                    const qint64 order = PassPlaces::orderOf(passLayer, index);
                    const MyMapRectangle inView(view.x() + margin, view.y() + margin, view.width() - 2 * margin,
                                                view.height() - 2 * margin);
                    const auto boxAt = [&](QPoint at) {
                        return MyMapRectangle(at.x(), at.y() - height, width, height, place);
                    };
                    const auto beside = [&](const MyMapRectangle& box) {
                        return isFree(box) && nearestToOwnDot(box, {x, y}, viewDots.get());
                    };
                    const auto chosen = [&]() -> std::optional<QPoint> {
                        for (const std::vector<QPoint>* tries : {&whole, &cut})
                            for (const bool spare : {true, false})
                                for (const QPoint& at : *tries) {
                                    if (at == usual) {
                                        if (spare && isFree(boxAt(at)))
                                            return at;
                                        continue;
                                    }
                                    const MyMapRectangle box = boxAt(at);
                                    if (!beside(box))
                                        continue;
                                    // Only a chapter's place moves its name; another one slid in at the
                                    // edge keeps the spot it has, so a pan measures nothing more.
                                    if (!spare || !pass || !place->pinned)
                                        return at;
                                    const auto rooms = laterRoomsHit(*pass, box, order, {x, y}, occupiedBoxes, view);
                                    if (rooms.empty())
                                        return at;
                                    // Up or down out of that room, by no more than half its height: the
                                    // name still stands by its dot.
                                    double up = box.bottom;
                                    double down = box.top;
                                    for (const MyMapRectangle& r : rooms) {
                                        up = std::min(up, r.top);
                                        down = std::max(down, r.bottom);
                                    }
                                    for (const int shift :
                                         {int(std::floor(up - box.bottom)), int(std::ceil(down - box.top))}) {
                                        const QPoint moved(at.x(), at.y() + shift);
                                        const MyMapRectangle slid = boxAt(moved);
                                        if (shift == 0 || std::abs(shift) > height / 2 || slid.hits(dotBox) ||
                                            (tries == &whole && !inView.contains(slid)) || !beside(slid) ||
                                            !laterRoomsHit(*pass, slid, order, {x, y}, occupiedBoxes, view).empty())
                                            continue;
                                        return moved;
                                    }
                                }
                        if (!place->pinned || !pass)
                            return std::nullopt;
                        // No spot clear of every dot: the chapter's name takes one clear of the chapter's
                        // dots and of those drawn so far, and the other layers' places nearer to it than
                        // its own dot, drawn after it, give way.
                        for (const std::vector<QPoint>* tries : {&whole, &cut})
                            for (const QPoint& at : *tries) {
                                const MyMapRectangle box = boxAt(at);
                                if (!isFree(box) || !nearestToOwnDot(box, {x, y}, &pass->pinnedDots))
                                    continue;
                                const double reach = distanceToBox(box, QPointF(x, y));
                                const bool drawnNearer = std::any_of(
                                    occupiedBoxes.begin(), occupiedBoxes.end(), [&](const MyMapRectangle& o) {
                                        const auto owner = o.owner.lock();
                                        return o.isDot && owner && !owner->pinned &&
                                               distanceToBox(box, o.toRectF().center()) <= reach;
                                    });
                                if (drawnNearer)
                                    continue;
                                laterRoomsHit(*pass, box, order, {x, y}, occupiedBoxes, view);
                                for (const PassPlaces::Room& room : *pass->rooms) {
                                    const auto owner = room.box.owner.lock();
                                    if (room.order <= order || !room.box.isDot || !owner || owner->pinned ||
                                        distanceToBox(box, room.dot) > reach)
                                        continue;
                                    MyMapRectangle clearance = room.box;
                                    clearance.isDot = false;
                                    clearance.isClearance = true;
                                    occupiedBoxes.push_back(clearance);
                                }
                                return at;
                            }
                        return std::nullopt;
                    }();
                    if (chosen) {
                        left = chosen->x();
                        bottom = chosen->y();
                        labelBox = MyMapRectangle(left, bottom - height, width, height, place);
                        draw = true;
                    }
                }
                if (draw) {
                    const quint32 color = d.labelColor.value_or(labelColor);
                    const quint32 outlineColor = outline.value_or(labelOutlineColor);
                    if (cache.image.isNull() || cache.text != text || cache.size != size
                        || cache.outlineWidth != outlineWidth || cache.color != color
                        || cache.outlineColor != outlineColor || cache.withOutline != withOutline
                        || cache.underline != capital) {
                        const int pad = int(std::ceil(outlineWidth)) + 2;
                        QImage image(width + 2 * pad, height + 2 * pad, QImage::Format_ARGB32_Premultiplied);
                        image.fill(Qt::transparent);
                        QPainter p(&image);
                        p.setRenderHint(QPainter::Antialiasing, true);
                        QPen pen;
                        drawMapString(p, pen, text, pad, pad + height, width, withOutline, outlineWidth, capital, size,
                                      color, outlineColor, 0);
                        p.end();
                        cache = {image, text, size, outlineWidth, color, outlineColor, withOutline, capital, width,
                                 height};
                    }
                    const int pad = (cache.image.width() - width) / 2;
                    const QPoint imageAt(left - pad, bottom - height - pad);
                    if (d.labelRotation != 0) {
                        canvas.save();
                        canvas.translate(left + width / 2.0, bottom);
                        canvas.rotate(d.labelRotation);
                        canvas.translate(-(left + width / 2.0), -bottom);
                        canvas.drawImage(imageAt, cache.image);
                        canvas.restore();
                    } else {
                        // A name that was given its room keeps its halo out of the names beside it;
                        // one that grows with the zoom is drawn over whatever lies there.
                        neighbours.clear();
                        if (d.widthZoom <= 0) {
                            taken.update();
                            taken.namesIn(
                                MyMapRectangle(imageAt.x(), imageAt.y(), cache.image.width(), cache.image.height()),
                                neighbours);
                        }
                        drawLabelImage(canvas, cache.image, imageAt, neighbours);
                    }
                    if (d.widthZoom <= 0) {
                        occupiedBoxes.push_back(labelBox);
                        labelBoxes.push_back(labelBox);
                    }
                }
            }
            // An unnamed place takes no room: a place at the same point after it is still drawn.
            if (!place->pinned && !place->name.isEmpty())
                occupiedBoxes.push_back(dotBox);
            labelBoxes.push_back(dotBox);
        } catch (const std::exception& e) {
            markFailed(place->failed,
                       QStringLiteral("The place %1 of the layer %2 cannot be drawn.").arg(place->svg_elem_id).arg(name), e);
        }
    }
    (void)paint;
}

std::optional<QPoint> SVGDoc::keptInView(const QRect& wholeView, int margin, const MyMapRectangle& dotBox, QPoint at,
                                         int width, int height)
{
    if (wholeView.isEmpty())
        return std::nullopt;
    const QRect view = wholeView.marginsRemoved(QMargins(margin, margin, margin, margin));
    if (view.isEmpty())
        return std::nullopt;
    int left = at.x();
    int bottom = at.y();
    const int right = view.x() + view.width();
    if (left + width > right)
        left = right - width;
    if (left < view.x())
        left = view.x();
    // A name that would pass the top edge goes under its dot.
    const int y = int(dotBox.top) + 3;
    if (bottom - height < view.y() && bottom <= y)
        bottom = y + 8 + height;
    const MyMapRectangle box(left, bottom - height, width, height);
    const MyMapRectangle whole(view.x(), view.y(), view.width(), view.height());
    // Slid onto its own dot, a name reads as another place's.
    if (box.hits(dotBox) || !whole.contains(box))
        return std::nullopt;
    return QPoint(left, bottom);
}

const QImage& SVGDoc::dotImage(quint32 fillColor, const QPainter& canvas)
{
    const qreal ratio = canvas.device() ? canvas.device()->devicePixelRatioF() : 1.0;
    auto it = m_dotImages.find(fillColor);
    if (it != m_dotImages.end() && it->devicePixelRatio() == ratio)
        return *it;
    // A black ring round the place's colour, drawn once per colour: the same
    // pixels as drawing both circles at a whole pixel, at the cost of a copy.
    QImage image(QSize(10, 10) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    p.drawEllipse(QRectF(1, 1, 8, 8));
    p.setBrush(LegacyExtensions::toColor(fillColor));
    p.drawEllipse(QRectF(3, 3, 4, 4));
    p.end();
    return *m_dotImages.insert(fillColor, image);
}

void SVGDoc::drawMapString(QPainter& canvas, QPen& paint, const QString& text, int left, int bottom, int width,
                           bool withOutline, double outlineWidth, bool underline, int fontSize,
                           std::optional<quint32> color, std::optional<quint32> outlineColor, int rotation)
{
    const QFont font = svgLabelFont(labelTypeface, fontSize);
    const QFontMetrics metrics(font);
    const double top = bottom - int(metrics.height());
    QPainterPath glyphs;
    glyphs.addText(QPointF(left, top + metrics.ascent()), font, text);
    canvas.save();
    if (rotation != 0) {
        canvas.translate(left + width / 2.0, bottom);
        canvas.rotate(rotation);
        canvas.translate(-(left + width / 2.0), -bottom);
    }
    // The underline fills the pixel row below bottom - 2: a line on the row's edge is smeared
    // over two rows into a grey bar.
    const QLineF underlineAt(QPointF(left, bottom - 1.5), QPointF(left + width, bottom - 1.5));
    if (withOutline) {
        paint.setColor(LegacyExtensions::toColor(outlineColor.value_or(labelOutlineColor)));
        paint.setWidthF(outlineWidth);
        paint.setCapStyle(Qt::RoundCap);
        paint.setJoinStyle(Qt::RoundJoin);
        canvas.strokePath(glyphs, paint);
        // The underline is part of the label and gets its halo too, else it lies bare on the map.
        if (underline) {
            canvas.setPen(paint);
            canvas.drawLine(underlineAt);
        }
    }
    if (underline) {
        QPen line(QColor(255, 255, 255), 1, Qt::SolidLine, Qt::FlatCap);
        canvas.setPen(line);
        canvas.drawLine(underlineAt);
    }
    canvas.fillPath(glyphs, LegacyExtensions::toColor(color.value_or(labelColor)));
    canvas.restore();
}

Point2DDouble SVGDoc::getSvgCircleMinGPS() const
{
    Point2DDouble p;
    bool any = false;
    for (const auto& c : svgCircleElementV) {
        if (c->latY == 0)
            continue;
        p.x = any ? std::min(p.x, c->lonX) : c->lonX;
        p.y = any ? std::min(p.y, c->latY) : c->latY;
        any = true;
    }
    return p;
}

Point2DDouble SVGDoc::getSvgCircleMaxGPS() const
{
    Point2DDouble p;
    bool any = false;
    for (const auto& c : svgCircleElementV) {
        if (c->latY == 0)
            continue;
        p.x = any ? std::max(p.x, c->lonX) : c->lonX;
        p.y = any ? std::max(p.y, c->latY) : c->latY;
        any = true;
    }
    return p;
}
