// World pixel conversions, rectangles, the tile cache and the relief tiles of a module.

#include "map/MapModuleFixture.h"

#include "db/MyMapDb.h"
#include "map/MyMapPainter.h"
#include "map/MyMapRectangle.h"
#include "map/MyMapTileCache.h"
#include "map/MyMapTileServer.h"
#include "support/ModuleTestScope.h"

#include <gtest/gtest.h>

#include <cmath>

using S = MyMapTileServer;

TEST(MapProjection, KnownPoints)
{
    EXPECT_EQ(S::lonX2position(0, 0), 128);
    EXPECT_EQ(S::latY2position(0, 0), 128);
    EXPECT_EQ(S::lonX2position(-180, 7), 0);
    EXPECT_EQ(S::lonX2position(180, 0), 256);
    EXPECT_NEAR(S::position2latY(0, 0), 85.0511, 1e-4);
    EXPECT_NEAR(S::position2latY(128, 0), 0, 1e-12);
    EXPECT_NEAR(S::position2latY(256, 0), -85.0511, 1e-4);
    EXPECT_EQ(S::getXTilecount(10), 1024);
    EXPECT_NEAR(S::distanceInkm(0, 0, 1, 0), 111.1948, 1e-3);
    // The scale bar's example: the bottom edge of a view at zoom 10.
    EXPECT_NEAR(S::position2latY(106353 + 600, 10), 31.418, 1e-3);
}

TEST(MapProjection, PolesAreHeldAtTheEdgesOfTheWorld)
{
    for (const double lat : {90.0, 89.9999, 1e9})
        EXPECT_EQ(S::latY2position(lat, 3), 0) << lat;
    for (const double lat : {-90.0, -1e9})
        EXPECT_NEAR(double(S::latY2position(lat, 3)), 2048, 1) << lat;
}

TEST(MapProjection, RoundTrips)
{
    for (int z : {0, 5, 10, 19})
        for (double lat : {-80.0, -31.5, 0.0, 12.25, 45.0, 84.9}) {
            const qint64 y = S::latY2position(lat, z);
            // A whole pixel is 360 / 2^z / 256 degrees at most.
            EXPECT_NEAR(S::position2latY(double(y), z), lat, 360.0 / std::ldexp(256.0, z)) << z << " " << lat;
            const double lon = lat * 2;
            const qint64 x = S::lonX2position(lon, z);
            EXPECT_NEAR(S::position2lonX(double(x), z), lon, 360.0 / std::ldexp(256.0, z));
            EXPECT_EQ(S::lonX2position(S::position2lonX(double(x) + 0.5, z), z), x);
        }
}

TEST(MapRectangle, ContainsAndStrictOverlap)
{
    const MyMapRectangle view(0, 0, 100, 50);
    struct Case {
        MyMapRectangle box;
        bool hits;
    };
    const Case cases[] = {
        {MyMapRectangle(0, 0, 2, 2), true},      // on the left edge
        {MyMapRectangle(-2, 10, 2, 2), false},   // touches the edge from outside
        {MyMapRectangle(-1, 10, 2, 2), true},    // overlaps
        {MyMapRectangle(100, 50, 0, 0), true},   // a point in the corner is contained
        {MyMapRectangle(100, 10, 5, 5), false},
        {MyMapRectangle(-10, -10, 200, 200), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.hits(c.box), c.hits) << c.box.left << " " << c.box.top;
    // The pick box of a press at (100, 100) and the label boxes beside it.
    const MyMapRectangle pick(90, 90, 30, 20);
    EXPECT_TRUE(MyMapRectangle(115, 85, 45, 15).hits(pick));
    EXPECT_FALSE(MyMapRectangle(120, 85, 40, 15).hits(pick));
}

TEST(MapTileCache, KeysAreValuesAndTheCacheIsBoundedInBytes)
{
    MyMapTileServer a;
    a.url = QStringLiteral("db://A/");
    MyMapTileServer a2;
    a2.url = QStringLiteral("db://A/");
    MyMapTileServer b;
    b.url = QStringLiteral("db://B/");
    QImage red(256, 256, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(256, 256, QImage::Format_RGB32);
    blue.fill(Qt::blue);

    MyMapTileCache cache(3 * red.sizeInBytes());
    cache.put(a, 1, 2, 3, red);
    EXPECT_EQ(cache.get(a2, 1, 2, 3), red);
    EXPECT_TRUE(cache.get(b, 1, 2, 3).isNull());
    cache.put(a2, 1, 2, 3, blue);
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(cache.get(a, 1, 2, 3), blue);

    cache.put(a, 0, 0, 0, red);
    cache.put(a, 0, 0, 1, red);
    // The tile read last stays; the one used longest ago goes.
    cache.get(a, 1, 2, 3);
    cache.put(a, 0, 0, 2, red);
    EXPECT_EQ(cache.size(), 3);
    EXPECT_LE(cache.bytes(), cache.maxBytes());
    EXPECT_TRUE(cache.get(a, 0, 0, 0).isNull());
    EXPECT_FALSE(cache.get(a, 1, 2, 3).isNull());
}

class MapTiles : public ::testing::Test {
protected:
    std::shared_ptr<MyMapTileServer> source(const MapModuleBuilder& builder)
    {
        builder.write(scope.path(QStringLiteral("tiles.map")));
        db = std::make_shared<MyMapDb>(scope.path(QStringLiteral("tiles.map")));
        return S::fromShort(QStringLiteral("db://T/"), 16, QStringLiteral("T"), db);
    }
    ModuleTestScope scope;
    std::shared_ptr<MyMapDb> db;
};

TEST_F(MapTiles, ReadsTilesAndTurnsBadBytesIntoMissingTiles)
{
    MapModuleBuilder b(QStringLiteral("T"));
    b.addTile(0, 0, 0, MapModuleBuilder::solidPng(Qt::green));
    b.addTile(1, 0, 0, QByteArray("not an image"));
    b.addTile(1, 1, 0, MapModuleBuilder::solidPng(Qt::red, 4096));
    b.addTile(1, 0, 1, QByteArray());
    auto s = source(b);
    EXPECT_EQ(s->getTileImage(0, 0, 0).pixelColor(10, 10), QColor(Qt::green));
    EXPECT_TRUE(s->getTileImage(0, 0, 1).isNull());
    // Larger than any tile: taken as damaged, not decoded.
    EXPECT_TRUE(s->getTileImage(1, 0, 1).isNull());
    EXPECT_TRUE(s->getTileImage(0, 1, 1).isNull());
    EXPECT_TRUE(s->getTileImage(-1, 0, 0).isNull());
    EXPECT_TRUE(s->getTileImage(5, 5, 5).isNull());
    MyMapTileServer none;
    EXPECT_TRUE(none.getTileImage(0, 0, 0).isNull());
}

TEST_F(MapTiles, MissingTileIsAMagnifiedPartOfItsNearestAncestor)
{
    // At zoom 5 a 4 x 4 grid of colours; zoom 6 lacks the tile.
    QList<QColor> colours;
    for (int i = 0; i < 16; ++i)
        colours << QColor::fromHsv(i * 22, 255, 255);
    MapModuleBuilder b(QStringLiteral("T"));
    b.addTile(5, 10, 20, MapModuleBuilder::gridPng(colours, 4));
    auto s = source(b);
    MyMapTileCache cache;
    // Zoom 7 tile (42, 81) is the lower left quarter of zoom 6 tile (21, 40), which is the upper right
    // quarter of (10, 20): the 64-pixel square (2, 1) of the grid, four times larger.
    const QImage image = MyMapPainter::getImageFromPrevImage(*s, cache, 42, 81, 6);
    ASSERT_EQ(image.size(), QSize(256, 256));
    EXPECT_EQ(image.pixelColor(128, 128).rgb(), colours[1 * 4 + 2].rgb());
    // Only the finished tile is cached, by the load that asks for it; ancestors are not.
    EXPECT_EQ(cache.size(), 0);
    // At zoom 0 there is no ancestor.
    MapModuleBuilder empty(QStringLiteral("T"));
    empty.addTile(3, 0, 0, MapModuleBuilder::solidPng(Qt::red));
    auto e = source(empty);
    EXPECT_TRUE(MyMapPainter::getImageFromPrevImage(*e, cache, 1, 1, 0).isNull());
}
