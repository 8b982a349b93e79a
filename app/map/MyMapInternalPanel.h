#pragma once

#include "map/MapCustomPainter.h"
#include "map/MyMapRectangle.h"
#include "uiutilandroid/View.h"

#include <QImage>
#include <QPoint>
#include <QPointF>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class MyMapTileCache;
class MyMapTileServer;
class MyMenuItem;
class MyStackMapSubPanel;
class SVGCircleElement;
class SVGDoc;

/// The canvas of the map: zoom and map position, the tile sources and the
/// tile cache, the vector layers, and the paint of relief, paths, places,
/// scale bar and credit line.
class MyMapInternalPanel : public View {
public:
    explicit MyMapInternalPanel(MyStackMapSubPanel* mapSubPanel);
    ~MyMapInternalPanel() noexcept override;

    static constexpr quint32 kCreditHaloColor = 0xFF000000;
    static constexpr quint32 kDayMainColor = 0xFF000000;
    static constexpr quint32 kDayOutlineColor = 0xFF9E9E9E;
    static constexpr quint32 kDayOutsideColor = 0xFFB0B8C0;
    /// Dark enough for light labels, thin enough to keep land and sea apart.
    static constexpr quint32 kNightVeil = 0xB80B1020;
    /// Takes the day or the night colours of what the map draws itself, as the mode is now.
    void followNightMode();
    /// The text of the credit line: the program's web address in the user's language. The map
    /// data's own credit goes with its module's information.
    static QString creditText();

    struct PendingLoad {
        std::shared_ptr<MyMapTileServer> source;
        qint64 x = 0;
        qint64 y = 0;
        int zoom = 0;
    };

    /// The layers in drawing order.
    const std::vector<std::shared_ptr<SVGDoc>>& getSvgDocV() const { return svgDocV; }
    /// The layer tree replaces the layers whole.
    void setSvgDocV(std::vector<std::shared_ptr<SVGDoc>> layers) { svgDocV = std::move(layers); }
    /// One source per map module with relief tiles.
    const std::vector<std::shared_ptr<MyMapTileServer>>& getTileServerV() const { return tileServerV; }
    void setTileServerV(std::vector<std::shared_ptr<MyMapTileServer>> sources) { tileServerV = std::move(sources); }
    int getZoom() const { return zoom; }
    /// The current relief source; null for none.
    const std::shared_ptr<MyMapTileServer>& getTileServer() const { return tileServer; }
    /// Never null; replaced whole by clearCache.
    MyMapTileCache& getTileCache() { return *tileCache; }
    /// The owning sub-panel; null once it is gone.
    MyStackMapSubPanel* getMapSubPanel() const { return mapSubPanel; }
    /// The sub-panel is going: a zoom step still running must not reach it.
    void detachMapSubPanel() { mapSubPanel = nullptr; }
    /// Boxes of the labels and dots drawn by the last paint; none before the first.
    const std::optional<std::vector<MyMapRectangle>>& getLabelBoxes() const { return labelBoxes; }
    const std::optional<std::vector<MyMapRectangle>>& getOccupiedBoxes() const { return occupiedBoxes; }
    /// The menu of the last place pop-up; null before the first.
    const std::shared_ptr<MyMenuItem>& getPopupMenu() const { return popupMenu; }
    MapCustomPainter& getPainter() { return painter; }
    const QString& getCreditFont() const { return creditFont; }
    /// Behind the world, where no tile lies.
    quint32 getOutsideColor() const { return outsideColor; }
    /// Tile loads the last paint found missing, in the order found.
    const std::vector<PendingLoad>& getPendingLoads() const { return pendingLoads; }
    /// Whether the view's control was ever laid out; the sizes are assumed ones before.
    bool isLaidOut() const { return layoutWidth.has_value(); }

    int getWidth() const { return layoutWidth.value_or(400); }
    int getHeight() const { return layoutHeight.value_or(300); }
    qint64 getXTilecount() const { return qint64(1) << zoom; }
    qint64 getXMax() const { return (qint64(1) << zoom) * 256; }
    QPoint getMapPosition() const { return QPoint(int(m_x), int(m_y)); }
    qint64 mapPositionX() const { return m_x; }
    qint64 mapPositionY() const { return m_y; }
    /// Whether the map was ever placed; the point (0, 0) is a place like any other.
    bool isPositioned() const { return m_positioned; }
    /// Sets the map position; a view that would leave the world is held so its centre stays on it.
    void setMapPosition(qint64 x, qint64 y);
    void setMapPosition2(QPoint point) { setMapPosition(point.x(), point.y()); }
    /// Zoom 0 to 19, not above the current source's maximum; the position stays.
    void setZoom(int level);
    QCoro::Task<> setTileServer(std::shared_ptr<MyMapTileServer> source);
    /// A new empty cache and no current source.
    void clearCache();
    void invalidate();
    QCoro::Task<> zoomIn(QPointF anchor);
    QCoro::Task<> zoomOut(QPointF anchor);
    /// Loads every tile the present view lacks, one at a time, yielding to
    /// the event loop between tiles; a second call waits for the first.
    QCoro::Task<bool> preparePaintInternalPanel();
    bool isPreparing() const { return m_preparing; }
    /// Paints the map; without a canvas only decides what is visible and collects the missing tiles.
    void paintInternalPanel(QPainter* canvas);
    void drawDistance(QPainter& canvas);
    void drawDistanceString(QPainter& canvas, const QString& text, int x, int y);
    void drawWWW(QPainter& canvas);
    /// The scale bar's step in km for a zoom; 0 where none is drawn.
    static double distanceStep(int zoom);
    /// The scale bar of a view: the width of the view in km along its bottom edge, and the
    /// lengths in pixels of one step in km (K) and in miles (M).
    struct ScaleBar {
        double widthKm = 0;
        /// The step shown, in km: the zoom's, or a smaller one where that spans more than the view.
        double step = 0;
        int kmPixels = 0;
        int milePixels = 0;
    };
    static ScaleBar scaleBar(int zoom, qint64 x, qint64 y, int width, int height);
    /// The step's label: "500.0 km", "0.5 mi".
    static QString distanceLabel(double step, const QString& unit);
    /// The room the scale bar and the credit line take in the view now, halos
    /// included; place labels give way to it. Empty before the view is positioned.
    std::vector<MyMapRectangle> viewMarkBoxes() const;

    void addPendingLoad(const std::shared_ptr<MyMapTileServer>& source, qint64 x, qint64 y, int z);
    /// The load of one missing tile: the tile itself, else built from an ancestor.
    void addImageCreateFunction(const PendingLoad& load);

    // Gestures (view coordinates).
    static double getTouchDistance(double x1, double y1, double x2, double y2);
    void onDragStart(QPointF position);
    void onDragUpdate(QPointF position);
    void onDragEnd();
    void onWheel(QPointF position, double deltaY);
    /// Moves the map by (dx, dy) view pixels and repaints; an unpositioned map stays so.
    void panBy(int dx, int dy);
    void onDoubleTap(QPointF position);
    void onLongPress(QPointF position);
    /// Picks the places under a point and opens their pop-up.
    void popup2(int x, int y);
    void popupSearch(const std::shared_ptr<SVGCircleElement>& place);
    /// The places whose label or dot boxes the pick box at (x, y) hits, in drawing order, each once.
    std::vector<std::shared_ptr<SVGCircleElement>> pickPlaces(int x, int y) const;

    /// Called when the map's control got a new size.
    void setLayoutSize(int width, int height);
    /// Runs when a preparation ends (the control hides its progress).
    void setOnPrepared(std::function<void()> action) { onPrepared = std::move(action); }

    ViewWidget* buildCustomWidget(ViewState* state) override;

private:
    std::vector<std::shared_ptr<SVGDoc>> svgDocV;
    std::vector<std::shared_ptr<MyMapTileServer>> tileServerV;
    int zoom = 0;
    std::shared_ptr<MyMapTileServer> tileServer;
    std::unique_ptr<MyMapTileCache> tileCache;
    MyStackMapSubPanel* mapSubPanel = nullptr;
    std::optional<std::vector<MyMapRectangle>> labelBoxes;
    std::optional<std::vector<MyMapRectangle>> occupiedBoxes;
    std::shared_ptr<MyMenuItem> popupMenu;
    MapCustomPainter painter;
    int repaintCounter = 0;
    quint32 mainColor = kDayMainColor;
    quint32 outlineColor = kDayOutlineColor;
    QString scaleFont;
    quint32 creditColor = 0xFFFFFFFF;
    QString creditFont;
    quint32 outsideColor = kDayOutsideColor;
    /// Laid over the relief and the paths at night, under the places; none by day.
    std::optional<quint32> nightVeil;
    QPointF touchStart;
    QPointF touchCurrent;
    /// The size of the last layout; none before it.
    std::optional<int> layoutWidth;
    std::optional<int> layoutHeight;
    std::vector<PendingLoad> pendingLoads;
    std::function<void()> onPrepared;

    struct ScaleLabel {
        QString text;
        QString font;
        quint32 main = 0;
        quint32 outline = 0;
        QPoint offset;  // of the image from the text's top left
        QImage image;
    };
    std::vector<ScaleLabel> m_scaleLabels;

    void dragStep();

    qint64 m_x = 0;
    qint64 m_y = 0;
    bool m_positioned = false;
    bool m_preparing = false;
};
