#pragma once

#include "map/MyMapRectangle.h"
#include "svg/Point2DDouble.h"
#include "svg/Point2DFloat.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class MyMapDb;
class QPainter;
class QPen;
class SVGCircleElement;
class SVGPathElement;

/// One vector layer of a map module: its paths and places, painted in a
/// paths pass and a places pass. Made with std::make_shared (its elements
/// link back to it weakly).
class SVGDoc : public std::enable_shared_from_this<SVGDoc> {
public:
    SVGDoc(QString name, std::shared_ptr<MyMapDb> mapDb, int svgId);
    ~SVGDoc() noexcept;

    std::vector<std::shared_ptr<SVGPathElement>> svgPathElementV;
    std::vector<std::shared_ptr<SVGCircleElement>> svgCircleElementV;
    bool isVisible = true;
    bool autoSelect = false;
    int sortOrder = 5;
    double viewBoxX = 0;
    double viewBoxY = 0;
    double viewBoxW = 0;
    /// Path coordinates to view pixels, as of the last visible paint.
    double translateX = 0;
    double translateY = 0;
    double scaleX = 1;
    double scaleY = 1;
    /// The same translation without the map position: paths are built in world
    /// pixels once per zoom and only shifted while the map pans.
    double worldTranslateX = 0;
    double worldTranslateY = 0;
    std::shared_ptr<MyMapDb> mapDb;
    int svgId = 0;
    QString name;
    quint32 labelColor = 0xFFFFFFFF;
    quint32 labelOutlineColor = 0xFF000000;
    QString labelTypeface;

    /// Paints the visible paths and/or places; boxes of drawn labels go to both lists.
    void paintInternal(QPainter* canvas, Point2DFloat mapPosition, int zoom, std::vector<MyMapRectangle>& labelBoxes,
                       std::vector<MyMapRectangle>& occupiedBoxes, bool drawPaths, bool drawPlaces);
    /// Sets aside the dots of the visible pinned places (those of the chapter) before
    /// any label is drawn: they always show, so no name may cover them. A pinned place
    /// whose dot falls on an earlier pinned dot is left out. Every other place takes
    /// its room in the places pass, in order: an earlier place wins, a later one whose
    /// dot falls on taken room is left out and one whose label does loses the label.
    /// Called for every layer before their places are painted; a places pass without
    /// it sets aside its own layer's pinned dots. `viewDots` are the dots of every layer that
    /// the pass may draw (`dotsOf`): a name moved off its usual spot stays nearer its own dot
    /// than any of them. A chapter's name that finds no such spot takes one nearer its dot than
    /// the chapter's other dots and those drawn so far; the later places nearer it give way.
    void reserveDots(Point2DFloat mapPosition, int zoom, std::vector<MyMapRectangle>& occupiedBoxes,
                     std::shared_ptr<const std::vector<QPoint>> viewDots = {});
    /// The middles of the dots that the visible places of the layers would draw, in view pixels,
    /// from left to right. The layers, in this order, are then one places pass: a name moved off
    /// its usual spot keeps clear, where it can, of the room that a later place of the pass takes.
    static std::vector<QPoint> dotsOf(const std::vector<std::shared_ptr<SVGDoc>>& docs, Point2DFloat mapPosition,
                                      int zoom);
    /// One label with its bottom-left corner at (left, bottom).
    void drawMapString(QPainter& canvas, QPen& paint, const QString& text, int left, int bottom, int width,
                       bool withOutline, double outlineWidth, bool underline, int fontSize,
                       std::optional<quint32> labelColor, std::optional<quint32> outlineColor, int rotation);
    /// The smallest longitude and latitude of the places with a latitude; (0, 0) for none.
    Point2DDouble getSvgCircleMinGPS() const;
    Point2DDouble getSvgCircleMaxGPS() const;

    /// The map code of the layer's module, read once.
    QString mapModuleCode();

private:
    struct PassPlaces;
    /// A label's text and look at a zoom.
    struct LabelLook {
        QString text;
        bool capital = false;
        int size = 20;
        double outlineWidth = 5;
    };

    void paintPaths(QPainter& canvas, QPen& paint, Point2DFloat mapPosition, int zoom);
    void paintPlaces(QPainter& canvas, QPen& paint, Point2DFloat mapPosition, int zoom,
                     std::vector<MyMapRectangle>& labelBoxes, std::vector<MyMapRectangle>& occupiedBoxes);
    /// A place's dot in its colour, made once per colour and pixel ratio.
    const QImage& dotImage(quint32 fillColor, const QPainter& canvas);
    /// Logs a broken element once; it is skipped from then on.
    static void markFailed(bool& failed, const QString& what, const std::exception& e);

    /// Where a name box (left and bottom edge `at`, `width` by `height`) lies whole inside the view,
    /// `margin` pixels clear of its edges for the halo, slid in from the side or put under its dot
    /// at the top; none when the view is empty or the box would cover its dot or still not fit.
    static std::optional<QPoint> keptInView(const QRect& view, int margin, const MyMapRectangle& dotBox, QPoint at,
                                            int width, int height);
    void appendDots(Point2DFloat mapPosition, int zoom, std::vector<QPoint>& dots, bool pinnedOnly = false) const;
    /// How far a point lies from a box; 0 inside it.
    static double distanceToBox(const MyMapRectangle& box, QPointF p);
    /// Orders dots from left to right, as `nearestToOwnDot` reads them.
    static void sortDots(std::vector<QPoint>& dots);
    /// Whether a name box lies nearer to its own dot (middle `own`) than to every other dot of
    /// the pass (all when none are given; ordered by `sortDots`): a name beside another place's
    /// dot reads as that place's.
    static bool nearestToOwnDot(const MyMapRectangle& box, QPoint own, const std::vector<QPoint>* viewDots);
    static LabelLook labelLook(const SVGCircleElement& place, int zoom);
    /// The label's width and height, measured once per text and size.
    QSize measureLabel(const SVGCircleElement& place, const LabelLook& look) const;
    /// The rooms (a dot, or a name where it goes first) of the places that the pass draws after the
    /// one in pass order `order`, whose dot's middle is `own`, that a name box would take.
    static std::vector<MyMapRectangle> laterRoomsHit(PassPlaces& pass, const MyMapRectangle& box, qint64 order,
                                                     QPoint own, const std::vector<MyMapRectangle>& occupiedBoxes,
                                                     const QRect& view);
    /// Draws a label's picture without covering the names drawn before it: its halo gives way to them.
    static void drawLabelImage(QPainter& canvas, const QImage& image, QPoint at, const std::vector<QRect>& neighbours);
    /// The place's dot box in view pixels.
    static MyMapRectangle dotBoxOf(const std::shared_ptr<SVGCircleElement>& place, Point2DFloat mapPosition, int zoom);

    std::optional<QString> m_mapModuleCode;
    bool m_dotsReserved = false;
    std::shared_ptr<const std::vector<QPoint>> m_viewDots;
    std::shared_ptr<PassPlaces> m_pass;
    QHash<quint32, QImage> m_dotImages;
};
