#pragma once

#include <QImage>

class MyMapInternalPanel;
class MyMapTileCache;
class MyMapTileServer;
class QPainter;

/// Draws the relief tiles of one paint of the map view at one zoom.
class MyMapPainter {
public:
    MyMapPainter(MyMapInternalPanel& view, int zoom) : m_view(view), m_zoom(zoom) {}

    /// Every tile the view's rectangle touches; without a canvas only the loads
    /// of missing tiles are collected.
    void mapPainterPaint(QPainter* canvas, qint64 positionX, qint64 positionY);
    void paintTile(QPainter* canvas, qint64 screenX, qint64 screenY, qint64 tx, qint64 ty);

    /// A tile built from the nearest ancestor that has an image; null for none.
    static QImage getImageFromPrevImage(const MyMapTileServer& source, MyMapTileCache& cache, qint64 tx, qint64 ty,
                                        int parentZoom);
    /// The quarter of a parent image over child (tx, ty), magnified to 256 x 256.
    static QImage getImagePart(const QImage& image, qint64 px, qint64 py, qint64 tx, qint64 ty);

private:
    MyMapInternalPanel& m_view;
    int m_zoom;
};
