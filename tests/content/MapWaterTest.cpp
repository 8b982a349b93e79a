// The lakes and rivers of the default relief: GSHHG's dump read and joined across
// its bins, the lakes drawn into the relief in the sea's colour, the rivers a layer
// of lines that thin out as the map zooms out; and, with the Debian packages,
// the real water of the Bible lands.

#include "content/GshhgWater.h"
#include "content/MapBuilder.h"
#include "db/MyMapDb.h"
#include "map/MyMapTileServer.h"
#include "map/MyStackMapSubPanel.h"
#include "svg/SVGDoc.h"
#include "svg/SVGPathElement.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"

#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

using namespace content;

namespace {

const QColor kSeaColour(0xA7, 0xC8, 0xE2);

/// One square island from (10, 10) to (30, 30) degrees.
QList<GeoPolygon> island() { return {GeoPolygon{GeoRing{{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}}}}; }

/// A lake in the middle of the island, as GMT cuts it at the bin edge x = 20, and a
/// river in three pieces across two bin edges (x = 14, x = 16), listed out of order.
const char* kDump = R"(# a comment
> Shore Bin # 1, Level 2
20 18
22 18
22 22
20 22
> Shore Bin # 2, Level 2
20 22
18 22
18 18
20 18
> River Bin # 3, Level 2
16 25
17 26
> River Bin # 4, Level 2
12 21
14 23
> River Bin # 5, Level 2
14 23
15 24
16 25
> Shore Bin # 6, Level 2
25 12
26 12
26 13
25 12
)";

double pixel(double lonOrLat, int zoom, bool latitude)
{
    return latitude ? double(MyMapTileServer::latY2position(lonOrLat, zoom))
                    : double(MyMapTileServer::lonX2position(lonOrLat, zoom));
}

} // namespace

TEST(GshhgWater, PiecesCutAtTheBinsAreJoinedIntoLakesAndRivers)
{
    const QList<WaterLine> pieces = GshhgWater::parseDump(kDump);
    ASSERT_EQ(pieces.size(), 6);
    EXPECT_EQ(pieces[0].level, 2);
    EXPECT_EQ(pieces[0].points.first(), QPointF(20, 18));
    const QList<WaterLine> lines = GshhgWater::joined(pieces);
    ASSERT_EQ(lines.size(), 3);
    int closed = 0;
    for (const WaterLine& line : lines) {
        if (line.isClosed()) {
            ++closed;
            continue;
        }
        // The river from its source to its end, each joint once.
        EXPECT_EQ(line.points, (GeoRing{{12, 21}, {14, 23}, {15, 24}, {16, 25}, {17, 26}}));
    }
    EXPECT_EQ(closed, 2);
}

TEST(GshhgWater, DamagedDumpsGiveAClearError)
{
    const char* damaged[] = {
        "10 20\n", // a point before any segment
        "> Shore Bin # 1\n10 20\n", // a segment without a level
        "> River Bin # 1, Level 1\nten 20\n",
        "> River Bin # 1, Level 1\n10\n", // one coordinate
        "> River Bin # 1, Level 1\n10 95\n",
    };
    for (const char* dump : damaged)
        EXPECT_THROW(GshhgWater::parseDump(dump), MyException) << dump;
    EXPECT_THROW(GshhgWater::lakes(QStringLiteral("/nonexistent/gmt"), QRectF(0, 0, 1, 1), 1), MyException);
}

TEST(MapBuilder, LakesAreWaterInTheReliefAndRiversThinOutAsTheMapZoomsOut)
{
    MapBuilder::Water water;
    for (const WaterLine& line : GshhgWater::joined(GshhgWater::parseDump(kDump))) {
        if (line.isClosed())
            water.lakes.append(line.points);
        else
            water.rivers.append(line);
    }
    // The lake in a tile of zoom 4 is drawn in the sea's colour, the land around it is not.
    const QImage tile = QImage::fromData(MapBuilder::tilePng(island(), 4, 8, 7, water.lakes));
    ASSERT_EQ(tile.size(), QSize(256, 256));
    const auto at = [&](double lon, double lat) {
        return tile.pixelColor(int(pixel(lon, 4, false)) - 8 * 256, int(pixel(lat, 4, true)) - 7 * 256);
    };
    EXPECT_EQ(at(20, 20), kSeaColour);
    EXPECT_NE(at(12, 14), kSeaColour);

    // A brook shorter than a step of the paths' grid has no path: a bare "M x y l" would be
    // read as a line across the map.
    water.rivers.append(WaterLine{3, GeoRing{{20, 30}, {20.0000001, 30.0000001}}});
    MapBuilder::ReliefOptions options;
    options.worldZoomTo = 1;
    options.regionZoomTo = 2;
    options.coreZoomTo = 2;
    options.region = QRectF(QPointF(5, 5), QPointF(35, 35));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relief.map"));
    MapBuilder::reliefModule(island(), island(), water, options).write(path);
    auto db = std::make_shared<MyMapDb>(path);
    MyDataStore& layers = *db->getSvgDS();
    ASSERT_EQ(layers.getRowCount(), 4);
    MyDataStore& paths = *db->getSvgElemPathDataDS();
    for (int row = 0; row < paths.getRowCount(); ++row) {
        const QString text = paths.getStringValueAt(row, db->getSVGELEMPATHDATA_PATHDATA());
        EXPECT_FALSE(text.endsWith(QLatin1Char('l')) || text.endsWith(QLatin1String("lz"))) << text.toStdString();
    }
    EXPECT_EQ(layers.getStringValueAt(2, layers.getColumnNumber(QStringLiteral("NAME"))), QStringLiteral("Lakes"));
    EXPECT_EQ(layers.getStringValueAt(3, layers.getColumnNumber(QStringLiteral("NAME"))), QStringLiteral("Rivers"));

    // The river painted at three zooms: wider nearer, gone far out; always in the sea's colour.
    auto rivers = std::make_shared<SVGDoc>(QStringLiteral("Rivers"), db, 3);
    rivers->viewBoxW = layers.getDoubleValueAt2(3, layers.getColumnNumber(QStringLiteral("VIEWBOXW"))).value_or(0);
    MyStackMapSubPanel::initTreeSVGDocFromMapDb(db, rivers, 3, QStringLiteral("en"));
    ASSERT_EQ(rivers->svgPathElementV.size(), 1u);
    const auto thickness = [&](int zoom) {
        for (const auto& el : rivers->svgPathElementV)
            el->isVisible = zoom >= el->minZoom;
        // Around the river's middle point (15, 24), crossing it at a right angle to its course.
        const double cx = pixel(15, zoom, false);
        const double cy = pixel(24, zoom, true);
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        std::vector<MyMapRectangle> labels, occupied;
        rivers->paintInternal(&p, Point2DFloat{cx - 100, cy - 100}, zoom, labels, occupied, true, false);
        p.end();
        int covered = 0;
        QColor darkest(Qt::white);
        for (int d = -60; d <= 60; ++d) {
            const QColor c = image.pixelColor(100 + d, 100 + d);
            if (c != QColor(Qt::white)) {
                ++covered;
                if (c.lightness() < darkest.lightness())
                    darkest = c;
            }
        }
        // The middle of a line of four pixels is the water's colour but for rounding.
        if (covered > 0 && zoom >= 10) {
            EXPECT_LE(std::abs(darkest.red() - kSeaColour.red()) + std::abs(darkest.green() - kSeaColour.green()) +
                          std::abs(darkest.blue() - kSeaColour.blue()),
                      3)
                << "zoom " << zoom << ": " << darkest.name().toStdString();
        }
        return covered;
    };
    const int near = thickness(10);
    const int middle = thickness(8);
    EXPECT_GT(near, middle);
    EXPECT_GT(middle, 0);
    EXPECT_EQ(thickness(4), 0);
    db->close();
}

// The Debian packages' GSHHG: the lakes and rivers a reader of the Bible looks for are in
// the relief and its layers, Capernaum and Tiberias lie on the shore of the Sea of Galilee and
// Pi-hahiroth by the Bitter Lakes.
TEST(MapBuilder, TheReliefHoldsTheLakesAndRiversOfTheBibleLands)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gmt")).isEmpty())
        GTEST_SKIP() << "gmt (the packages gmt and gmt-gshhg-high, scripts/setup installs them) is not installed";
    MapBuilder::ReliefOptions options;
    options.worldZoomTo = 0;
    options.regionZoomTo = 8;
    options.coreZoomTo = 10;
    options.region = QRectF(QPointF(29, 28), QPointF(47, 38));
    // Galilee and the Bitter Lakes at zoom 10.
    options.core = QRectF(QPointF(32.3, 30.2), QPointF(35.8, 33.0));
    options.threads = 2;
    const MapBuilder::Water water = MapBuilder::readWater(options);
    // Land everywhere: what is water in the tiles is the lakes.
    const QList<GeoPolygon> land{GeoPolygon{GeoRing{{25, 25}, {50, 25}, {50, 40}, {25, 40}, {25, 25}}}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relief.map"));
    MapBuilder::reliefModule(land, land, water, options).write(path);
    MyMapDb db(path);
    EXPECT_EQ(MapBuilder::waterFailures(db), QStringList());

    MyMapTileServer source;
    source.module = std::shared_ptr<MyMapDb>(&db, [](MyMapDb*) {});
    const int z = 10;
    const auto isWater = [&](double x, double y) {
        const QImage tile = source.getTileImage(qint64(x) / 256, qint64(y) / 256, z);
        return !tile.isNull() && QColor(tile.pixel(int(x) % 256, int(y) % 256)) == kSeaColour;
    };
    struct Town {
        const char* name;
        double lat, lon;
    };
    // Each on the shore: water and land within two kilometres (27 pixels).
    for (const Town& t :
         {Town{"Capernaum", 32.881, 35.575}, Town{"Tiberias", 32.795, 35.531}, Town{"Pi-hahiroth", 30.45, 32.33}}) {
        const double x = pixel(t.lon, z, false);
        const double y = pixel(t.lat, z, true);
        bool wet = false;
        bool dry = false;
        for (int dy = -27; dy <= 27; dy += 3)
            for (int dx = -27; dx <= 27; dx += 3)
                (isWater(x + dx, y + dy) ? wet : dry) = true;
        EXPECT_TRUE(wet) << t.name << " lies away from the lake";
        EXPECT_TRUE(dry) << t.name << " lies in the lake";
    }
    db.close();
}
