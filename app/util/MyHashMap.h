#pragma once

#include "util/MyException.h"
#include "util/MyValue.h"

#include <QString>
#include <QVariant>

#include <unordered_map>

/// Key/value map that also forms union, intersection and complement of key
/// sets (the search combines hit maps with them). Iteration order is the hash
/// table's, never insertion order.
template <class K = QVariant, class V = QVariant>
class MyHashMap {
public:
    using Map = std::unordered_map<K, V, MyValueHash, MyValueEqual>;

    /// Open to callers that walk the entries.
    Map map;
    /// Borrowed, shared by many maps; the universe for not_(). Passed on by
    /// or_, and_ and not_, not by clone.
    MyHashMap* universeMap = nullptr;

    void put(const K& key, const V& value) { map.insert_or_assign(key, value); }
    /// The value, or a default-constructed one (null) when the key is absent.
    V get(const K& key) const
    {
        const auto it = map.find(key);
        return it == map.end() ? V() : it->second;
    }
    bool containsKey(const K& key) const { return map.find(key) != map.end(); }
    void remove(const K& key) { map.erase(key); }
    /// Removes every entry; the universe stays.
    void clear() { map.clear(); }

    /// Same keys and values (values shared), without a universe.
    MyHashMap clone() const
    {
        MyHashMap copy;
        copy.map = map;
        return copy;
    }

    /// Union; where both hold a key, other's value wins.
    MyHashMap or_(const MyHashMap& other) const
    {
        MyHashMap result;
        result.universeMap = universeMap;
        result.map = map;
        for (const auto& [k, v] : other.map)
            result.map.insert_or_assign(k, v);
        return result;
    }
    /// Intersection, with this map's values.
    MyHashMap and_(const MyHashMap& other) const
    {
        MyHashMap result;
        result.universeMap = universeMap;
        for (const auto& [k, v] : map)
            if (other.containsKey(k))
                result.map.emplace(k, v);
        return result;
    }
    /// The universe's entries whose keys this map lacks. Throws when no
    /// universe is set.
    MyHashMap not_() const
    {
        if (!universeMap)
            throw MyException(QStringLiteral("The map has no universe to form its complement in"));
        MyHashMap result;
        result.universeMap = universeMap;
        for (const auto& [k, v] : universeMap->map)
            if (!containsKey(k))
                result.map.emplace(k, v);
        return result;
    }

    /// "{k: v, k2: v2}" in iteration order; "{}" when empty.
    QString toString() const
    {
        QString out(QLatin1Char('{'));
        bool first = true;
        for (const auto& [k, v] : map) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            out += myToString(k) + QLatin1String(": ") + myToString(v);
        }
        out += QLatin1Char('}');
        return out;
    }
};
