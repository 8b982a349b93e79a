#pragma once

#include <QHashFunctions>
#include <QString>

/// The key of one decoded tile: source URL, column, row and zoom.
struct MyMapTile {
    QString url;
    qint64 x = 0;
    qint64 y = 0;
    int zoom = 0;

    bool operator==(const MyMapTile& o) const { return x == o.x && y == o.y && zoom == o.zoom && url == o.url; }
};

inline size_t qHash(const MyMapTile& t, size_t seed = 0)
{
    return qHashMulti(seed, t.url, t.x, t.y, t.zoom);
}
