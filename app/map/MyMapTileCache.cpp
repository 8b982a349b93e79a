/*
 * Keeps decoded tiles in a hash and their keys in a list ordered by last use, with each hash entry
 * holding the iterator of its own key. Hash and list change together: a hit or a store moves the
 * key to the front, and trimming takes keys from the back. Tiles marked missing sit in a set of
 * their own and do not count towards the bytes.
 */
#include "map/MyMapTileCache.h"

#include "map/MyMapTileServer.h"

MyMapTile MyMapTileCache::key(const MyMapTileServer& source, qint64 x, qint64 y, int z)
{
    return MyMapTile{source.url, x, y, z};
}

QImage MyMapTileCache::get(const MyMapTileServer& source, qint64 x, qint64 y, int z)
{
    const auto it = m_entries.find(key(source, x, y, z));
    if (it == m_entries.end())
        return {};
    // Splice relinks the node without copying it, so the iterator kept in the entry stays valid.
    m_uses.splice(m_uses.begin(), m_uses, it->use);
    return it->image;
}

void MyMapTileCache::put(const MyMapTileServer& source, qint64 x, qint64 y, int z, const QImage& image)
{
    if (image.isNull())
        return;
    const MyMapTile k = key(source, x, y, z);
    m_missing.remove(k);
    auto it = m_entries.find(k);
    if (it != m_entries.end()) {
        // The old size must go before the image is replaced, or m_bytes would drift.
        m_bytes -= it->image.sizeInBytes();
        it->image = image;
        m_uses.splice(m_uses.begin(), m_uses, it->use);
    } else {
        m_uses.push_front(k);
        m_entries.insert(k, Entry{image, m_uses.begin()});
    }
    m_bytes += image.sizeInBytes();
    trim();
}

void MyMapTileCache::trim()
{
    // The newest tile always stays, even when it alone is over the bound.
    while (m_bytes > m_maxBytes && m_uses.size() > 1) {
        // A copy, because pop_back destroys the list's key before the lookup below needs it.
        const MyMapTile oldest = m_uses.back();
        m_uses.pop_back();
        const auto it = m_entries.find(oldest);
        m_bytes -= it->image.sizeInBytes();
        m_entries.erase(it);
    }
}

void MyMapTileCache::markMissing(const MyMapTileServer& source, qint64 x, qint64 y, int z)
{
    m_missing.insert(key(source, x, y, z));
}

bool MyMapTileCache::isMissing(const MyMapTileServer& source, qint64 x, qint64 y, int z) const
{
    return m_missing.contains(key(source, x, y, z));
}
