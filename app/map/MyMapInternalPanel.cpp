/*
 * Shows a map that can be dragged and zoomed, draws layers of paths and places over its tiles, and
 * opens a menu for a place that is pressed long. The position is the pixel offset of the view's
 * top left corner in a square world that doubles its side with each zoom level; gestures change
 * position and zoom and then ask for a repaint. Painting does not wait for tiles: missing ones are
 * queued, loaded one by one between turns of the event loop, and then painted. The label boxes
 * kept from the last paint tell which place a press hits.
 */
#include "map/MyMapInternalPanel.h"

#include "bible/MyStackBibleSubPanel.h"
#include "bible/MyTextInfo.h"
#include "db/MyMapDb.h"
#include "map/MyMapInternalPanelWidget.h"
#include "map/MyMapPainter.h"
#include "map/MyMapTileCache.h"
#include "map/MyMapTileServer.h"
#include "map/MyStackMapSubPanel.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/MyHomePageUtil.h"
#include "svg/SVGCircleElement.h"
#include "svg/SVGDoc.h"
#include "svg/SVGPathElement.h"
#include "uiutil/MyMenuItem.h"
#include "util/LegacyExtensions.h"
#include "util/MyCodeString.h"
#include "util/MyDataStore.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <cmath>

MyMapInternalPanel::MyMapInternalPanel(MyStackMapSubPanel* subPanel)
    : tileCache(std::make_unique<MyMapTileCache>()), mapSubPanel(subPanel), painter(*this),
      scaleFont(FontProperty::getArial()), creditFont(FontProperty::getArial())
{
    id = QStringLiteral("mapInternalPanel");
}

// The colours are stored, not looked up while painting, so this has to run again after a change of
// mode. The veil exists at night alone, and paintInternalPanel takes its presence as the sign to
// dim the map.
void MyMapInternalPanel::followNightMode()
{
    const bool night = SpecUtil::isNightMode();
    mainColor = night ? FontProperty::getProgramForeground() : kDayMainColor;
    outlineColor = night ? FontProperty::getProgramBackground() : kDayOutlineColor;
    outsideColor = night ? FontProperty::getProgramBackground() : kDayOutsideColor;
    nightVeil = night ? std::optional<quint32>(kNightVeil) : std::nullopt;
}

MyMapInternalPanel::~MyMapInternalPanel() noexcept = default;

// The limits keep the middle of the view on the world: with a world of 1024 pixels and a view 400
// wide, x runs from -200 to 824, which puts the middle between 0 and 1024.
void MyMapInternalPanel::setMapPosition(qint64 x, qint64 y)
{
    const qint64 world = getXMax();
    const qint64 w = getWidth();
    const qint64 h = getHeight();
    x = std::clamp(x, -w / 2, world - w / 2);
    y = std::clamp(y, -h / 2, world - h / 2);
    // Set before the early return: a first position of (0, 0) changes no coordinate, yet it must
    // count as positioned, or paintInternalPanel would draw nothing.
    m_positioned = true;
    if (x == m_x && y == m_y)
        return;
    m_x = x;
    m_y = y;
}

// A level outside 0 to 19 is ignored, while one above the source's limit is lowered to it: 18
// becomes 15 when maxZoom is 15. The position is left alone, so the caller has to convert it to
// the new level.
void MyMapInternalPanel::setZoom(int level)
{
    if (level < 0 || level >= 20 || level == zoom)
        return;
    zoom = tileServer ? std::min(level, tileServer->maxZoom) : level;
}

// Before a source with fewer levels takes over, the view zooms out around its middle until the
// source can serve it: from zoom 12 to a maxZoom of 10 takes two steps. The old source stays in
// place during these steps.
QCoro::Task<> MyMapInternalPanel::setTileServer(std::shared_ptr<MyMapTileServer> source)
{
    if (source == tileServer)
        co_return;
    if (tileServer && source) {
        auto self = std::static_pointer_cast<MyMapInternalPanel>(shared_from_this());
        // The test for zoom above 1 is needed to end the loop: zoomOut changes nothing at level 1,
        // so a source with a lower limit would keep it running.
        while (source->maxZoom < self->zoom && self->zoom > 1)
            co_await self->zoomOut(QPointF(self->getWidth() / 2.0, self->getHeight() / 2.0));
    }
    tileServer = std::move(source);
}

// The source is dropped along with the images, so a later setTileServer with the same source is
// not taken for no change. The queued loads belong to the dropped source; a running preparation
// finds the queue empty at its next step and finishes.
void MyMapInternalPanel::clearCache()
{
    tileCache = std::make_unique<MyMapTileCache>();
    tileServer.reset();
    pendingLoads.clear();
}

void MyMapInternalPanel::invalidate()
{
    // Counts even while there is no widget to repaint.
    ++repaintCounter;
    if (ViewWidget* w = widget())
        if (auto* map = dynamic_cast<MyMapInternalPanelWidget*>(w))
            map->repaintMap();
}

// Keeps the point under the anchor in place while the world doubles. With x = 100 and the anchor
// at 50 that point is 150; it moves to 300, and the new x of 2 * 100 + 50 = 250 shows it at 50
// again.
QCoro::Task<> MyMapInternalPanel::zoomIn(QPointF anchor)
{
    auto self = std::static_pointer_cast<MyMapInternalPanel>(shared_from_this());
    co_await self->preparePaintInternalPanel();
    // Limits and position are read after the wait, since another gesture may have changed both in
    // the meantime.
    if ((self->tileServer && self->zoom >= self->tileServer->maxZoom) || self->zoom >= 19)
        co_return;
    const qint64 x = self->m_x;
    const qint64 y = self->m_y;
    // The zoom changes before the position, because setMapPosition clamps against the size of the
    // world at the current level.
    self->setZoom(self->zoom + 1);
    self->setMapPosition(2 * x + qint64(anchor.x()), 2 * y + qint64(anchor.y()));
    self->invalidate();
}

// The reverse of zoomIn: x = 250 with the anchor at 50 gives (250 - 50) / 2 = 100. The integer
// division may drop half a pixel. Level 1 is the lowest this reaches.
QCoro::Task<> MyMapInternalPanel::zoomOut(QPointF anchor)
{
    auto self = std::static_pointer_cast<MyMapInternalPanel>(shared_from_this());
    co_await self->preparePaintInternalPanel();
    if (self->zoom <= 1)
        co_return;
    const qint64 x = self->m_x;
    const qint64 y = self->m_y;
    self->setZoom(self->zoom - 1);
    self->setMapPosition((x - qint64(anchor.x())) / 2, (y - qint64(anchor.y())) / 2);
    self->invalidate();
}

// Several paints may ask for the same tile before it is loaded; a request already queued is not
// added again. Sources are compared by pointer.
void MyMapInternalPanel::addPendingLoad(const std::shared_ptr<MyMapTileServer>& source, qint64 x, qint64 y, int z)
{
    for (const PendingLoad& p : pendingLoads)
        if (p.source == source && p.x == x && p.y == y && p.zoom == z)
            return;
    pendingLoads.push_back(PendingLoad{source, x, y, z});
}

// Fills the cache for one tile. The source is asked first; if it has no image, one is derived from
// the level before. When that fails too, the tile is marked missing, and the check above makes
// later requests return at once instead of trying again.
void MyMapInternalPanel::addImageCreateFunction(const PendingLoad& load)
{
    if (!load.source || !tileCache)
        return;
    MyMapTileCache& cache = *tileCache;
    if (!cache.get(*load.source, load.x, load.y, load.zoom).isNull()
        || cache.isMissing(*load.source, load.x, load.y, load.zoom))
        return;
    QImage image = load.source->getTileImage(load.x, load.y, load.zoom);
    if (image.isNull() && load.zoom > 0)
        image = MyMapPainter::getImageFromPrevImage(*load.source, cache, load.x, load.y, load.zoom - 1);
    if (image.isNull())
        cache.markMissing(*load.source, load.x, load.y, load.zoom);
    else
        cache.put(*load.source, load.x, load.y, load.zoom, image);
}

// Loads the tiles the present view needs and returns true, or false when the panel was destroyed
// meanwhile. A strong pointer is held for one step at a time and released before each wait, so
// this coroutine does not keep a closed panel alive.
QCoro::Task<bool> MyMapInternalPanel::preparePaintInternalPanel()
{
    std::weak_ptr<View> weak = weak_from_this();
    // One preparation at a time: a later one waits, then covers the view as it is then.
    // It looks again after each turn of the event loop, in which the running one takes a step.
    while (true) {
        auto self = std::static_pointer_cast<MyMapInternalPanel>(weak.lock());
        if (!self)
            co_return false;
        if (!self->m_preparing)
            break;
        self.reset();
        co_await MyUtil::yieldToEventLoop();
    }
    bool loaded = false;
    {
        auto self = std::static_pointer_cast<MyMapInternalPanel>(weak.lock());
        // No suspension lies between the test of the flag and this line, so two calls waiting on
        // the event loop cannot both pass.
        self->m_preparing = true;
        self->pendingLoads.clear();
        // Without a canvas this is a dry run: it updates what is visible and queues the missing
        // tiles, but draws nothing. The queue was cleared just before, so it then holds what this
        // view lacks.
        self->paintInternalPanel(nullptr);
    }
    try {
        while (true) {
            auto self = std::static_pointer_cast<MyMapInternalPanel>(weak.lock());
            if (!self)
                co_return false;
            if (self->pendingLoads.empty())
                break;
            // Copied and removed before the wait, because a paint may add to the queue and
            // clearCache may empty it while this coroutine is suspended.
            const PendingLoad load = self->pendingLoads.front();
            self->pendingLoads.erase(self->pendingLoads.begin());
            // Only loads of the zoom shown now: earlier ones are stale.
            if (load.zoom == self->zoom && load.source == self->tileServer) {
                self->addImageCreateFunction(load);
                loaded = true;
            }
            self.reset();
            co_await MyUtil::yieldToEventLoop();
        }
    } catch (...) {
        // The flag must be cleared on failure too, or each later preparation would wait for this
        // one without end.
        if (auto self = std::static_pointer_cast<MyMapInternalPanel>(weak.lock()))
            self->m_preparing = false;
        throw;
    }
    auto self = std::static_pointer_cast<MyMapInternalPanel>(weak.lock());
    if (!self)
        co_return false;
    // Cleared before onPrepared runs, so that a preparation started from there does not have to
    // wait for this one.
    self->m_preparing = false;
    if (self->onPrepared)
        self->onPrepared();
    // Repainting without this test would ask for a new picture even though no queued tile was
    // dealt with.
    if (loaded)
        self->invalidate();
    co_return true;
}

// Works in two halves. The first places the tiles and decides which paths and places are visible,
// and it also runs without a canvas. The second draws, from bottom to top: paths, night veil,
// places with their labels, scale bar and credit line.
void MyMapInternalPanel::paintInternalPanel(QPainter* canvas)
{
    if (!m_positioned)
        return;
    const int w = getWidth();
    const int h = getHeight();
    if (canvas)
        canvas->setClipRect(0, 0, w, h);
    MyMapPainter(*this, zoom).mapPainterPaint(canvas, m_x, m_y);

    const MyMapRectangle view(double(m_x), double(m_y), w, h);
    // The view widened by a quarter on each side: a view 400 wide gets a margin area 600 wide that
    // starts 100 pixels further left.
    const MyMapRectangle margin(m_x - w / 4.0, m_y - h / 4.0, 1.5 * w, 1.5 * h);
    for (const auto& doc : svgDocV) {
        for (const auto& el : doc->svgPathElementV) {
            el->isVisible = doc->isVisible;
            bool offScreen = false;
            MyMapRectangle box;
            if (el->isVisible) {
                if (zoom < el->minZoom || zoom > el->maxZoom) {
                    // Box coordinates that are all zero stand for an unknown extent: such a path
                    // is not tested against the view and stays visible.
                    el->isVisible = false;
                } else if (el->lonX != 0 || el->latY != 0 || el->maxLonX != 0 || el->maxLatY != 0) {
                    const double left = double(MyMapTileServer::lonX2position(el->lonX, zoom));
                    const double top = double(MyMapTileServer::latY2position(el->latY, zoom));
                    const double right = double(MyMapTileServer::lonX2position(el->maxLonX, zoom));
                    const double bottom = double(MyMapTileServer::latY2position(el->maxLatY, zoom));
                    // Minimum and absolute difference give a proper box whichever corner comes
                    // first, as pixel rows grow southwards while latitudes grow northwards.
                    box = MyMapRectangle(std::min(left, right), std::min(top, bottom), std::abs(right - left),
                                         std::abs(bottom - top));
                    if (!view.hits(box)) {
                        el->isVisible = false;
                        offScreen = true;
                    }
                }
            }
            if (!el->isVisible && el->pathData) {
                // A path hidden by its layer or by the zoom gives up its data at once. One that is
                // merely outside the view keeps it while it touches the margin, so dragging to and
                // fro near the edge does not drop and rebuild it.
                if (!(offScreen && margin.hits(box)))
                    el->releasePathData();
            }
        }
        for (const auto& place : doc->svgCircleElementV) {
            place->isVisible = doc->isVisible && place->isShown;
            if (!place->isVisible)
                continue;
            if (zoom < place->minZoom || zoom > place->maxZoom) {
                place->isVisible = false;
                continue;
            }
            const double px = double(MyMapTileServer::lonX2position(place->lonX, zoom));
            const double py = double(MyMapTileServer::latY2position(place->latY, zoom));
            // A place is tested by its point, as a box of 2 by 2 pixels: once the point has left
            // the view, the place is hidden even if its label would still reach in.
            if (!view.hits(MyMapRectangle(px, py, 2, 2)))
                place->isVisible = false;
        }
    }
    if (!canvas)
        return;

    // Renewed for a real paint alone. The dry run has returned by now, so the boxes keep matching
    // the picture on the screen, and pickPlaces can rely on them.
    labelBoxes.emplace();
    occupiedBoxes.emplace();
    const Point2DFloat position{double(m_x), double(m_y)};
    // First pass, for the paths; the pass with the two flags swapped follows after the veil and
    // draws the places and labels.
    for (const auto& doc : svgDocV)
        doc->paintInternal(canvas, position, zoom, *labelBoxes, *occupiedBoxes, true, false);
    // The relief and the paths are the module's, in its day colours: at night they are
    // dimmed, and the places and their labels stay bright on top.
    if (nightVeil) {
        const qint64 world = getXMax();
        // In view coordinates the world begins at (-m_x, -m_y). Cutting it with the view dims the
        // visible part of the world and leaves the area outside it in its own colour.
        canvas->fillRect(QRectF(double(-m_x), double(-m_y), double(world), double(world)).intersected(QRectF(0, 0, w, h)),
                         LegacyExtensions::toColor(*nightVeil));
    }
    // The scale bar and the credit line are drawn over the labels: the labels give way.
    occupiedBoxes.emplace(viewMarkBoxes());
    // The chapter's dots before any label: they always show, and no name covers them.
    const auto dots = std::make_shared<const std::vector<QPoint>>(SVGDoc::dotsOf(svgDocV, position, zoom));
    for (const auto& doc : svgDocV)
        doc->reserveDots(position, zoom, *occupiedBoxes, dots);
    for (const auto& doc : svgDocV)
        doc->paintInternal(canvas, position, zoom, *labelBoxes, *occupiedBoxes, false, true);
    drawDistance(*canvas);
    drawWWW(*canvas);
}

// Gives the length the scale bar stands for at a zoom level: 10000 at level 1, 0.2 at level 16 and
// 0.1 from 17 on. Zero, for level 0 and below, means no bar. The same number is labelled in
// kilometres and in miles, and the mile bar is drawn longer to match.
double MyMapInternalPanel::distanceStep(int z)
{
    // Zoomed out to the seas and lands around them the bar goes on, one step of
    // the series for each level.
    static const double steps[] = {10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1, 1, 0.5, 0.2};
    if (z <= 0)
        return 0;
    if (z >= 17)
        return 0.1;
    return steps[z - 1];
}

QString MyMapInternalPanel::distanceLabel(double step, const QString& unit)
{
    // The label has one decimal in any case: 0.5 gives "0.5 km" and 5000 gives "5000.0 km".
    const double shown = step < 1 ? MyUtil::round(step, 1) : step;
    return QString::number(shown, 'f', 1) + QLatin1Char(' ') + unit;
}

// Measures how many kilometres the span covers at the view's lower edge and derives the bar
// lengths from it. If 400 pixels cover 800 km and the step is 200, kmPixels is 400 / (800 / 200) =
// 100 and milePixels is 160, cut down from 160.9. Lengths of zero tell the callers to leave the
// bar out.
MyMapInternalPanel::ScaleBar MyMapInternalPanel::scaleBar(int z, qint64 x, qint64 y, int width, int height)
{
    ScaleBar bar;
    const double s = distanceStep(z);
    // Measured on the world: below its southern edge there is no latitude, and
    // across more than a quarter of it the great circle no longer follows the edge.
    const double world = double(MyMapTileServer::worldSize(z));
    const double bottom = std::clamp(double(y + height), 0.0, world);
    const double span = std::min(double(width), world / 4);
    const double lat = MyMapTileServer::position2latY(bottom, z);
    const double lon1 = MyMapTileServer::position2lonX(double(x), z);
    const double lon2 = MyMapTileServer::position2lonX(double(x) + span, z);
    bar.widthKm = MyMapTileServer::distanceInkm(lon1, lat, lon2, lat);
    // Written as a negated comparison so that a width that is not a number ends here as well,
    // before it is used as a divisor.
    if (s == 0 || !(bar.widthKm > 0))
        return bar;
    // Near the poles of a world zoomed out a step spans more than the view: the next
    // smaller step that fits, 20 pixels clear of each side, is shown instead.
    double step = s;
    for (int z2 = z; z2 < 17; ++z2) {
        step = distanceStep(z2);
        // The longer mile bar decides: in a view 400 wide it may take up to 360 pixels. When no
        // step fits, the last one tried remains and the check after the loop sets both lengths to
        // zero.
        if (int(int(span / (bar.widthKm / step)) * 1.609344) + 40 <= width)
            break;
    }
    bar.step = step;
    bar.kmPixels = int(span / (bar.widthKm / step));
    bar.milePixels = int(bar.kmPixels * 1.609344);
    if (bar.milePixels + 40 > width)
        bar.kmPixels = bar.milePixels = 0;
    return bar;
}

// Returns the areas taken by the scale bar and the credit line, so that labels can keep clear of
// them. The sizes and offsets repeat those of drawDistance, drawDistanceString and drawWWW: a
// change there has to be made here too.
std::vector<MyMapRectangle> MyMapInternalPanel::viewMarkBoxes() const
{
    std::vector<MyMapRectangle> boxes;
    if (!m_positioned)
        return boxes;
    const int w = getWidth();
    const int h = getHeight();
    const auto mark = [&boxes](double left, double top, double right, double bottom) {
        MyMapRectangle box(left, top, right - left, bottom - top);
        box.isViewMark = true;
        boxes.push_back(box);
    };
    // Room for the halo of 2.5 pixels and the antialiased edge, as the labels are drawn.
    constexpr int kHalo = 3;
    const double s = distanceStep(zoom);
    const ScaleBar bar = s == 0 ? ScaleBar() : scaleBar(zoom, m_x, m_y, w, h);
    if (bar.kmPixels > 0) {
        const int k = bar.kmPixels;
        const int m = bar.milePixels;
        QFont font(scaleFont);
        font.setPixelSize(10);
        const QFontMetrics metrics(font);
        const int kw = int(metrics.horizontalAdvance(distanceLabel(bar.step, QStringLiteral("km"))));
        const int mw = int(metrics.horizontalAdvance(distanceLabel(bar.step, QStringLiteral("mi"))));
        const int mh = int(metrics.height());
        const int kmLeft = int(20 + k / 2.0 - kw / 2.0);
        const int miLeft = int(20 + m / 2.0 - mw / 2.0);
        // A label wider than a short bar sticks out on both sides, hence the minimum and maximum:
        // a bar of 30 pixels with a label of 50 puts the label's left edge at 20 + 15 - 25 = 10,
        // left of the bar's start at 20.
        mark(std::min({20, kmLeft, miLeft}) - kHalo, std::min(h - 48, h - 40 - mh) - kHalo,
             std::max({m + 21, k + 21, kmLeft + kw, miLeft + mw}) + kHalo, std::max(h - 22, h + mh - 30) + kHalo);
    }
    QFont font(creditFont);
    font.setPixelSize(8);
    const QFontMetrics metrics(font);
    const int cw = int(metrics.horizontalAdvance(creditText()));
    // The right margin of 20 pixels is the one drawWWW uses, with the halo's room added around the
    // text.
    mark(w - cw - 20 - kHalo, h - 20 - metrics.height() - kHalo, w - 20 + kHalo, h - 20 + metrics.descent() + kHalo);
    return boxes;
}

// Draws both scales on one base line that starts 20 pixels from the left edge. Ticks upwards mark
// the kilometre bar and ticks downwards the mile bar, each with its label centred on its own
// length.
void MyMapInternalPanel::drawDistance(QPainter& canvas)
{
    const double s = distanceStep(zoom);
    if (s == 0)
        return;
    const int w = getWidth();
    const int h = getHeight();
    const ScaleBar bar = scaleBar(zoom, m_x, m_y, w, h);
    if (bar.kmPixels <= 0)
        return;
    const int k = bar.kmPixels;
    const int m = bar.milePixels;
    const QString kmLabel = distanceLabel(bar.step, QStringLiteral("km"));
    const QString miLabel = distanceLabel(bar.step, QStringLiteral("mi"));
    QFont font(scaleFont);
    font.setPixelSize(10);
    const QFontMetrics metrics(font);
    const int kw = int(metrics.horizontalAdvance(kmLabel));
    const int mw = int(metrics.horizontalAdvance(miLabel));
    const int mh = int(metrics.height());

    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    QPen main(LegacyExtensions::toColor(mainColor), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPen shadow(LegacyExtensions::toColor(outlineColor), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // The outline colour is drawn first, shifted by a pixel, so that the main line lies on top and
    // stays whole.
    const auto line = [&](int x1, int y1, int x2, int y2, int ox1, int oy1, int ox2, int oy2) {
        canvas.setPen(shadow);
        canvas.drawLine(ox1, oy1, ox2, oy2);
        canvas.setPen(main);
        canvas.drawLine(x1, y1, x2, y2);
    };
    // The base line has the length of the mile bar, which is the longer one and so covers the
    // kilometre bar as well.
    line(20, h - 35, m + 20, h - 35, 20, h - 34, m + 20, h - 34);
    line(20, h - 48, 20, h - 35, 21, h - 48, 21, h - 35);
    line(k + 20, h - 48, k + 20, h - 35, k + 21, h - 48, k + 21, h - 35);
    drawDistanceString(canvas, kmLabel, int(20 + k / 2.0 - kw / 2.0), h - 40);
    line(20, h - 22, 20, h - 35, 21, h - 22, 21, h - 35);
    line(m + 20, h - 22, m + 20, h - 35, m + 21, h - 22, m + 21, h - 35);
    // The y passed on is the lower edge of the text: drawDistanceString subtracts the font height
    // mh again, so the mile label starts at h - 30, five pixels below the base line.
    drawDistanceString(canvas, miLabel, int(20 + m / 2.0 - mw / 2.0), h + mh - 30);
    canvas.restore();
}

// Draws a label from a small store of finished images. Text, font, both colours and the pixel
// ratio must match, so a change of night mode or a move to another screen density makes a new
// image instead of reusing a wrong one.
void MyMapInternalPanel::drawDistanceString(QPainter& canvas, const QString& text, int x, int y)
{
    QFont font(scaleFont);
    font.setPixelSize(10);
    const QFontMetrics metrics(font);
    const qreal ratio = canvas.device() ? canvas.device()->devicePixelRatioF() : 1.0;
    // The haloed label is drawn once and copied while the bar keeps its step and colours.
    auto found = std::find_if(m_scaleLabels.begin(), m_scaleLabels.end(), [&](const ScaleLabel& l) {
        return l.text == text && l.font == scaleFont && l.main == mainColor && l.outline == outlineColor
            && l.image.devicePixelRatio() == ratio;
    });
    if (found == m_scaleLabels.end()) {
        // Labels of earlier steps and colours pile up while the user zooms; emptying the store at
        // eight keeps it small, at the cost of drawing the current ones again.
        if (m_scaleLabels.size() >= 8)
            m_scaleLabels.clear();
        QPainterPath glyphs;
        glyphs.addText(QPointF(0, metrics.ascent()), font, text);
        // Room for the halo's half width and the antialiased edge.
        const QRect box = glyphs.boundingRect().toAlignedRect().adjusted(-3, -3, 3, 3);
        // The image is sized in device pixels but painted in logical ones: a box of 40 by 18 at a
        // ratio of 2 gives 80 by 36 pixels. The box's corner is kept as the offset, because the
        // halo reaches beyond the text's origin.
        ScaleLabel label{text, scaleFont, mainColor, outlineColor, box.topLeft(),
                         QImage(box.size() * ratio, QImage::Format_ARGB32_Premultiplied)};
        label.image.setDevicePixelRatio(ratio);
        label.image.fill(Qt::transparent);
        QPainter p(&label.image);
        p.setRenderHint(QPainter::Antialiasing, true);
        // Moves the box's corner to the image's origin, since the halo at negative coordinates
        // would be cut off otherwise. Adding the offset when the image is drawn undoes the shift.
        p.translate(-box.topLeft());
        // The stroke comes first: the fill then covers its inner half, and about 1.25 pixels
        // remain around the letters as the halo.
        p.strokePath(glyphs, QPen(LegacyExtensions::toColor(outlineColor), 2.5, Qt::SolidLine, Qt::RoundCap,
                                  Qt::RoundJoin));
        p.fillPath(glyphs, LegacyExtensions::toColor(mainColor));
        // The painter has to be finished with the image before the label is moved into the list.
        p.end();
        m_scaleLabels.push_back(std::move(label));
        // push_back may have moved the elements, so the iterator is taken anew.
        found = m_scaleLabels.end() - 1;
    }
    canvas.drawImage(QPoint(x, y - metrics.height()) + found->offset, found->image);
}

QString MyMapInternalPanel::creditText()
{
    return MyHomePageUtil::getMyWWWHomePage(MyLanguageUtil::getCurLanguageCode());
}

void MyMapInternalPanel::drawWWW(QPainter& canvas)
{
    QFont font(creditFont);
    font.setPixelSize(8);
    const QFontMetrics metrics(font);
    const int w = int(metrics.horizontalAdvance(creditText()));
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath glyphs;
    // addText expects the baseline, so the ascent is added to the text's upper edge. The width
    // subtracted from the right edge aligns the text there, 20 pixels in.
    glyphs.addText(QPointF(getWidth() - w - 20, getHeight() - 20 - metrics.height() + metrics.ascent()), font,
                   creditText());
    // White alone vanishes on the light relief of the day: a dark halo keeps the
    // small text readable on whatever lies under it.
    canvas.strokePath(
        glyphs, QPen(LegacyExtensions::toColor(kCreditHaloColor), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    canvas.fillPath(glyphs, LegacyExtensions::toColor(creditColor));
    canvas.restore();
}

// Paints what is at hand and, if tiles turned out to be missing, launches a preparation that
// repaints after loading them. The test of isPreparing keeps repaints during a running preparation
// from launching more of them. An exception is logged here and does not travel on into the code
// that asked for the paint.
void MapCustomPainter::paint(QPainter& canvas, const QSize&)
{
    if (!m_view.getMapSubPanel() || !m_view.getMapSubPanel()->isMapBuilt())
        return;
    try {
        m_view.paintInternalPanel(&canvas);
        if (!m_view.getPendingLoads().empty() && !m_view.isPreparing()) {
            std::weak_ptr<View> weak = m_view.weak_from_this();
            MyUtil::launch([weak]() -> QCoro::Task<> {
                if (auto view = std::static_pointer_cast<MyMapInternalPanel>(weak.lock()))
                    co_await view->preparePaintInternalPanel();
            });
        }
    } catch (const std::exception& e) {
        MyUtil::errorLog(e);
    }
}

double MyMapInternalPanel::getTouchDistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// The map follows the pointer, so the view moves the other way: a drag from 100 to 80 gives dx =
// 20, and the larger m_x shifts the picture 20 pixels to the left.
void MyMapInternalPanel::dragStep()
{
    const qint64 dx = qint64(touchStart.x() - touchCurrent.x());
    const qint64 dy = qint64(touchStart.y() - touchCurrent.y());
    if (dx != 0 || dy != 0)
        setMapPosition(m_x + dx, m_y + dy);
    invalidate();
}

void MyMapInternalPanel::onDragStart(QPointF position)
{
    touchStart = position;
    touchCurrent = position;
}

void MyMapInternalPanel::onDragUpdate(QPointF position)
{
    touchCurrent = position;
    (void)getTouchDistance(touchStart.x(), touchStart.y(), touchCurrent.x(), touchCurrent.y());
    try {
        dragStep();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    // The next update counts from here. Without this line it would add the whole distance since
    // the start of the drag again.
    touchStart = touchCurrent;
}

// After an update, start and current position are equal, so this last step adds no distance and
// just repaints.
void MyMapInternalPanel::onDragEnd()
{
    try {
        dragStep();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyMapInternalPanel::panBy(int dx, int dy)
{
    // (0, 0) means not positioned yet; a pan must not make a first view of its own.
    if (m_x == 0 && m_y == 0)
        return;
    setMapPosition(m_x + dx, m_y + dy);
    invalidate();
}

// A positive delta zooms out, anything else zooms in, with the pointer as the fixed point. The
// coroutine checks the panel when it starts and then holds it until the zoom is done.
void MyMapInternalPanel::onWheel(QPointF position, double deltaY)
{
    std::weak_ptr<View> weak = weak_from_this();
    MyUtil::launch([weak, position, deltaY]() -> QCoro::Task<> {
        auto view = std::static_pointer_cast<MyMapInternalPanel>(weak.lock());
        if (!view)
            co_return;
        if (deltaY > 0)
            co_await view->zoomOut(position);
        else
            co_await view->zoomIn(position);
    });
}

void MyMapInternalPanel::onDoubleTap(QPointF position)
{
    touchStart = position;
    const QPointF anchor = touchStart;
    std::weak_ptr<View> weak = weak_from_this();
    MyUtil::launch([weak, anchor]() -> QCoro::Task<> {
        if (auto view = std::static_pointer_cast<MyMapInternalPanel>(weak.lock()))
            co_await view->zoomIn(anchor);
    });
}

void MyMapInternalPanel::onLongPress(QPointF position)
{
    touchStart = position;
    try {
        popup2(int(touchStart.x()), int(touchStart.y()));
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Finds the places whose label boxes touch a small area around the press: for (100, 100) it
// reaches from 90 to 120 across and from 90 to 110 down. A place with several boxes is listed
// once, and boxes without a living owner are skipped. Before the first paint the result is empty.
std::vector<std::shared_ptr<SVGCircleElement>> MyMapInternalPanel::pickPlaces(int x, int y) const
{
    std::vector<std::shared_ptr<SVGCircleElement>> places;
    if (!labelBoxes)
        return places;
    const MyMapRectangle pick(x - 10, y - 10, 30, 20);
    for (const MyMapRectangle& box : *labelBoxes) {
        if (!box.hits(pick))
            continue;
        auto place = box.owner.lock();
        if (place && std::find(places.begin(), places.end(), place) == places.end())
            places.push_back(place);
    }
    return places;
}

// With one place under the press its menu opens directly; with several, a menu asks which one is
// meant; with none, no menu is shown.
void MyMapInternalPanel::popup2(int x, int y)
{
    try {
        if (!labelBoxes)
            return;
        const auto places = pickPlaces(x, y);
        popupMenu = std::make_shared<MyMenuItem>();
        std::weak_ptr<View> weak = weak_from_this();
        for (const auto& place : places) {
            auto item = popupMenu->addMenuItem();
            QString text = place->name;
            // One trailing '>' is cut off the title; the place's own name stays unchanged for
            // popupSearch.
            if (text.endsWith(QLatin1Char('>')))
                text.chop(1);
            item->title = text;
            std::weak_ptr<SVGCircleElement> weakPlace = place;
            // The panel owns the menu and the menu owns this action, so a strong pointer to the
            // panel would form a cycle. If panel or place is gone when the item is chosen, nothing
            // happens.
            item->action = [weak, weakPlace] {
                auto view = std::static_pointer_cast<MyMapInternalPanel>(weak.lock());
                auto p = weakPlace.lock();
                if (view && p)
                    view->popupSearch(p);
            };
        }
        if (places.size() == 1)
            popupSearch(places.front());
        else if (places.size() > 1)
            popupMenu->show();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Builds the menu of one place in three steps: it reads the place's search words, collects the
// verses of the current chapter that name it, and then adds a title, a verse item if there are
// verses, and one search for each distinct code.
void MyMapInternalPanel::popupSearch(const std::shared_ptr<SVGCircleElement>& place)
{
    const QString name = SVGCircleElement::withoutMarks(place->name);
    const auto doc = place->svgDoc.lock();
    QStringList words;
    // The element id serves as the row number in this table, so a negative id, like a negative
    // column number, means there is nothing to read.
    if (doc && doc->mapDb && doc->mapDb->getSvgElemOtherDS() && doc->mapDb->getSVGELEMOTHER_STRONG() >= 0 &&
        place->svg_elem_id >= 0) {
        const QString value =
            doc->mapDb->getSvgElemOtherDS()->getStringValueAt(place->svg_elem_id, doc->mapDb->getSVGELEMOTHER_STRONG());
        if (!value.isEmpty())
            words = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

    std::vector<VerseParam> verses;
    QString verseText;
    const std::optional<VerseParam> current = mapSubPanel ? mapSubPanel->getVerseParam() : std::nullopt;
    if (current && doc && doc->mapDb && doc->mapDb->getPlaceVerseIndexDS()) {
        MyMapDb& db = *doc->mapDb;
        MyDataStore& index = *db.getPlaceVerseIndexDS();
        int row = db.getPlaceVerseIndex(doc->svgId, current->book, current->chapter, -1, true);
        const int rows = index.getRowCount();
        if (row >= 0 && row < rows) {
            // Starts at the first row for this layer and chapter and stops at the first row of
            // another one. This relies on the rows of a chapter lying together; rows of other
            // places in between are passed over.
            for (; row < rows; ++row) {
                const int book = index.getIntegerValueAt(row, db.getPLACEVERSEINDEX_BOOK()).value_or(0);
                const int chapter = index.getIntegerValueAt(row, db.getPLACEVERSEINDEX_CHAPTER()).value_or(0);
                if (book != current->book || chapter != current->chapter ||
                    index.getIntegerValueAt(row, db.getPLACEVERSEINDEX_SVG_ID()).value_or(-1) != doc->svgId)
                    break;
                // A cell without a value counts as -2, so it cannot match a place whose id is -1.
                if (index.getIntegerValueAt(row, db.getPLACEVERSEINDEX_SVG_ELEM_ID()).value_or(-2) !=
                    place->svg_elem_id)
                    continue;
                const VerseParam verse(
                    book, chapter, index.getIntegerValueAt(row, db.getPLACEVERSEINDEX_VERSE()).value_or(0), QString());
                const QString text = verse.getVerseParamText();
                // The first verse stands alone and the others follow in brackets, as in "A (B,
                // C)". The bracket is closed after the loop when there are two verses or more.
                if (verses.empty())
                    verseText = text;
                else if (verses.size() == 1)
                    verseText += QStringLiteral(" (") + text;
                else
                    verseText += QStringLiteral(", ") + text;
                verses.push_back(verse);
                // Keeps the menu title short: once the text is longer than 40 characters it ends
                // in dots and no further verse is read. A single verse that long gets the dots but
                // no bracket.
                if (verseText.size() > 40) {
                    verseText += QStringLiteral("...");
                    break;
                }
            }
            if (verses.size() >= 2)
                verseText += QLatin1Char(')');
        }
    }

    std::vector<std::pair<QString, QString>> searches;
    // The first entry for a code wins, so the order of the calls below matters: the name comes
    // first, then the words, then the first verse. A word equal to the name is not offered twice.
    const auto addSearch = [&searches](const QString& code, const QString& text) {
        for (const auto& s : searches)
            if (s.first == code)
                return;
        searches.emplace_back(code, text);
    };
    if (!name.isEmpty())
        addSearch(name, MyTextInfo::getStrongNumberText(name));
    for (const QString& word : words)
        addSearch(word.trimmed(), MyTextInfo::getStrongNumberText(word.trimmed()));
    if (!verses.empty())
        addSearch(verses.front().getVerseParamText(), verses.front().getVerseParamText());

    popupMenu = std::make_shared<MyMenuItem>();
    auto title = popupMenu->addMenuItem();
    title->title = QStringLiteral("===  ") + name + QStringLiteral("  ===");
    if (!verses.empty()) {
        auto item = popupMenu->addMenuItem();
        // Copied, because the action runs after this function and its list of verses have ended.
        const VerseParam first = verses.front();
        item->title = MyUtil::fordit2(QStringLiteral("Verse")) + QStringLiteral(": ") + verseText;
        item->icon = SpecUtil::getBibleGoIcon(nullptr);
        item->id = MyBookUtil::getBookVerseName(first.book, first.chapter, first.verse);
        item->action = [first] {
            try {
                // A true result ends the action here, before the look up.
                if (MyStackMapSubPanel::askForABibleWhenNone())
                    return;
                MyStackBibleSubPanel::operation_LOOK_UP_IN_BIBLE_FROM_MENU(first);
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        };
    }
    for (const auto& [code, text] : searches) {
        auto item = popupMenu->addMenuItem();
        // The query takes a blank for each plus sign, so "A+B" is searched as "A B". The title
        // shows the code's text instead, cut to 60 characters.
        const QString query = QString(code).replace(QLatin1Char('+'), QLatin1Char(' '));
        item->id = query;
        item->title = MyUtil::fordit2(QStringLiteral("Search")) + QStringLiteral(":  ") + text.left(60);
        item->icon = SpecUtil::getColorizedIcon(SpecUtil::getAssetImage(QStringLiteral("icon_search")), nullptr);
        item->action = [query] {
            try {
                MyStackBibleSubPanel::operation_SEARCH_ALL(query);
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        };
    }
    popupMenu->show();
}

// A side that is zero, negative or at least 10000 is taken as not laid out properly and replaced
// by a default: 10000 by 600 becomes 400 by 600.
void MyMapInternalPanel::setLayoutSize(int width, int height)
{
    // Noted before layoutWidth is set: the sub panel is asked to fit the map again on the first
    // size alone, so later resizing does not throw away the user's position.
    const bool first = !layoutWidth;
    layoutWidth = width >= 10000 || width <= 0 ? 400 : width;
    layoutHeight = height >= 10000 || height <= 0 ? 300 : height;
    if (first && mapSubPanel)
        mapSubPanel->fitAgainOnTheRealSize();
}

ViewWidget* MyMapInternalPanel::buildCustomWidget(ViewState* state)
{
    return ensureWidget<MyMapInternalPanelWidget>(state, [&] { return new MyMapInternalPanelWidget(this, state); });
}
