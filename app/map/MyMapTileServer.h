#pragma once

#include <QImage>
#include <QString>

#include <memory>

class MyMapDb;

/// The relief tile source of one map module, and the Web-Mercator world
/// pixel conversions of the map (the world is 2^z x 256 pixels at zoom z).
class MyMapTileServer {
public:
    /// url "db://" + map code + "/"; the module stays the registry's.
    static std::shared_ptr<MyMapTileServer> fromShort(QString sourceUrl, int sourceMaxZoom, QString sourceName,
                                                      std::shared_ptr<MyMapDb> sourceModule);

    QString url;
    int maxZoom = 16;
    QString name;
    std::shared_ptr<MyMapDb> module;

    /// The decoded relief image of a tile of this source; a null image when the
    /// module lacks it or its bytes are not a small image.
    QImage getTileImage(qint64 x, qint64 y, int z) const;

    /// The largest side a stored tile image may have; anything bigger is taken as damaged.
    static constexpr int kMaxTileSide = 1024;
    /// Decodes image bytes within the size limit; null when they are not such an image.
    static QImage decodeTile(const QByteArray& bytes);

    static qint64 getXTilecount(int z) { return qint64(1) << z; }
    static double worldSize(int z) { return double(qint64(1) << z) * 256.0; }
    static qint64 lonX2position(double lon, int z);
    /// Latitudes are held inside the Mercator square, so the poles give its edges, not infinities.
    static qint64 latY2position(double lat, int z);
    static double position2latY(double y, int z);
    static double position2lonX(double x, int z) { return x / worldSize(z) * 360.0 - 180.0; }
    /// Haversine distance in km; note longitude before latitude for each point.
    static double distanceInkm(double lon1, double lat1, double lon2, double lat2);
    static constexpr double kMaxLatitude = 85.0511287798066;
};
