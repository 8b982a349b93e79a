// The map view: zoom and position rules, what a paint draws and what the visibility pass keeps.

#include "map/MapModuleFixture.h"

#include "db/MyMapDb.h"
#include "map/MyMapInternalPanel.h"
#include "map/MyMapTileCache.h"
#include "map/MyMapTileServer.h"
#include "support/AwaitTask.h"
#include "support/ModuleTestScope.h"
#include "svg/SVGCircleElement.h"
#include "svg/SVGDoc.h"
#include "svg/SVGPathElement.h"
#include "util/LegacyExtensions.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

std::shared_ptr<MyMapTileServer> sourceOfMaxZoom(int maxZoom)
{
    return MyMapTileServer::fromShort(QStringLiteral("db://X/"), maxZoom, QStringLiteral("X"), nullptr);
}

QImage paintView(MyMapInternalPanel& view)
{
    QImage image(view.getWidth(), view.getHeight(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    view.paintInternalPanel(&p);
    p.end();
    return image;
}

double lonOfPixel(double x, int z) { return (x + 0.5) / MyMapTileServer::worldSize(z) * 360.0 - 180.0; }

} // namespace

TEST(MapView, ZoomRules)
{
    auto view = std::make_shared<MyMapInternalPanel>(nullptr);
    EXPECT_EQ(view->getWidth(), 400);
    EXPECT_EQ(view->getHeight(), 300);
    view->setZoom(5);
    view->setZoom(20);
    view->setZoom(-1);
    EXPECT_EQ(view->getZoom(), 5);
    view->setZoom(17);
    EXPECT_EQ(view->getZoom(), 17);
    // Without a current source the new one is taken as it is; the next zoom change clamps.
    awaitTask(view->setTileServer(sourceOfMaxZoom(16)));
    EXPECT_EQ(view->getZoom(), 17);
    view->setZoom(3);
    view->setZoom(17);
    EXPECT_EQ(view->getZoom(), 16);
    // Over a current source, a source of a lower maximum zooms out step by step to it.
    view->setMapPosition(20000, 20000);
    awaitTask(view->setTileServer(sourceOfMaxZoom(10)));
    EXPECT_EQ(view->getZoom(), 10);
}

TEST(MapView, ZoomStepsKeepThePointUnderTheAnchor)
{
    auto view = std::make_shared<MyMapInternalPanel>(nullptr);
    view->setZoom(10);
    view->setMapPosition(1000, 800);
    awaitTask(view->zoomIn(QPointF(200.7, 150.2)));
    EXPECT_EQ(view->getZoom(), 11);
    EXPECT_EQ(view->getMapPosition(), QPoint(2200, 1750));
    awaitTask(view->zoomOut(QPointF(200, 150)));
    EXPECT_EQ(view->getZoom(), 10);
    EXPECT_EQ(view->getMapPosition(), QPoint(1000, 800));

    view->setZoom(1);
    view->setMapPosition(10, 20);
    awaitTask(view->zoomOut(QPointF(5, 5)));
    EXPECT_EQ(view->getZoom(), 1);
    EXPECT_EQ(view->getMapPosition(), QPoint(10, 20));

    view->setZoom(19);
    view->setMapPosition(300, 400);
    awaitTask(view->zoomIn(QPointF(5, 5)));
    EXPECT_EQ(view->getZoom(), 19);
    awaitTask(view->setTileServer(sourceOfMaxZoom(12)));
    view->setZoom(12);
    const QPoint before = view->getMapPosition();
    awaitTask(view->zoomIn(QPointF(5, 5)));
    EXPECT_EQ(view->getZoom(), 12);
    EXPECT_EQ(view->getMapPosition(), before);
}

TEST(MapView, PositionIsItsOwnFlagAndViewsStayOnTheWorld)
{
    auto view = std::make_shared<MyMapInternalPanel>(nullptr);
    EXPECT_FALSE(view->isPositioned());
    view->setZoom(2);
    view->setMapPosition(0, 0);
    EXPECT_TRUE(view->isPositioned());
    // The world is 1024 pixels: the view's centre stays on it.
    view->setMapPosition(-5000, 9000);
    EXPECT_EQ(view->getMapPosition(), QPoint(-200, 1024 - 150));
}

TEST(MapView, UnpositionedViewPaintsAndLoadsNothing)
{
    auto view = std::make_shared<MyMapInternalPanel>(nullptr);
    awaitTask(view->setTileServer(sourceOfMaxZoom(16)));
    view->setZoom(6);
    const QImage image = paintView(*view);
    EXPECT_EQ(image.pixelColor(30, 270), QColor(Qt::white));
    EXPECT_TRUE(view->getPendingLoads().empty());
    EXPECT_FALSE(view->getLabelBoxes());
}

TEST(MapView, ScaleBarAtZoomTen)
{
    EXPECT_EQ(MyMapInternalPanel::distanceLabel(MyMapInternalPanel::distanceStep(13), QStringLiteral("km")),
              QStringLiteral("1.0 km"));
    EXPECT_EQ(MyMapInternalPanel::distanceLabel(MyMapInternalPanel::distanceStep(14), QStringLiteral("mi")),
              QStringLiteral("1.0 mi"));
    EXPECT_EQ(MyMapInternalPanel::distanceLabel(MyMapInternalPanel::distanceStep(18), QStringLiteral("km")),
              QStringLiteral("0.1 km"));
    EXPECT_EQ(MyMapInternalPanel::distanceLabel(MyMapInternalPanel::distanceStep(5), QStringLiteral("km")),
              QStringLiteral("500.0 km"));

    const auto bar = MyMapInternalPanel::scaleBar(10, 156213, 106353, 1000, 600);
    EXPECT_NEAR(bar.widthKm, 130.31, 0.01);
    EXPECT_EQ(bar.kmPixels, 76);
    EXPECT_EQ(bar.milePixels, 122);

    auto view = std::make_shared<MyMapInternalPanel>(nullptr);
    view->setLayoutSize(1000, 600);
    view->setZoom(10);
    view->setMapPosition(156213, 106353);
    const QImage image = paintView(*view);
    // A column's darkest pixel near a line.
    const auto dark = [&](int x, int y) {
        int lightest = 255;
        for (int dy = -1; dy <= 1; ++dy)
            lightest = std::min(lightest, image.pixelColor(x, y + dy).lightness());
        return lightest < 160;
    };
    // The bar from x 20 to x 142 at H - 35; the km tick at 96 above it, the mile tick at 142 below it.
    EXPECT_TRUE(dark(30, 565));
    EXPECT_TRUE(dark(138, 565));
    EXPECT_FALSE(dark(150, 565));
    EXPECT_TRUE(dark(96, 556));
    EXPECT_FALSE(dark(100, 556));
    EXPECT_TRUE(dark(142, 574));
    EXPECT_FALSE(dark(120, 574));
}

// Zoomed out the bar goes on with the series of steps. It is measured on the
// world: a view reaching past its southern edge measures at that edge, one
// wider than a quarter of the world over a quarter of it.
TEST(MapView, ScaleBarAtTheZoomsOfWholeSeasAndLands)
{
    struct Step {
        int zoom;
        double km;
    };
    const Step steps[] = {{0, 0}, {1, 10000}, {2, 5000}, {3, 2000}, {4, 1000}, {5, 500}};
    for (const Step& s : steps)
        EXPECT_EQ(MyMapInternalPanel::distanceStep(s.zoom), s.km) << "zoom " << s.zoom;

    EXPECT_EQ(MyMapInternalPanel::scaleBar(3, 0, 1500, 800, 1000).kmPixels,
              MyMapInternalPanel::scaleBar(3, 0, 1548, 800, 500).kmPixels);
    EXPECT_EQ(MyMapInternalPanel::scaleBar(2, 0, 200, 1000, 300).kmPixels,
              MyMapInternalPanel::scaleBar(2, 0, 200, 256, 300).kmPixels);
    EXPECT_GT(MyMapInternalPanel::scaleBar(1, -100, 200, 700, 5000).kmPixels, 0);
    // Fully zoomed out, measured near the pole, the bar and its labels stay inside the view:
    // a smaller step where the zoom's would run off the right edge.
    for (const int width : {400, 700}) {
        const auto bar = MyMapInternalPanel::scaleBar(1, -100, 200, width, 600);
        EXPECT_GT(bar.kmPixels, 0) << width;
        EXPECT_LE(bar.milePixels + 40, width) << width;
        EXPECT_LT(bar.step, 10000) << width;
    }

    // Over the Mediterranean at zoom 4 the bar is drawn along H - 35.
    auto view = std::make_shared<MyMapInternalPanel>(nullptr);
    view->setZoom(4);
    view->setMapPosition(MyMapTileServer::lonX2position(10, 4), MyMapTileServer::latY2position(45, 4));
    const QImage image = paintView(*view);
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy)
        darkest = std::min(darkest, image.pixelColor(30, 265 + dy).lightness());
    EXPECT_LT(darkest, 160);
}

TEST(MapView, TilesAreLoadedAfterThePaintThatMissedThemAndMissingOnesRemembered)
{
    ModuleTestScope scope;
    MapModuleBuilder b(QStringLiteral("T"));
    b.addTile(1, 0, 0, MapModuleBuilder::solidPng(Qt::red));
    b.addTile(1, 1, 0, MapModuleBuilder::solidPng(Qt::blue));
    b.write(scope.path(QStringLiteral("t.map")));
    auto db = std::make_shared<MyMapDb>(scope.path(QStringLiteral("t.map")));
    auto view = std::make_shared<MyMapInternalPanel>(nullptr);
    view->setLayoutSize(512, 512);
    awaitTask(view->setTileServer(MyMapTileServer::fromShort(QStringLiteral("db://T/"), 16, QStringLiteral("T"), db)));
    view->setZoom(1);
    view->setMapPosition(0, 0);
    QImage image = paintView(*view);
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(view->getPendingLoads().size(), 4u);
    EXPECT_TRUE(awaitTask(view->preparePaintInternalPanel()));
    image = paintView(*view);
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(300, 10), QColor(Qt::blue));
    // The lower row exists at no level: remembered, not asked for again.
    EXPECT_TRUE(view->getTileCache().isMissing(*view->getTileServer(), 0, 1, 1));
    EXPECT_EQ(image.pixelColor(10, 300), QColor(Qt::white));
    EXPECT_TRUE(view->getPendingLoads().empty());
    // A tile column outside the world is neither drawn nor loaded.
    view->setMapPosition(-200, 0);
    paintView(*view);
    for (const auto& load : view->getPendingLoads())
        EXPECT_GE(load.x, 0);
}

TEST(MapView, VisibilityPassReleasesPathsFarFromTheScreen)
{
    auto view = std::make_shared<MyMapInternalPanel>(nullptr);
    view->setZoom(2);
    view->setMapPosition(100, 100);
    auto doc = std::make_shared<SVGDoc>(QStringLiteral("L"), nullptr, 0);
    const auto pathAt = [&](double x1, double x2) {
        auto e = std::make_shared<SVGPathElement>();
        e->svgDoc = doc;
        e->pathData = QStringLiteral("M 0 0 L 1 1");
        e->lonX = lonOfPixel(x1, 2);
        e->maxLonX = lonOfPixel(x2, 2);
        e->latY = MyMapTileServer::position2latY(150, 2);
        e->maxLatY = MyMapTileServer::position2latY(200, 2);
        doc->svgPathElementV.push_back(e);
        return e;
    };
    const auto inside = pathAt(200, 250);
    const auto nearby = pathAt(510, 520);   // just right of the view (100 to 500), inside the margin
    const auto far = pathAt(700, 720);
    view->setSvgDocV({doc});
    view->paintInternalPanel(nullptr);
    EXPECT_TRUE(inside->isVisible);
    EXPECT_FALSE(nearby->isVisible);
    EXPECT_TRUE(nearby->pathData);
    EXPECT_FALSE(far->pathData);
    // A layer switched off drops its paths' data at once.
    doc->isVisible = false;
    view->paintInternalPanel(nullptr);
    EXPECT_FALSE(inside->pathData);
}

TEST(MapView, PlaceOnTheViewEdgeIsVisibleButOneTouchingItFromOutsideIsNot)
{
    auto view = std::make_shared<MyMapInternalPanel>(nullptr);
    view->setZoom(3);
    view->setMapPosition(100, 100);
    auto doc = std::make_shared<SVGDoc>(QStringLiteral("L"), nullptr, 0);
    const auto placeAt = [&](double x) {
        auto c = std::make_shared<SVGCircleElement>(doc, -1, QStringLiteral("p"));
        c->lonX = lonOfPixel(x, 3);
        c->latY = MyMapTileServer::position2latY(200, 3);
        doc->svgCircleElementV.push_back(c);
        return c;
    };
    const auto onEdge = placeAt(100);
    const auto outside = placeAt(98);
    const auto unshown = placeAt(200);
    unshown->isShown = false;
    view->setSvgDocV({doc});
    view->paintInternalPanel(nullptr);
    EXPECT_TRUE(onEdge->isVisible);
    EXPECT_FALSE(outside->isVisible);
    EXPECT_FALSE(unshown->isVisible);
}

// Anathoth lies a few pixels north of Jerusalem at zoom 8, its dot under the
// name "JERUSALEM". The place painted first keeps its name and a later place
// whose dot falls on it is left out, across layers too: the chapter's layer is
// painted first. Only two places of the chapter both keep their dots, and the
// name gives way to the other's dot. No name ever covers a drawn dot.
TEST(MapView, AnEarlierPlaceKeepsItsNameAndNoNameCoversADot)
{
    struct Case {
        const char* what;
        bool twoLayers;
        bool jerusalemPinned;
        bool anathothPinned;
        bool anathothShown;
        bool jerusalemNamed;
    };
    const Case cases[] = {{"one layer", false, false, false, false, true},
                          {"Jerusalem of the chapter's layer", true, true, false, false, true},
                          {"both of the chapter", false, true, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = std::make_shared<MyMapInternalPanel>(nullptr);
        view->setLayoutSize(400, 300);
        view->setZoom(8);
        auto first = std::make_shared<SVGDoc>(QStringLiteral("Chapter"), nullptr, 0);
        auto second = c.twoLayers ? std::make_shared<SVGDoc>(QStringLiteral("Places"), nullptr, 0) : first;
        auto jerusalem = std::make_shared<SVGCircleElement>(first, -1, QStringLiteral("Jerusalem>"));
        jerusalem->latY = 31.778;
        jerusalem->lonX = 35.235;
        jerusalem->pinned = c.jerusalemPinned;
        auto anathoth = std::make_shared<SVGCircleElement>(second, -1, QStringLiteral("Anathoth"));
        anathoth->latY = 31.805;
        anathoth->lonX = 35.262;
        anathoth->pinned = c.anathothPinned;
        first->svgCircleElementV.push_back(jerusalem);
        second->svgCircleElementV.push_back(anathoth);
        view->setSvgDocV(c.twoLayers ? std::vector{first, second} : std::vector{first});
        view->setMapPosition(MyMapTileServer::lonX2position(35.24, 8) - 200, MyMapTileServer::latY2position(31.78, 8) - 150);
        const QImage image = paintView(*view);

        std::vector<MyMapRectangle> dots, names;
        bool jerusalemNamed = false, anathothShown = false;
        for (const MyMapRectangle& box : *view->getLabelBoxes()) {
            const auto owner = box.owner.lock();
            (box.isDot ? dots : names).push_back(box);
            jerusalemNamed = jerusalemNamed || (!box.isDot && owner == jerusalem && box.top < 150);
            anathothShown = anathothShown || (box.isDot && owner == anathoth);
        }
        EXPECT_EQ(jerusalemNamed, c.jerusalemNamed) << "the name above Jerusalem's dot";
        EXPECT_EQ(anathothShown, c.anathothShown) << "Anathoth";
        for (const MyMapRectangle& name : names)
            for (const MyMapRectangle& dot : dots)
                if (dot.owner.lock() != name.owner.lock()) {
                    EXPECT_FALSE(name.hits(dot)) << "a name lies on a dot";
                }
        if (c.anathothShown) {
            const MyMapRectangle* dot = nullptr;
            for (const MyMapRectangle& d : dots)
                if (d.owner.lock() == anathoth)
                    dot = &d;
            ASSERT_NE(dot, nullptr);
            // The dot's centre shows its colour, not the white of a name.
            const QPoint centre(int(dot->left) + 5, int(dot->top) + 5);
            EXPECT_EQ(image.pixelColor(centre), LegacyExtensions::toColor(*anathoth->data->fillColor));
        }
    }
}

// The scale bar and the credit line are drawn over the places: a name that
// would lie on them is left out, the place's dot stays.
TEST(MapView, NamesGiveWayToTheScaleBarAndTheCreditLine)
{
    struct Case {
        const char* what;
        QPoint dot;  // in view pixels
    };
    const Case cases[] = {{"over the kilometre label", {60, 300 - 36}},
                          {"over the mile label", {60, 300 - 14}},
                          {"over the credit line", {400 - 50, 300 - 16}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = std::make_shared<MyMapInternalPanel>(nullptr);
        view->setLayoutSize(400, 300);
        view->setZoom(8);
        const qint64 x0 = MyMapTileServer::lonX2position(34.0, 8);
        const qint64 y0 = MyMapTileServer::latY2position(32.0, 8);
        view->setMapPosition(x0, y0);
        auto layer = std::make_shared<SVGDoc>(QStringLiteral("Places"), nullptr, 0);
        auto place = std::make_shared<SVGCircleElement>(layer, -1, QStringLiteral("Beersheba"));
        place->lonX = MyMapTileServer::position2lonX(double(x0 + c.dot.x()) + 0.5, 8);
        place->latY = MyMapTileServer::position2latY(double(y0 + c.dot.y()) + 0.5, 8);
        layer->svgCircleElementV.push_back(place);
        view->setSvgDocV({layer});
        paintView(*view);

        const std::vector<MyMapRectangle> marks = view->viewMarkBoxes();
        ASSERT_EQ(marks.size(), 2u);
        bool dot = false;
        for (const MyMapRectangle& box : *view->getLabelBoxes()) {
            dot = dot || box.isDot;
            if (!box.isDot)
                for (const MyMapRectangle& mark : marks) {
                    EXPECT_FALSE(box.hits(mark)) << "the name lies on the view's marks";
                }
        }
        EXPECT_TRUE(dot) << "the place itself is left out";
    }
}
