// Painting of a layer's paths and places, checked at known pixels of a QImage.

#include "map/MapModuleFixture.h"

#include "db/MyMapDb.h"
#include "map/MyMapTileServer.h"
#include "map/MyStackMapSubPanel.h"
#include "svg/SVGCircleElement.h"
#include "svg/SVGDoc.h"
#include "svg/SVGPathElement.h"
#include "support/ModuleTestScope.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QColor kBackground(255, 255, 255);

MapPathStyle zoomedLine(double width, int widthZoom, double maxWidth)
{
    MapPathStyle s = lineStyle(0xFF000000, width);
    s.widthZoom = widthZoom;
    s.maxWidth = maxWidth;
    return s;
}

MapPathStyle outlined(double width, double outlineWidth)
{
    MapPathStyle s = lineStyle(0xFF000000, width);
    s.outline = 0xFF000000;
    s.outlineWidth = outlineWidth;
    return s;
}

class LayerPaint : public ::testing::Test {
protected:
    /// The first layer of a module written from the builder.
    std::shared_ptr<SVGDoc> layer(const MapModuleBuilder& builder, int id = 0)
    {
        const QString path = scope.path(QStringLiteral("m%1.map").arg(++m_count));
        builder.write(path);
        db = std::make_shared<MyMapDb>(path);
        auto doc = std::make_shared<SVGDoc>(QStringLiteral("layer"), db, id);
        MyDataStore* svg = db->getSvgDS();
        doc->viewBoxW = svg->getDoubleValueAt2(id, svg->getColumnNumber(QStringLiteral("VIEWBOXW"))).value_or(0);
        MyStackMapSubPanel::initTreeSVGDocFromMapDb(db, doc, id, QStringLiteral("en"));
        return doc;
    }
    /// `clipped` clips the canvas to the image as the map view does to itself.
    QImage paint(SVGDoc& doc, int zoom, Point2DFloat position = {}, const QColor& background = kBackground,
                 bool clipped = false)
    {
        QImage image(256, 256, QImage::Format_ARGB32);
        image.fill(background);
        QPainter p(&image);
        if (clipped)
            p.setClipRect(image.rect());
        labels.clear();
        occupied.clear();
        doc.paintInternal(&p, position, zoom, labels, occupied, true, false);
        occupied.clear();
        doc.paintInternal(&p, position, zoom, labels, occupied, false, true);
        p.end();
        return image;
    }
    /// How many pixels thick the colour is along a column: the coverage of each pixel added up.
    static double thickness(const QImage& image, int x, const QColor& colour)
    {
        double sum = 0;
        const double full = std::abs(colour.redF() - kBackground.redF()) + std::abs(colour.greenF() - kBackground.greenF())
                          + std::abs(colour.blueF() - kBackground.blueF());
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            sum += (std::abs(c.redF() - kBackground.redF()) + std::abs(c.greenF() - kBackground.greenF())
                    + std::abs(c.blueF() - kBackground.blueF()))
                 / full;
        }
        return sum;
    }

    ModuleTestScope scope;
    std::shared_ptr<MyMapDb> db;
    std::vector<MyMapRectangle> labels;
    std::vector<MyMapRectangle> occupied;

private:
    int m_count = 0;
};

} // namespace

TEST_F(LayerPaint, FillsAreaAndUsesRedForAPathWithoutColours)
{
    MapModuleBuilder b(QStringLiteral("Test"));
    const int l = b.addLayer(QStringLiteral("Areas"));
    b.addPath(l, QStringLiteral("M 10 10 L 100 10 L 100 100 L 10 100 Z"), fillStyle(0xFF0000FF, 0));
    b.addPath(l, QStringLiteral("M 150 200 L 250 200"), lineStyle(std::nullopt, 3));
    auto doc = layer(b);
    const QImage image = paint(*doc, 0);
    EXPECT_EQ(image.pixelColor(50, 50), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(120, 50), kBackground);
    EXPECT_EQ(image.pixelColor(200, 200), QColor(0xF4, 0x43, 0x36));
    // The default stays in the style record.
    EXPECT_EQ(doc->svgPathElementV[1]->data->lineColor, 0xFFF44336u);
}

TEST_F(LayerPaint, LineWidthsFollowTheZoomAndTheirLimits)
{
    struct Case {
        double width;
        int widthZoom;
        double maxWidth;
        int zoom;
        double drawn;
    };
    const Case cases[] = {
        {2, 10, 0, 12, 8}, {2, 10, 0, 9, 1}, {2, 10, 5, 12, 5}, {25, 0, 0, 12, 1}, {0, 0, 0, 12, 1}, {3, 0, 0, 12, 3},
    };
    for (const Case& c : cases) {
        MapModuleBuilder b(QStringLiteral("Test"));
        // One path unit per pixel at the case's zoom.
        const int l = b.addLayer(QStringLiteral("Lines"), true, false, 5, 256.0 * std::pow(2.0, c.zoom));
        b.addPath(l, QStringLiteral("M 10 100 L 240 100"),
                  zoomedLine(c.width, c.widthZoom, c.maxWidth));
        auto doc = layer(b);
        EXPECT_NEAR(thickness(paint(*doc, c.zoom), 120, Qt::black), c.drawn, 0.35)
            << c.width << " " << c.widthZoom << " " << c.maxWidth << " " << c.zoom;
    }
}

TEST_F(LayerPaint, OutlineOnlyWhenClearlyWiderThanTheLine)
{
    for (const auto& [outline, drawn] : {std::pair{6.0, 6.0}, std::pair{3.5, 3.0}}) {
        MapModuleBuilder b(QStringLiteral("Test"));
        const int l = b.addLayer(QStringLiteral("Lines"));
        b.addPath(l, QStringLiteral("M 10 100 L 240 100"),
                  outlined(3, outline));
        auto doc = layer(b);
        EXPECT_NEAR(thickness(paint(*doc, 0), 120, Qt::black), drawn, 0.35) << outline;
    }
}

TEST_F(LayerPaint, HiddenLayerDrawsNothingAndKeepsItsTransform)
{
    MapModuleBuilder b(QStringLiteral("Test"));
    const int l = b.addLayer(QStringLiteral("Areas"), true, false, 5, 0);
    b.addPath(l, QStringLiteral("M 10 10 L 100 10 L 100 100 Z"), fillStyle(0xFF0000FF));
    auto doc = layer(b);
    paint(*doc, 3, {5, 7});
    // A view box of width 0 uses the scale 1.
    EXPECT_EQ(doc->scaleX, 1);
    EXPECT_EQ(doc->translateX, -5);
    doc->isVisible = false;
    const QImage image = paint(*doc, 4, {50, 70});
    EXPECT_EQ(image.pixelColor(60, 30), kBackground);
    EXPECT_EQ(doc->translateX, -5);
}

TEST_F(LayerPaint, PlaceDotAndLabelAndTheCollisionRule)
{
    MapModuleBuilder b(QStringLiteral("BibleMaps"));
    const int l = b.addLayer(QStringLiteral("Places"));
    b.addPlace(l, QStringLiteral("Centre"), 0, 0);
    b.addPlace(l, QStringLiteral("Twin"), 0, 0);
    b.addPlace(l, QString(), 40, 40);
    b.addPlace(l, QStringLiteral("AfterUnnamed"), 40, 40);
    auto doc = layer(b);
    const QImage image = paint(*doc, 0, {}, QColor(0, 128, 0));
    // Latitude 0 and longitude 0 lie at (128, 128): a black rim and a yellow centre.
    EXPECT_LT(image.pixelColor(127, 130).lightness(), 50);
    EXPECT_EQ(image.pixelColor(130, 130), QColor(0xFF, 0xEB, 0x3B));
    // The white label with its black halo stands above the dot.
    bool white = false;
    for (int x = 100; x < 160; ++x)
        for (int y = 100; y < 125; ++y)
            white = white || image.pixelColor(x, y) == QColor(255, 255, 255, 255);
    EXPECT_TRUE(white);
    // The twin collides and is skipped; an unnamed place occupies nothing, so the one after it is drawn.
    int centre = 0, twin = 0, after = 0;
    for (const MyMapRectangle& box : labels) {
        const auto owner = box.owner.lock();
        centre += owner == doc->svgCircleElementV[0];
        twin += owner == doc->svgCircleElementV[1];
        after += owner == doc->svgCircleElementV[3];
    }
    EXPECT_EQ(centre, 2);  // label and dot
    EXPECT_EQ(twin, 0);
    EXPECT_EQ(after, 2);
}

TEST_F(LayerPaint, CapitalLabelIsUpperCaseWithoutDot)
{
    MapModuleBuilder b(QStringLiteral("Other"));
    const int l = b.addLayer(QStringLiteral("Places"));
    b.addPlace(l, QStringLiteral("rome>"), 0, 0, placeStyle(0, 12));
    b.addPlace(l, QStringLiteral("town"), 60, -90);
    auto doc = layer(b);
    const QImage image = paint(*doc, 0, {}, QColor(0, 128, 0));
    EXPECT_EQ(image.pixelColor(130, 131), QColor(0, 128, 0));
    EXPECT_EQ(doc->svgCircleElementV[0]->labelImage.text, QStringLiteral("ROME"));
    // Without the BibleMaps code a dot is grey.
    EXPECT_EQ(doc->svgCircleElementV[1]->data->fillColor, 0xFF9E9E9Eu);
}

// The underline is one white pixel row in the label's halo: drawn on a row's edge it
// smeared into a grey bar, and it lay bare on the map.
TEST_F(LayerPaint, CapitalUnderlineIsWhiteInTheHalo)
{
    MapModuleBuilder b(QStringLiteral("BibleMaps"));
    const int l = b.addLayer(QStringLiteral("Places"));
    b.addPlace(l, QStringLiteral("Rome>"), 0, 0);
    auto doc = layer(b);
    const QColor land(0xEE, 0xE5, 0xCC);
    const QImage image = paint(*doc, 0, {}, land);
    std::optional<MyMapRectangle> label;
    for (const MyMapRectangle& box : labels)
        if (!box.isDot)
            label = box;
    ASSERT_TRUE(label);
    const int line = int(label->bottom) - 2;
    for (int x = int(label->left) + 1; x < int(label->right) - 1; ++x) {
        EXPECT_GE(image.pixelColor(x, line).lightness(), 250) << "underline at x " << x;
        EXPECT_LT(image.pixelColor(x, line + 1).lightness(), 60) << "no halo under the underline at x " << x;
    }
}

// Crowded out above its dot, a chapter's place takes another side of it, but never one that
// stands nearer to another place's dot: there the name reads as that place's.
TEST_F(LayerPaint, AMovedNameStaysNearestToItsOwnDot)
{
    QFont font(SVGDoc(QString(), nullptr, 0).labelTypeface);
    font.setPixelSize(20);
    const int h = QFontMetrics(font).height();
    const auto at = [](double x, double y) {
        return std::pair{MyMapTileServer::position2latY(y, 0), MyMapTileServer::position2lonX(x, 0)};
    };
    MapModuleBuilder b(QStringLiteral("BibleMaps"));
    const int l = b.addLayer(QStringLiteral("Places"));
    // Blocker's name takes the room above Pinned's dot; Under's dot lies just below the room under it.
    const auto blocker = at(128, 112);
    const auto pinned = at(128, 128);
    const auto under = at(128, 128 + 8 + h + 5);
    b.addPlace(l, QStringLiteral("Blocker"), blocker.first, blocker.second);
    b.addPlace(l, QStringLiteral("Pinned"), pinned.first, pinned.second);
    b.addPlace(l, QStringLiteral("Under"), under.first, under.second);
    auto doc = layer(b);
    doc->svgCircleElementV[1]->pinned = true;
    paint(*doc, 0);
    const auto middleOf = [&](const std::shared_ptr<SVGCircleElement>& p) {
        for (const MyMapRectangle& box : labels)
            if (box.isDot && box.owner.lock() == p)
                return std::optional<QPointF>(QPointF((box.left + box.right) / 2, (box.top + box.bottom) / 2));
        return std::optional<QPointF>();
    };
    const auto distance = [](const MyMapRectangle& box, QPointF p) {
        return std::hypot(std::max({box.left - p.x(), 0.0, p.x() - box.right}),
                          std::max({box.top - p.y(), 0.0, p.y() - box.bottom}));
    };
    std::optional<MyMapRectangle> name;
    for (const MyMapRectangle& box : labels)
        if (!box.isDot && box.owner.lock() == doc->svgCircleElementV[1])
            name = box;
    ASSERT_TRUE(name) << "the pinned place lost its name";
    const auto own = middleOf(doc->svgCircleElementV[1]);
    ASSERT_TRUE(own);
    for (int other : {0, 2}) {
        const auto dot = middleOf(doc->svgCircleElementV[size_t(other)]);
        ASSERT_TRUE(dot) << other;
        EXPECT_LT(distance(*name, *own), distance(*name, *dot)) << "the name stands by place " << other;
    }
}

// A chapter's place whose free spots all lie nearer another layer's dot still gets its name: the
// place under the name gives way, dot and all, and the others stay.
TEST_F(LayerPaint, AChaptersNameTakesTheRoomOfALaterPlacesDot)
{
    QFont font(SVGDoc(QString(), nullptr, 0).labelTypeface);
    font.setPixelSize(20);
    const QFontMetrics metrics(font);
    const int h = metrics.height();
    const int w = metrics.horizontalAdvance(QStringLiteral("Chapter"));
    const auto at = [](double x, double y) {
        return std::pair{MyMapTileServer::position2latY(y, 0), MyMapTileServer::position2lonX(x, 0)};
    };
    MapModuleBuilder b(QStringLiteral("BibleMaps"));
    const int l = b.addLayer(QStringLiteral("Places"));
    // The chapter's first place, just above, takes the room above the second one's dot with its name.
    const auto first = at(128, 116);
    b.addPlace(l, QStringLiteral("First"), first.first, first.second);
    const auto own = at(128, 128);
    b.addPlace(l, QStringLiteral("Chapter"), own.first, own.second);
    // On the other layer, a dot in the middle of each other spot: below, right and left.
    const QPointF spots[] = {{128, 128 + 8 + h / 2.0}, {128 + 8 + w / 2.0, 130}, {128 - 4 - w / 2.0, 130}};
    for (int i = 0; i < 3; ++i) {
        const auto p = at(spots[i].x(), spots[i].y());
        b.addPlace(l, QStringLiteral("p%1").arg(i), p.first, p.second);
    }
    // The chapter's layer holds the pinned copies, the other the rest; painted as the map view does.
    auto chapter = layer(b);
    chapter->svgCircleElementV.resize(2);
    for (const auto& place : chapter->svgCircleElementV)
        place->pinned = true;
    auto others = layer(b);
    others->svgCircleElementV.erase(others->svgCircleElementV.begin(), others->svgCircleElementV.begin() + 2);
    const std::vector<std::shared_ptr<SVGDoc>> docs{chapter, others};
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(kBackground);
    QPainter p(&image);
    p.setClipRect(image.rect());
    labels.clear();
    occupied.clear();
    for (const auto& doc : docs)
        doc->paintInternal(&p, {}, 0, labels, occupied, true, false);
    const auto dots = std::make_shared<const std::vector<QPoint>>(SVGDoc::dotsOf(docs, {}, 0));
    for (const auto& doc : docs)
        doc->reserveDots({}, 0, occupied, dots);
    for (const auto& doc : docs)
        doc->paintInternal(&p, {}, 0, labels, occupied, false, true);
    p.end();

    std::optional<MyMapRectangle> name;
    QStringList drawn;
    QStringList named;
    for (const MyMapRectangle& box : labels) {
        const auto owner = box.owner.lock();
        if (!owner)
            continue;
        (box.isDot ? drawn : named) << owner->name;
        if (!box.isDot && owner == chapter->svgCircleElementV[1])
            name = box;
    }
    EXPECT_TRUE(named.contains(QStringLiteral("First")));
    ASSERT_TRUE(name) << "the chapter's place lost its name";
    // A place whose dot lies nearer the name than the chapter's own dot is not drawn (the name
    // would read as its); the others are.
    const auto distance = [](const MyMapRectangle& box, QPointF dot) {
        return std::hypot(std::max({box.left - dot.x(), 0.0, dot.x() - box.right}),
                          std::max({box.top - dot.y(), 0.0, dot.y() - box.bottom}));
    };
    const double mine = distance(*name, QPointF(128, 128));
    int kept = 0;
    for (int i = 0; i < 3; ++i) {
        const bool nearer = distance(*name, spots[i]) <= mine;
        kept += !nearer;
        EXPECT_EQ(drawn.contains(QStringLiteral("p%1").arg(i)), !nearer) << i;
    }
    EXPECT_GE(kept, 1);
}

TEST_F(LayerPaint, GrowingLabelsAreHeldBetweenLimits)
{
    MapModuleBuilder b(QStringLiteral("Test"));
    const int l = b.addLayer(QStringLiteral("Regions"));
    b.addPlace(l, QStringLiteral("Region"), 0, 0, placeStyle(3, 12));
    auto doc = layer(b);
    paint(*doc, 5);
    EXPECT_EQ(doc->svgCircleElementV[0]->labelImage.size, 48);
    EXPECT_DOUBLE_EQ(doc->svgCircleElementV[0]->labelImage.outlineWidth, 12);
    paint(*doc, 15, {4194304 - 128, 4194304 - 128});
    EXPECT_EQ(doc->svgCircleElementV[0]->labelImage.size, 300);
    // Growing labels record no boxes of their own, only the dot box.
    EXPECT_EQ(labels.size(), 1u);
}

TEST_F(LayerPaint, BoxOfPlacesIgnoresLatitudeZero)
{
    MapModuleBuilder b(QStringLiteral("Test"));
    const int l = b.addLayer(QStringLiteral("Places"));
    b.addPlace(l, QStringLiteral("A"), 31, 35);
    b.addPlace(l, QStringLiteral("B"), 0, 50);
    b.addPlace(l, QStringLiteral("C"), 33, 34);
    auto doc = layer(b);
    EXPECT_EQ(doc->getSvgCircleMinGPS().x, 34);
    EXPECT_EQ(doc->getSvgCircleMinGPS().y, 31);
    EXPECT_EQ(doc->getSvgCircleMaxGPS().x, 35);
    EXPECT_EQ(doc->getSvgCircleMaxGPS().y, 33);
    SVGDoc empty(QStringLiteral("e"), nullptr, 0);
    EXPECT_EQ(empty.getSvgCircleMinGPS().x, 0);
    EXPECT_EQ(empty.getSvgCircleMaxGPS().y, 0);
}

TEST_F(LayerPaint, BrokenElementIsLoggedOnceAndSkipped)
{
    MapModuleBuilder b(QStringLiteral("Test"));
    const int l = b.addLayer(QStringLiteral("Areas"));
    b.addPath(l, QStringLiteral("M 10 10 L 100 10 L 100 100 Z"), fillStyle(0xFF0000FF));
    b.addPath(l, QStringLiteral("M 150 150 L 250 150 L 250 250 Z"), fillStyle(0xFF00FF00));
    ModuleKindWriter::Module m = b.module();
    m.removeColumn(QStringLiteral("SVGELEMOTHER"), QStringLiteral("LINE_WIDTH"));
    const QString path = scope.path(QStringLiteral("broken.map"));
    m.write(path);
    db = std::make_shared<MyMapDb>(path);
    auto doc = std::make_shared<SVGDoc>(QStringLiteral("layer"), db, 0);
    doc->viewBoxW = 256;
    MyStackMapSubPanel::initTreeSVGDocFromMapDb(db, doc, 0, QStringLiteral("en"));
    EXPECT_NO_THROW(paint(*doc, 0));
    EXPECT_TRUE(doc->svgPathElementV[0]->failed);
    EXPECT_TRUE(doc->svgPathElementV[1]->failed);
    QFile log(scope.path(QStringLiteral("errorlog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const int logged = int(log.readAll().count("cannot be drawn"));
    EXPECT_NO_THROW(paint(*doc, 0));
    log.seek(0);
    EXPECT_EQ(int(log.readAll().count("cannot be drawn")), logged);
    EXPECT_EQ(logged, 2);
}

// Many places close together, their labels across the cells the painter files
// boxes by: no two labels drawn overlap, and crowded ones are left out.
TEST_F(LayerPaint, CrowdedLabelsNeverOverlap)
{
    MapModuleBuilder b(QStringLiteral("BibleMaps"));
    const int l = b.addLayer(QStringLiteral("Places"));
    int count = 0;
    // Rows far enough apart that only neighbours in a row can collide, each row shifted.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 7; ++col) {
            const double px = 8 + col * 40.0 + row * 7;
            const double py = 30 + row * 36.0;
            b.addPlace(l, QStringLiteral("Place %1").arg(++count), MyMapTileServer::position2latY(py, 0),
                       MyMapTileServer::position2lonX(px, 0));
        }
    auto doc = layer(b);
    paint(*doc, 0);
    std::vector<MyMapRectangle> drawn;
    for (const MyMapRectangle& box : labels)
        if (!box.isDot)
            drawn.push_back(box);
    ASSERT_GT(drawn.size(), 10u);
    EXPECT_LT(drawn.size(), size_t(count));
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(drawn[i].hits(drawn[j]) || drawn[j].hits(drawn[i]))
                << drawn[i].owner.lock()->name.toStdString() << " and " << drawn[j].owner.lock()->name.toStdString();
}

// Two names side by side, their boxes touching: the later one's halo stays out of the earlier
// one's box, whose letters and halo keep every pixel they have without it.
TEST_F(LayerPaint, AHaloLeavesTheNameBesideItAsItIs)
{
    QFont font(SVGDoc(QString(), nullptr, 0).labelTypeface);
    font.setPixelSize(20);
    const QFontMetrics metrics(font);
    const QString first = QStringLiteral("Jabbok");
    const QString second = QStringLiteral("Jordan");
    const int w1 = metrics.horizontalAdvance(first);
    const int w2 = metrics.horizontalAdvance(second);
    const auto at = [](double x, double y) {
        return std::pair{MyMapTileServer::position2latY(y + 0.5, 0), MyMapTileServer::position2lonX(x + 0.5, 0)};
    };
    // Where a dot puts the left edge of its name.
    const auto leftOf = [](int x, int w) { return int(x - 1 - w / 2.0); };
    const int x1 = 128;
    const int y = 140;
    for (const bool toTheRight : {true, false}) {
        SCOPED_TRACE(toTheRight ? "the second name to the right" : "the second name to the left");
        // The second dot's name starts where the first name ends, or ends where it starts.
        int x2 = toTheRight ? x1 + w1 : x1 - w2;
        while (toTheRight ? leftOf(x2, w2) < leftOf(x1, w1) + w1 : leftOf(x2, w2) + w2 < leftOf(x1, w1))
            ++x2;
        while (toTheRight ? leftOf(x2, w2) > leftOf(x1, w1) + w1 : leftOf(x2, w2) + w2 > leftOf(x1, w1))
            --x2;
        QImage alone;
        QImage both;
        std::optional<MyMapRectangle> box;
        for (const bool withSecond : {false, true}) {
            MapModuleBuilder b(QStringLiteral("BibleMaps"));
            const int l = b.addLayer(QStringLiteral("Places"));
            b.addPlace(l, first, at(x1, y).first, at(x1, y).second);
            if (withSecond)
                b.addPlace(l, second, at(x2, y).first, at(x2, y).second);
            auto doc = layer(b);
            (withSecond ? both : alone) = paint(*doc, 0, {}, QColor(0xEE, 0xE5, 0xCC));
            int named = 0;
            for (const MyMapRectangle& label : labels)
                if (!label.isDot) {
                    ++named;
                    if (label.owner.lock() == doc->svgCircleElementV[0])
                        box = label;
                }
            ASSERT_EQ(named, withSecond ? 2 : 1) << "both names are drawn";
        }
        ASSERT_TRUE(box);
        int changed = 0;
        for (int py = int(box->top); py < int(box->bottom); ++py)
            for (int px = int(box->left); px < int(box->right); ++px)
                changed += alone.pixel(px, py) != both.pixel(px, py);
        EXPECT_EQ(changed, 0) << "pixels of " << first.toStdString() << "'s box covered by the halo of "
                              << second.toStdString();
    }
}

namespace {

/// Where a place lies at zoom 0 with its dot's middle at the pixel (x, y).
std::pair<double, double> atPixel(double x, double y)
{
    return {MyMapTileServer::position2latY(y + 0.5, 0), MyMapTileServer::position2lonX(x + 0.5, 0)};
}

int labelWidth(const QString& text)
{
    QFont font(SVGDoc(QString(), nullptr, 0).labelTypeface);
    font.setPixelSize(20);
    return QFontMetrics(font).horizontalAdvance(text);
}

bool inkInColumn(const QImage& image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) != kBackground)
            return true;
    return false;
}

} // namespace

// A name whose dot lies near a side of the view slides in far enough that its halo, too, stays
// inside: the edge cut the last letter's halo off ("Damascus", "Gilboa").
TEST_F(LayerPaint, ANameAtTheViewsEdgeKeepsItsHaloInside)
{
    struct Case {
        const char* edge;
        int dotX;
        int edgeColumn;
    };
    const Case cases[] = {{"right", 240, 255}, {"left", 8, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.edge);
        MapModuleBuilder b(QStringLiteral("BibleMaps"));
        const int l = b.addLayer(QStringLiteral("Places"));
        const auto at = atPixel(k.dotX, 128);
        b.addPlace(l, QStringLiteral("Damascus"), at.first, at.second);
        auto doc = layer(b);
        const QImage image = paint(*doc, 0, {}, kBackground, true);
        int named = 0;
        for (const MyMapRectangle& box : labels)
            if (!box.isDot) {
                ++named;
                EXPECT_GE(box.left, 0);
                EXPECT_LE(box.right, image.width());
            }
        EXPECT_EQ(named, 1) << "the name is drawn";
        EXPECT_FALSE(inkInColumn(image, k.edgeColumn)) << "the edge cuts the name";
    }
}

// A name that fits inside the view at none of its spots is left out, not drawn cut by the edge.
TEST_F(LayerPaint, ANameThatFitsNowhereInsideTheViewIsLeftOut)
{
    const QString edgeName = QStringLiteral("Damascus");
    const QString neighbour = QStringLiteral("Ai");
    const int edgeX = 245;
    // Where a dot puts the left edge of its name.
    const auto leftOf = [](int x, int w) { return int(x - 1 - w / 2.0); };
    // The neighbour's name ends just short of where the edge name's usual spot begins, so it
    // blocks only the spot slid in from the edge.
    const int usualLeft = leftOf(edgeX, labelWidth(edgeName));
    int neighbourX = usualLeft;
    while (leftOf(neighbourX, labelWidth(neighbour)) + labelWidth(neighbour) > usualLeft - 4)
        --neighbourX;
    MapModuleBuilder b(QStringLiteral("BibleMaps"));
    const int l = b.addLayer(QStringLiteral("Places"));
    b.addPlace(l, neighbour, atPixel(neighbourX, 128).first, atPixel(neighbourX, 128).second);
    b.addPlace(l, edgeName, atPixel(edgeX, 128).first, atPixel(edgeX, 128).second);
    auto doc = layer(b);
    const QImage image = paint(*doc, 0, {}, kBackground, true);
    int dots = 0;
    for (const MyMapRectangle& box : labels)
        if (box.owner.lock() == doc->svgCircleElementV[1]) {
            EXPECT_TRUE(box.isDot) << "a name drawn from " << box.left << " to " << box.right;
            dots += box.isDot;
        }
    EXPECT_EQ(dots, 1) << "the place keeps its dot";
    EXPECT_FALSE(inkInColumn(image, 255)) << "the edge cuts the name";
}
