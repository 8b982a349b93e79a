#pragma once

#include "map/MyMapTile.h"

#include <QHash>
#include <QImage>
#include <QSet>

#include <list>

class MyMapTileServer;

/// Decoded tiles by key, bounded in bytes: the tiles used longest ago go
/// first. It also remembers tiles that no level of their source can give,
/// so they are not looked for again until the cache is replaced.
class MyMapTileCache {
public:
    explicit MyMapTileCache(qint64 maxBytes = kDefaultMaxBytes) : m_maxBytes(maxBytes) {}

    static constexpr qint64 kDefaultMaxBytes = 96ll * 1024 * 1024;

    /// The cached image, or a null image.
    QImage get(const MyMapTileServer& source, qint64 x, qint64 y, int z);
    void put(const MyMapTileServer& source, qint64 x, qint64 y, int z, const QImage& image);
    void markMissing(const MyMapTileServer& source, qint64 x, qint64 y, int z);
    bool isMissing(const MyMapTileServer& source, qint64 x, qint64 y, int z) const;

    int size() const { return int(m_entries.size()); }
    qint64 bytes() const { return m_bytes; }
    qint64 maxBytes() const { return m_maxBytes; }

private:
    struct Entry {
        QImage image;
        std::list<MyMapTile>::iterator use;
    };
    static MyMapTile key(const MyMapTileServer& source, qint64 x, qint64 y, int z);
    void trim();

    QHash<MyMapTile, Entry> m_entries;
    /// Most recently used at the front.
    std::list<MyMapTile> m_uses;
    QSet<MyMapTile> m_missing;
    qint64 m_bytes = 0;
    qint64 m_maxBytes;
};
