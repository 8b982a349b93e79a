// The map's frames: panning over 1,000 places and 200 paths with the relief
// tiles cached, and one zoom step (paths rebuilt for the new zoom) with the
// tiles of both levels cached. A frame must stay under 16 ms.
#include "map/MyMapInternalPanel.h"
#include "map/MyMapTileCache.h"
#include "map/MyMapTileServer.h"
#include "prgutil/MyLanguageUtil.h"
#include "svg/SVGCircleElement.h"
#include "svg/SVGDoc.h"
#include "svg/SVGPathElement.h"
#include "util/MyUtil.h"

#include "BenchWidgets.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Paints a synthetic map into an off-screen image and times whole frames while the view pans or
// changes zoom. MapScene builds the documents, fills the tile cache and paints once, all in its
// constructor. Both benchmarks share that one scene, so each first sets zoom and position itself
// instead of relying on what the other left. The random numbers have a fixed seed, which keeps the
// map the same from run to run.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

struct MapScene {
    std::shared_ptr<MyMapInternalPanel> view = std::make_shared<MyMapInternalPanel>(nullptr);
    QImage frame{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    MapScene()
    {
        // The credit line names the program's address in the user's language.
        MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
        view->setLayoutSize(kWidth, kHeight);
        const auto source =
            MyMapTileServer::fromShort(QStringLiteral("db://Bench/"), 12, QStringLiteral("Bench"), nullptr);
        view->setTileServerV({source});
        // Without a current source the new one is taken at once.
        MyUtil::launch(view->setTileServer(source));
        std::mt19937 random(7);
        // Degrees of longitude and latitude for the starting points of the paths and for the
        // places. The tile ranges further down are chosen to cover them.
        std::uniform_real_distribution<double> lon(22, 38);
        std::uniform_real_distribution<double> lat(29, 39);
        std::uniform_real_distribution<double> step(-0.02, 0.02);

        // 200 coast-like lines of 300 points each, in path units of world pixels at zoom 10.
        auto coast = std::make_shared<SVGDoc>(QStringLiteral("Coastlines"), nullptr, 0);
        // 256 * 2^10, the width of the world in pixels at zoom 10 with tiles of 256 pixels. It has
        // to match the zoom used for the path's starting point.
        coast->viewBoxW = 262144;
        for (int i = 0; i < 200; ++i) {
            auto path = std::make_shared<SVGPathElement>();
            path->svgDoc = coast;
            double x = lon(random), y = lat(random);
            double minX = x, maxX = x, minY = y, maxY = y;
            // The start is absolute, and the trailing "l" makes all the following pairs relative
            // steps.
            QString text = QStringLiteral("M%1 %2l").arg(MyMapTileServer::lonX2position(x, 10)).arg(MyMapTileServer::latY2position(y, 10));
            for (int k = 0; k < 300; ++k) {
                const double dx = step(random), dy = step(random);
                x += dx;
                y += dy;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
                // 262144 / 360 is about 728 pixels per degree of longitude; 800 is a round figure
                // for latitude, which Mercator stretches. The sign flips because y grows
                // southwards. A step of 0.02 degrees both ways becomes "14 -16", cut to whole
                // pixels.
                text += QStringLiteral("%1 %2 ").arg(int(dx * 728)).arg(int(-dy * 800));
            }
            path->pathData = text;
            path->lonX = minX;
            path->maxLonX = maxX;
            // The box starts at its north-west corner, so latY takes the largest latitude and
            // maxLatY the smallest.
            path->latY = maxY;
            path->maxLatY = minY;
            coast->svgPathElementV.push_back(path);
        }
        auto places = std::make_shared<SVGDoc>(QStringLiteral("Places"), nullptr, 0);
        for (int i = 0; i < 1000; ++i) {
            auto place = std::make_shared<SVGCircleElement>(places, -1, QStringLiteral("Place %1").arg(i));
            place->lonX = lon(random);
            place->latY = lat(random);
            places->svgCircleElementV.push_back(place);
        }
        // The coastlines must stay first: shownPaths() reads document 0.
        view->setSvgDocV({coast, places});

        // The tiles of both zooms over the view and its surroundings, cached.
        QImage tile(256, 256, QImage::Format_ARGB32_Premultiplied);
        tile.fill(QColor(0xEE, 0xE5, 0xCC));
        for (int z : {7, 8}) {
            const qint64 x0 = MyMapTileServer::lonX2position(22, z) / 256, x1 = MyMapTileServer::lonX2position(38, z) / 256;
            // Latitude 40 gives the smaller y because rows count from the north. Dividing by 256
            // turns a pixel position into a tile index, so pixel 600 falls in tile 2.
            const qint64 y0 = MyMapTileServer::latY2position(40, z) / 256, y1 = MyMapTileServer::latY2position(28, z) / 256;
            for (qint64 x = x0; x <= x1; ++x)
                for (qint64 y = y0; y <= y1; ++y)
                    view->getTileCache().put(*view->getTileServer(), x, y, z, tile);
        }
        view->setZoom(7);
        centreOn(7);
        paint();
    }

    void centreOn(int z)
    {
        // The map position is the view's top left corner, so half the view, 640 by 400, is taken
        // off the centre point at 30 east, 34 north.
        view->setMapPosition(MyMapTileServer::lonX2position(30, z) - kWidth / 2,
                             MyMapTileServer::latY2position(34, z) - kHeight / 2);
    }

    void paint()
    {
        frame.fill(Qt::white);
        QPainter p(&frame);
        view->paintInternalPanel(&p);
    }

    int shownPaths() const
    {
        // Each visible path adds 1, since the flag counts as a number here.
        int n = 0;
        for (const auto& e : view->getSvgDocV()[0]->svgPathElementV)
            n += e->isVisible;
        return n;
    }
};

MapScene& scene()
{
    static MapScene s;
    return s;
}

void BM_MapPanFrame(benchmark::State& state)
{
    MapScene& s = scene();
    s.view->setZoom(7);
    s.centreOn(7);
    // An untimed frame, so work left over from changing the zoom does not fall into the first
    // measured one.
    s.paint();
    int dx = 3;
    int moved = 0;
    for (auto _ : state) {
        // Back and forth, so the view stays over the places.
        if (++moved % 60 == 0)
            dx = -dx;
        const QPoint p = s.view->getMapPosition();
        // The vertical step turns together with dx: +1 while moved is 1 to 59, -1 from 60 to 119,
        // then +1 again. The view thus swings over about 180 by 60 pixels and does not drift away.
        s.view->setMapPosition(p.x() + dx, p.y() + 1 - 2 * (moved / 60 % 2));
        s.paint();
    }
    state.counters["paths_shown"] = s.shownPaths();
    // A missing label list is reported as 0.
    state.counters["labels"] = double(s.view->getLabelBoxes() ? s.view->getLabelBoxes()->size() : 0);
}
BENCHMARK(BM_MapPanFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MapZoomStepFrame(benchmark::State& state)
{
    MapScene& s = scene();
    s.view->setZoom(7);
    s.centreOn(7);
    int z = 7;
    for (auto _ : state) {
        // One zoom step about the centre, then the frame at the new zoom.
        const QPoint p = s.view->getMapPosition();
        if (z == 7) {
            s.view->setZoom(8);
            // Keeps the centre in place. With p.x() at 1000 the centre is 1640, which doubles to
            // 3280, so the new left edge is 3280 - 640 = 2640, the same as 2 * 1000 + 640. The
            // other branch undoes this exactly: (2640 - 640) / 2 = 1000. p was read before the
            // zoom changed, as the formula needs the old corner.
            s.view->setMapPosition(2 * p.x() + kWidth / 2, 2 * p.y() + kHeight / 2);
        } else {
            s.view->setZoom(7);
            s.view->setMapPosition((p.x() - kWidth / 2) / 2, (p.y() - kHeight / 2) / 2);
        }
        // Read back from the view, so the next round branches on the zoom it really has.
        z = s.view->getZoom();
        s.paint();
    }
    state.counters["pending_loads"] = double(s.view->getPendingLoads().size());
    state.counters["paths_shown"] = s.shownPaths();
    state.counters["labels"] = double(s.view->getLabelBoxes() ? s.view->getLabelBoxes()->size() : 0);
    // Rounds alternate between the levels, so this tells which zoom the path and label counts
    // above belong to.
    state.counters["zoom"] = s.view->getZoom();
}
BENCHMARK(BM_MapZoomStepFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv); }
