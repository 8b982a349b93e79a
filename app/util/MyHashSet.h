#pragma once

#include "util/MyValue.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <unordered_set>

/// A set of values that remembers the order in which they were first added.
template <class T = QVariant>
class MyHashSet {
public:
    /// Adds obj; a value already present keeps its first position.
    void add(const T& obj)
    {
        if (set.insert(obj).second)
            order.append(obj);
    }
    bool contains(const T& obj) const { return set.find(obj) != set.end(); }
    /// A new list of the elements in the order they were first added.
    QList<T> toArray() const { return order; }
    /// "{a, b}" in insertion order.
    QString toString() const
    {
        QString out(QLatin1Char('{'));
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (i > 0)
                out += QLatin1String(", ");
            out += myToString(order.at(i));
        }
        out += QLatin1Char('}');
        return out;
    }

private:
    std::unordered_set<T, MyValueHash, MyValueEqual> set;
    QList<T> order;
};
