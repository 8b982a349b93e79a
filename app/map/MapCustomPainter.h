#pragma once

class MyMapInternalPanel;
class QPainter;
class QSize;

/// The custom painter of the map view: paints it and, when the paint found
/// tiles missing, loads them and paints again.
class MapCustomPainter {
public:
    explicit MapCustomPainter(MyMapInternalPanel& view) : m_view(view) {}

    void paint(QPainter& canvas, const QSize& size);

private:
    MyMapInternalPanel& m_view;
};
