// The default maps: Natural Earth's land read from TopoJSON, relief tiles
// drawn from it, and the places of the Bible with the verses that name them.

#include "ContentFixtures.h"

#include "content/MapBuilder.h"
#include "content/TopoJson.h"
#include "db/MyMapDb.h"
#include "map/MyMapTileServer.h"
#include "module/MyModule.h"
#include "prgutil/MyLanguageUtil.h"
#include "map/MyStackMapSubPanel.h"
#include "svg/SVGDoc.h"
#include "svg/SVGPathElement.h"
#include "util/MyDataStore.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

using namespace content;

namespace {

/// A quantized topology of one square island from (10, 10) to (30, 30) degrees, with a lake.
QByteArray islandTopology()
{
    // Arcs in steps of 1 degree (scale 1, translate 0), delta-encoded; the lake is arc 1 reversed (-2, that is ~1).
    return R"({"type":"Topology","transform":{"scale":[1,1],"translate":[0,0]},
      "objects":{"land":{"type":"GeometryCollection","geometries":[
        {"type":"MultiPolygon","arcs":[[[0],[-2]]]}]}},
      "arcs":[[[10,10],[20,0],[0,20],[-20,0],[0,-20]],
              [[18,18],[4,0],[0,4],[-4,0],[0,-4]]]})";
}

BibleWord word(const QString& text, const QStringList& strongs = {})
{
    BibleWord w;
    w.text = text;
    w.strongs = strongs;
    return w;
}

// The words stay separate elements, as a place name may run from one into the next.
BibleVerse verse(int book, int chapter, int v, const QList<BibleWord>& words)
{
    BibleVerse out;
    out.book = book;
    out.chapter = chapter;
    out.verse = v;
    out.words = words;
    return out;
}

} // namespace

// The first point of an arc is absolute and the rest are steps: (10,10) plus (20,0) plus (0,20)
// gives (30,30) at index 2. The lake read forwards would have (22,18) at index 1; reversed it has
// (18,22).
TEST(TopoJson, ReadsQuantizedArcsIntoRings)
{
    const QList<GeoPolygon> land = TopoJson::parsePolygons(islandTopology(), QStringLiteral("land"));
    ASSERT_EQ(land.size(), 1);
    ASSERT_EQ(land[0].size(), 2);
    EXPECT_EQ(land[0][0].first(), QPointF(10, 10));
    EXPECT_EQ(land[0][0][2], QPointF(30, 30));
    // The reversed arc runs backwards.
    EXPECT_EQ(land[0][1][1], QPointF(18, 22));
}

// In order: no text, no object at the top, another type, no "land" object, a scale of one number,
// an arc index past the end, and a point of one coordinate. Each must throw rather than give an
// empty or partial list.
TEST(TopoJson, DamagedTopologiesGiveAClearError)
{
    const char* damaged[] = {
        "", "[]", R"({"type":"FeatureCollection"})",
        R"({"type":"Topology","objects":{}})",
        R"({"type":"Topology","transform":{"scale":[1]},"objects":{"land":{}},"arcs":[]})",
        R"({"type":"Topology","objects":{"land":{"type":"Polygon","arcs":[[5]]}},"arcs":[]})",
        R"({"type":"Topology","objects":{"land":{"type":"Polygon","arcs":[[0]]}},"arcs":[[[1]]]})",
    };
    for (const char* json : damaged)
        EXPECT_THROW(TopoJson::parsePolygons(QByteArray(json), QStringLiteral("land")), MyException) << json;
}

TEST(MapBuilder, ReliefTileShowsLandSeaAndTheLake)
{
    const QList<GeoPolygon> land = TopoJson::parsePolygons(islandTopology(), QStringLiteral("land"));
    const QImage tile = QImage::fromData(MapBuilder::tilePng(land, 0, 0, 0));
    ASSERT_EQ(tile.size(), QSize(256, 256));
    // Tile 0/0 starts at the world's origin, so a world position is a pixel of the tile without
    // subtracting an offset.
    const auto at = [&](double lon, double lat) {
        return tile.pixelColor(int(MyMapTileServer::lonX2position(lon, 0)), int(MyMapTileServer::latY2position(lat, 0)));
    };
    // Inside the island's north-west corner, clear of the lake. The whole island is only about 14
    // pixels wide here (20 degrees at 256 pixels for 360), so the point lies close to the shore.
    const QColor landColour = at(12, 26);
    const QColor sea = at(-100, -30);
    EXPECT_NE(landColour, sea);
    // Only the balance of red and blue is compared, not exact colours, since shading near a shore
    // may change them. The lake is under three pixels wide at this zoom.
    EXPECT_GT(landColour.red(), landColour.blue());
    EXPECT_GT(sea.blue(), sea.red());
    // The lake is water (at this zoom all of it near the shore).
    EXPECT_GT(at(20, 20).blue(), at(20, 20).red());
}

// The verses are given with book 44 before book 1, and the result keeps that order.
TEST(MapBuilder, FindsThePlacesOfEachVerseAndTheirStrongNumbers)
{
    BibleText bible;
    bible.verses = {
        verse(44, 27, 3, {word(QStringLiteral("we touched at")), word(QStringLiteral("Sidon."), {QStringLiteral("G4605")})}),
        verse(44, 27, 8, {word(QStringLiteral("a place which is called")), word(QStringLiteral("The fair")),
                          word(QStringLiteral("havens;")), word(QStringLiteral("Sidon"), {QStringLiteral("G4605")})}),
        verse(44, 27, 9, {word(QStringLiteral("fair weather"))}),
        verse(1, 12, 8, {word(QStringLiteral("Bethel"), {QStringLiteral("H1008")}),
                         word(QStringLiteral("and Hai"), {QStringLiteral("H5857")})}),
    };
    QList<BiblePlace> places;
    places.append({QStringLiteral("Sidon"), 33.56, 35.37, BiblePlace::Kind::City, {QStringLiteral("Sidon"), QStringLiteral("Zidon")}});
    // The spelling is in small letters while the text has "The fair" and "havens;" in two
    // elements, so a match must ignore case, punctuation and the borders of elements.
    places.append({QStringLiteral("Fair Havens"), 34.93, 24.8, BiblePlace::Kind::City, {QStringLiteral("fair havens")}});
    places.append({QStringLiteral("Bethel"), 31.93, 35.22, BiblePlace::Kind::City, {QStringLiteral("Bethel")}});
    // Runs parallel to the places: entry 0 belongs to Sidon and entry 2 to Bethel.
    QList<QStringList> strongs;
    const auto found = MapBuilder::findPlaceVerses(bible, places, &strongs);
    QStringList text;
    for (const auto& f : found)
        text << QStringLiteral("%1.%2.%3 %4").arg(f.book).arg(f.chapter).arg(f.verse).arg(places[f.place].name);
    // A name in two words across word elements; "fair" alone names nothing; one row per verse and place.
    EXPECT_EQ(text, (QStringList{"44.27.3 Sidon", "44.27.8 Fair Havens", "44.27.8 Sidon", "1.12.8 Bethel"}));
    // Sidon is tagged G4605 in two verses but the number is listed once. H5857 in the last verse
    // stands on "and Hai", which is no listed place, so Bethel does not get it.
    EXPECT_EQ(strongs[0], QStringList{"G4605"});
    EXPECT_EQ(strongs[2], QStringList{"H1008"});
}

// The Old Testament writes most names with hyphens; a name keeps the Hebrew number of its
// many Old Testament verses and the Greek one of its few New Testament verses.
TEST(MapBuilder, HyphenatedNamesAreFoundWithTheirHebrewAndGreekNumbers)
{
    // "Beth-lehem" is not among the spellings below, only "Bethlehem" and "Beth-lehem-judah", so
    // the first and third verses are found only if hyphens do not count in the comparison.
    BibleText bible;
    bible.verses = {
        verse(1, 35, 19,
              {word(QStringLiteral("which is")), word(QStringLiteral("Beth-lehem."), {QStringLiteral("H1035")})}),
        verse(8, 1, 1,
              {word(QStringLiteral("a certain man of")),
               word(QStringLiteral("Beth-lehem-judah"), {QStringLiteral("H1035"), QStringLiteral("H3063")})}),
        verse(33, 5, 2,
              {word(QStringLiteral("But thou,")), word(QStringLiteral("Beth-lehem"), {QStringLiteral("H1035")}),
               word(QStringLiteral("Ephratah"), {QStringLiteral("H672")})}),
        verse(40, 2, 1, {word(QStringLiteral("born in")), word(QStringLiteral("Bethlehem"), {QStringLiteral("G965")})}),
    };
    QList<BiblePlace> places;
    places.append({QStringLiteral("Bethlehem"),
                   31.705,
                   35.2,
                   BiblePlace::Kind::City,
                   {QStringLiteral("Bethlehem"), QStringLiteral("Beth-lehem-judah")}});
    QList<QStringList> strongs;
    QStringList text;
    for (const auto& f : MapBuilder::findPlaceVerses(bible, places, &strongs))
        text << QStringLiteral("%1.%2.%3").arg(f.book).arg(f.chapter).arg(f.verse);
    EXPECT_EQ(text, (QStringList{"1.35.19", "8.1.1", "33.5.2", "40.2.1"}));
    // H1035 occurs in three verses and G965 in one, and both are kept. H3063 and H672, which stand
    // beside the name once each, are not taken for its numbers. The Greek number comes first
    // although its verse is last.
    EXPECT_EQ(strongs[0], (QStringList{"G965", "H1035"}));
}

TEST(MapBuilder, FoldsLigaturesAndGivesASharedSpellingToTheChapterThatClaimsIt)
{
    BibleText bible;
    bible.verses = {
        verse(44, 10, 1, {word(QStringLiteral("a certain man in C\u00e6sarea"))}),
        verse(44, 11, 19, {word(QStringLiteral("travelled as far as Phenice, and Cyprus"))}),
        verse(44, 27, 12, {word(QStringLiteral("they might attain to Phenice, and there to winter"))}),
    };
    QList<BiblePlace> places;
    places.append({QStringLiteral("Caesarea"), 32.5, 34.89, BiblePlace::Kind::City, {QStringLiteral("Caesarea")}});
    // The last field claims book 44, chapter 27. "Phenice" in 27:12 therefore goes to this town,
    // while in 11:19 it goes to Phenicia, which lists the same spelling without a claim.
    places.append(
        {QStringLiteral("Phenice"), 35.2, 24.08, BiblePlace::Kind::City, {QStringLiteral("Phenice")}, {{44, 27}}});
    places.append({QStringLiteral("Phenicia"),
                   33.8,
                   35.5,
                   BiblePlace::Kind::Region,
                   {QStringLiteral("Phenicia"), QStringLiteral("Phenice")}});
    QStringList text;
    // The Strong's numbers are not wanted here; the list for them may be null.
    for (const auto& f : MapBuilder::findPlaceVerses(bible, places, nullptr))
        text << QStringLiteral("%1.%2.%3 %4").arg(f.book).arg(f.chapter).arg(f.verse).arg(places[f.place].name);
    EXPECT_EQ(text, (QStringList{"44.10.1 Caesarea", "44.11.19 Phenicia", "44.27.12 Phenice"}));
}

// Goes through a real file: the module is written, opened again by the program's own reader, and
// checked table by table. The rows of the element tables follow the order of the places.
TEST(MapBuilder, PlacesModuleReadsBackWithItsIndex)
{
    BibleText bible;
    bible.verses = {verse(44, 27, 7, {word(QStringLiteral("over against Cnidus, under Crete"))}),
                    verse(44, 28, 1, {word(QStringLiteral("the island was called Melita."))})};
    QList<BiblePlace> places;
    places.append({QStringLiteral("Crete"), 35.2, 24.9, BiblePlace::Kind::Region, {QStringLiteral("Crete")}});
    places.append({QStringLiteral("Cnidus"), 36.69, 27.37, BiblePlace::Kind::City, {QStringLiteral("Cnidus")}});
    places.append({QStringLiteral("Rome"), 41.89, 12.49, BiblePlace::Kind::Capital, {QStringLiteral("Rome")}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BibleMaps.map"));
    MapBuilder::placesModule(bible, places).write(path);
    MyMapDb db(path);
    EXPECT_EQ(db.getMapModuleCode(), QStringLiteral("BibleMaps"));
    // Named as the download list names it, so that the delete question reads the same.
    MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
    // The language is shared state, so it is put in place before either of the two titles compared
    // below is asked for.
    MyLanguageUtil::clearCurLanguageCode();
    EXPECT_EQ(db.getModuleName(), MyModule(QStringLiteral("BibleMaps")).title);
    MyDataStore& elems = *db.getSvgElemDS();
    // Rome is named in neither verse but still gets its row.
    ASSERT_EQ(elems.getRowCount(), 3);
    // A capital carries the mark its label is drawn by.
    EXPECT_EQ(elems.getStringValueAt(2, db.getSVGELEM_NAME()), QStringLiteral("Rome>"));
    EXPECT_DOUBLE_EQ(*elems.getDoubleValueAt2(0, db.getSVGELEM_LATY()), 35.2);
    const int row = db.getPlaceVerseIndex(0, 44, 27, -1);
    ASSERT_GE(row, 0);
    MyDataStore& index = *db.getPlaceVerseIndexDS();
    // Verse 27:7 names both Crete and Cnidus, one row for each. Melita in chapter 28 is not among
    // the places, so the lookup for that chapter finds nothing and gives -1.
    EXPECT_EQ(index.getRowCount(), 2);
    EXPECT_EQ(db.getPlaceVerseIndex(0, 44, 28, -1), -1);
    // Regions have no dot, towns do.
    EXPECT_EQ(db.getSvgElemOtherDS()->getIntegerValueAt(0, db.getSVGELEMOTHER_WIDTH_ZOOM()), -1);
    EXPECT_EQ(db.getSvgElemOtherDS()->getIntegerValueAt(1, db.getSVGELEMOTHER_WIDTH_ZOOM()), 0);
    db.close();
}

// The world is tiled for zooms 0 and 1 and only the region for zoom 2, so the file holds some
// tiles of that zoom and lacks others.
TEST(MapBuilder, ReliefModuleHoldsTilesAndCoastlinesInLookupOrder)
{
    const QList<GeoPolygon> land = TopoJson::parsePolygons(islandTopology(), QStringLiteral("land"));
    MapBuilder::ReliefOptions options;
    options.worldZoomTo = 1;
    options.regionZoomTo = 2;
    options.coreZoomTo = 2;
    // Longitude is x and latitude is y. At zoom 2 a tile is 90 degrees wide, so 5 to 35 degrees
    // east falls into column 2 alone, and its latitudes into row 1.
    options.region = QRectF(QPointF(5, 5), QPointF(35, 35));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relief.map"));
    MapBuilder::reliefModule(land, land, {}, options).write(path);
    MyMapDb db(path);
    EXPECT_EQ(db.getMapModuleCode(), QStringLiteral("NaturalEarth"));
    EXPECT_EQ(db.getDbParameter(QStringLiteral("RELIEF_MAX_ZOOM")), QStringLiteral("11"));
    // The database lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // usual one would delete an object that was never allocated by new.
    auto source = MyMapTileServer::fromShort(QStringLiteral("db://NaturalEarth/"), 11, QString(),
                                             std::shared_ptr<MyMapDb>(&db, [](MyMapDb*) {}));
    // Every world tile of zooms 0 and 1, and the region's tile at zoom 2.
    for (const auto& [z, x, y] : {std::tuple{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {2, 2, 1}})
        EXPECT_EQ(source->getTileImage(x, y, z).size(), QSize(256, 256)) << z << " " << x << " " << y;
    // The arguments are column, row, zoom, unlike the tuples above, which begin with the zoom.
    // Column 0, row 3 at zoom 2 lies outside the region, so there is no tile to give.
    EXPECT_TRUE(source->getTileImage(0, 3, 2).isNull());
    // The land layer (off), the coastline layer with the island's two rings, and the
    // lake and river layers, empty without water.
    EXPECT_EQ(db.getSvgDS()->getRowCount(), 4);
    EXPECT_GE(db.getSVGElem(1), 0);
    db.close();
}

// A tile that holds only part of a ring is drawn from the ring cut to it: away
// from the shore every pixel is plain land or plain sea, at every zoom, so no
// cut shows as a coast and no fill leaks past one.
TEST(MapBuilder, TilesCutFromLargerLandShowOnlyItsShores)
{
    const QList<GeoPolygon> land = TopoJson::parsePolygons(islandTopology(), QStringLiteral("land"));
    const QColor landColour(0xEE, 0xE5, 0xCC);
    const QColor seaColour(0xA7, 0xC8, 0xE2);
    // Counts the land pixels checked, so that the test cannot pass by having looked at sea alone
    // or having skipped everything.
    int landSeen = 0;
    for (const int z : {3, 5, 6}) {
        // A world position divided by 256 is a tile number. The range of 8 to 32 degrees reaches
        // past the island on each side, so tiles with sea around the shore are included.
        const qint64 x0 = MyMapTileServer::lonX2position(8, z) / 256, x1 = MyMapTileServer::lonX2position(32, z) / 256;
        // Rows count from the north, so the higher latitude gives the first row.
        const qint64 y0 = MyMapTileServer::latY2position(32, z) / 256, y1 = MyMapTileServer::latY2position(8, z) / 256;
        for (qint64 tx = x0; tx <= x1; ++tx)
            for (qint64 ty = y0; ty <= y1; ++ty) {
                const QImage tile = QImage::fromData(MapBuilder::tilePng(land, z, int(tx), int(ty)));
                ASSERT_EQ(tile.size(), QSize(256, 256));
                // Steps of 15 hit both 0 and 255 (17 times 15), so the outermost pixels of a tile,
                // where a cut would show, are among those checked.
                for (int py = 0; py < 256; py += 15)
                    for (int px = 0; px < 256; px += 15) {
                        const double lon = MyMapTileServer::position2lonX(double(tx * 256 + px), z);
                        const double lat = MyMapTileServer::position2latY(double(ty * 256 + py), z);
                        // Pixels of a shore within 8 pixels, of either ring, are left out.
                        const auto near = [&](double a, double b, double edge, bool latitude) {
                            const double at = latitude ? MyMapTileServer::latY2position(edge, z)
                                                       : MyMapTileServer::lonX2position(edge, z);
                            const double here = latitude ? MyMapTileServer::latY2position(b, z)
                                                         : MyMapTileServer::lonX2position(a, z);
                            return std::abs(at - here) < 8;
                        };
                        bool shore = false;
                        // Each edge counts as a line across the whole map, so some pixels far from
                        // a shore are skipped too. At zoom 3 the lake is about 23 pixels wide,
                        // which still leaves a strip in its middle.
                        for (const double e : {10.0, 30.0, 18.0, 22.0})
                            shore = shore || near(lon, lat, e, false) || near(lon, lat, e, true);
                        if (shore)
                            continue;
                        const bool inIsland = lon > 10 && lon < 30 && lat > 10 && lat < 30;
                        const bool inLake = lon > 18 && lon < 22 && lat > 18 && lat < 22;
                        const QColor expected = inIsland && !inLake ? landColour : seaColour;
                        landSeen += expected == landColour;
                        // Stops at the first wrong pixel, as one bad tile could otherwise report
                        // hundreds.
                        ASSERT_EQ(tile.pixelColor(px, py), expected)
                            << "zoom " << z << " tile " << tx << "/" << ty << " pixel " << px << "," << py;
                    }
            }
    }
    EXPECT_GT(landSeen, 100);
}

// The three zoom limits differ and the core lies inside the region, so world, region and core each
// add tiles of their own.
TEST(MapBuilder, ReliefModuleIsTheSameOnAnyNumberOfThreads)
{
    const QList<GeoPolygon> land = TopoJson::parsePolygons(islandTopology(), QStringLiteral("land"));
    MapBuilder::ReliefOptions options;
    options.worldZoomTo = 2;
    options.regionZoomTo = 4;
    options.coreZoomTo = 5;
    options.region = QRectF(QPointF(5, 5), QPointF(35, 35));
    options.core = QRectF(QPointF(15, 15), QPointF(25, 25));
    QTemporaryDir dir;
    QByteArray alone;
    // One thread has to come first: its file is what the other is compared with, byte for byte.
    for (const int threads : {1, 4}) {
        options.threads = threads;
        const QString path = dir.filePath(QStringLiteral("relief%1.map").arg(threads));
        MapBuilder::reliefModule(land, land, {}, options).write(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        if (threads == 1)
            alone = file.readAll();
        else
            EXPECT_TRUE(file.readAll() == alone);
    }
    // Two files without content would be equal as well, so the size shows that something was
    // compared.
    EXPECT_GT(alone.size(), 1000);
}

// Land across the date line made continuous lies past the world's edge: the
// land layer draws it on both sides, where the relief shows it.
TEST(MapBuilder, LandAcrossTheDateLineShowsOnBothSidesOfTheWorld)
{
    // The second point is 340 degrees west of the first, at -170. Taken the short way across the
    // date line the land is 20 degrees wide, from 170 to 190, instead of nearly circling the
    // world.
    const QByteArray topology = R"({"type":"Topology","transform":{"scale":[1,1],"translate":[0,0]},
      "objects":{"land":{"type":"GeometryCollection","geometries":[{"type":"Polygon","arcs":[[0]]}]}},
      "arcs":[[[170,10],[-340,0],[0,20],[340,0],[0,-20]]]})";
    const QList<GeoPolygon> land = TopoJson::parsePolygons(topology, QStringLiteral("land"));
    MapBuilder::ReliefOptions options;
    options.worldZoomTo = 0;
    options.regionZoomTo = 0;
    options.coreZoomTo = 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relief.map"));
    MapBuilder::reliefModule(land, land, {}, options).write(path);
    auto db = std::make_shared<MyMapDb>(path);
    // Row 0 is the land layer; the view box width and the paths below are taken from the same row.
    auto layer = std::make_shared<SVGDoc>(QStringLiteral("Land"), db, 0);
    layer->viewBoxW = db->getSvgDS()->getDoubleValueAt2(0, db->getSvgDS()->getColumnNumber(QStringLiteral("VIEWBOXW")))
                          .value_or(0);
    MyStackMapSubPanel::initTreeSVGDocFromMapDb(db, layer, 0, QStringLiteral("en"));
    ASSERT_FALSE(layer->svgPathElementV.empty());
    // The layer is off by default, so its elements are switched on by hand before painting.
    for (const auto& el : layer->svgPathElementV)
        el->isVisible = true;
    const int zoom = 1;
    // At zoom 1 the world is 512 pixels across, so the image holds all of it, painted from the
    // origin, with white wherever nothing is drawn.
    QImage image(int(MyMapTileServer::worldSize(zoom)), int(MyMapTileServer::worldSize(zoom)), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    std::vector<MyMapRectangle> labels, occupied;
    layer->paintInternal(&p, Point2DFloat{0, 0}, zoom, labels, occupied, true, false);
    p.end();
    const int y = int(MyMapTileServer::latY2position(20, zoom));
    // Longitude 175 lies in the land as stored. -175 is 185 there, past the world's edge, and is
    // covered only if the layer is drawn a second time one world width away.
    for (const double lon : {175.0, -175.0}) {
        const int x = int(MyMapTileServer::lonX2position(lon, zoom));
        EXPECT_NE(image.pixelColor(x, y), QColor(Qt::white)) << "no land at longitude " << lon;
    }
    // Catches a ring filled the long way round, which would cover longitude 0.
    EXPECT_EQ(image.pixelColor(int(MyMapTileServer::lonX2position(0, zoom)), y), QColor(Qt::white));
    db->close();
}
