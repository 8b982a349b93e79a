/*
 * Finds the stored bytes of a relief tile in a map module, decodes them, and converts between
 * degrees and world pixels. A tile's coordinates lead to an element row, that row's id to an image
 * row, and its bytes to decodeTile. A gap at any of these steps gives a null image, not an error.
 * The conversions depend on the zoom alone and need no module.
 */
#include "map/MyMapTileServer.h"

#include "db/MyMapDb.h"
#include "util/MyDataStore.h"

#include <QBuffer>
#include <QImageReader>
#include <QtMath>

#include <algorithm>
#include <cmath>

std::shared_ptr<MyMapTileServer> MyMapTileServer::fromShort(QString sourceUrl, int sourceMaxZoom, QString sourceName,
                                                            std::shared_ptr<MyMapDb> sourceModule)
{
    auto s = std::make_shared<MyMapTileServer>();
    s->url = std::move(sourceUrl);
    s->maxZoom = sourceMaxZoom;
    s->name = std::move(sourceName);
    s->module = std::move(sourceModule);
    return s;
}

QImage MyMapTileServer::decodeTile(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before the pixels are decoded, so an oversized image is refused
    // without being read in full.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxTileSide || size.height() > kMaxTileSide)
        return {};
    QImage image;
    if (!reader.read(&image) || image.size() != size)
        return {};
    return image;
}

QImage MyMapTileServer::getTileImage(qint64 x, qint64 y, int z) const
{
    if (x < 0 || y < 0 || z < 0 || !module)
        return {};
    const int elem = module->getReliefElem(-1, z, x, y);
    if (elem < 0)
        return {};
    MyDataStore* elems = module->getReliefElemDS();
    MyDataStore* images = module->getReliefImageDS();
    if (!elems || !images)
        return {};
    const auto id = elems->getLongValueAt(elem, QStringLiteral("RELIEF_ELEM_ID"));
    if (!id)
        return {};
    const int row = module->getReliefImageByReliefElemId(*id);
    if (row < 0)
        return {};
    const QVariant value = images->getValueAt(row, QStringLiteral("IMAGE"));
    if (value.isNull())
        return {};
    return decodeTile(value.toByteArray());
}

qint64 MyMapTileServer::lonX2position(double lon, int z)
{
    // At zoom 1 the world is 512 pixels wide: longitude 0 gives 256, and 180 gives 512, one past
    // the last pixel.
    return qint64(std::floor((lon + 180.0) / 360.0 * worldSize(z)));
}

qint64 MyMapTileServer::latY2position(double lat, int z)
{
    const double clamped = std::clamp(lat, -kMaxLatitude, kMaxLatitude);
    const double r = clamped / 180.0 * M_PI;
    // Rows count downwards from the north edge. At latitude 0 the logarithm is 0, so zoom 1 gives
    // 0.5 * 512 = 256.
    const double y = std::floor((1.0 - std::log(std::tan(r) + 1.0 / std::cos(r)) / M_PI) / 2.0 * worldSize(z));
    return qint64(std::clamp(y, 0.0, worldSize(z)));
}

double MyMapTileServer::position2latY(double y, int z)
{
    return std::atan(std::sinh(M_PI - 2.0 * M_PI * y / worldSize(z))) * 180.0 / M_PI;
}

double MyMapTileServer::distanceInkm(double lon1, double lat1, double lon2, double lat2)
{
    const auto rad = [](double d) { return d / 180.0 * M_PI; };
    const double dLat = rad(lat2 - lat1);
    const double dLon = rad(lon2 - lon1);
    const double h = std::pow(std::sin(dLat / 2), 2) + std::cos(rad(lat1)) * std::cos(rad(lat2)) * std::pow(std::sin(dLon / 2), 2);
    // One degree of longitude along the equator is an angle of 0.01745, which gives about 111.19
    // km.
    return 2 * std::atan2(std::sqrt(h), std::sqrt(1 - h)) * 6370.99;
}
