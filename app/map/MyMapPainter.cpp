/*
 * Covers the view with 256-pixel tiles, drawing those the cache holds and handing the others to
 * the view as pending loads; with a null canvas it only collects. Separately, it can build a tile
 * by enlarging a quarter of its parent.
 */
#include "map/MyMapPainter.h"

#include "map/MyMapInternalPanel.h"
#include "map/MyMapTileCache.h"
#include "map/MyMapTileServer.h"
#include "util/MyUtil.h"

#include <QPainter>

#include <cmath>

void MyMapPainter::mapPainterPaint(QPainter* canvas, qint64 px, qint64 py)
{
    try {
        const qint64 w = m_view.getWidth();
        const qint64 h = m_view.getHeight();
        // Floor on a real quotient matters left of the world, where integer division would round
        // toward zero: px = -100 with a width of 400 gives columns -1 to 1, and paintTile drops
        // -1.
        const qint64 c0 = qint64(std::floor(px / 256.0));
        const qint64 r0 = qint64(std::floor(py / 256.0));
        const qint64 c1 = qint64(std::ceil((px + w) / 256.0));
        const qint64 r1 = qint64(std::ceil((py + h) / 256.0));
        for (qint64 r = r0; r < r1; ++r)
            for (qint64 c = c0; c < c1; ++c)
                paintTile(canvas, 256 * c - px, 256 * r - py, c, r);
    } catch (const std::exception& e) {
        // Painting shows no dialog: the next paint would raise it again.
        MyUtil::errorLog(e);
    }
}

void MyMapPainter::paintTile(QPainter* canvas, qint64 screenX, qint64 screenY, qint64 tx, qint64 ty)
{
    const qint64 count = MyMapTileServer::getXTilecount(m_zoom);
    if (tx < 0 || ty < 0 || tx >= count || ty >= count)
        return;
    const auto source = m_view.getTileServer();
    if (!source)
        return;
    MyMapTileCache& cache = m_view.getTileCache();
    const QImage image = cache.get(*source, tx, ty, m_zoom);
    if (image.isNull()) {
        // A tile the cache already reports as missing isn't queued again, or each paint would ask
        // for it anew.
        if (!cache.isMissing(*source, tx, ty, m_zoom))
            m_view.addPendingLoad(source, tx, ty, m_zoom);
        return;
    }
    if (canvas)
        canvas->drawImage(QPointF(double(screenX), double(screenY)), image);
}

QImage MyMapPainter::getImageFromPrevImage(const MyMapTileServer& source, MyMapTileCache& cache, qint64 tx, qint64 ty,
                                           int parentZoom)
{
    const qint64 pc = tx / 2;
    const qint64 pr = ty / 2;
    QImage parent = cache.get(source, pc, pr, parentZoom);
    if (parent.isNull())
        parent = source.getTileImage(pc, pr, parentZoom);
    // Climbs one zoom at a time until an ancestor has an image, at zoom 0 at the latest; each
    // return cuts the quarter for the level below. Null means no ancestor had one.
    if (parent.isNull() && parentZoom > 0)
        parent = getImageFromPrevImage(source, cache, pc, pr, parentZoom - 1);
    if (parent.isNull())
        return {};
    return getImagePart(parent, pc, pr, tx, ty);
}

QImage MyMapPainter::getImagePart(const QImage& image, qint64 px, qint64 py, qint64 tx, qint64 ty)
{
    // Parents of any stored size: the quarter is half of each side.
    const double qw = image.width() / 2.0;
    const double qh = image.height() / 2.0;
    // The offset is 0 or 1 per axis: tile 13 has parent 6, and 13 - 12 = 1 picks the right half.
    const QRectF sourceRect(double(tx - 2 * px) * qw, double(ty - 2 * py) * qh, qw, qh);
    QImage part(256, 256, QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    QPainter p(&part);
    p.drawImage(QRectF(0, 0, 256, 256), image, sourceRect);
    p.end();
    return part;
}
