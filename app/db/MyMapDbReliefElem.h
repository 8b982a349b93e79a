#pragma once

#include <QMetaType>
#include <QVariant>

/// The key of a relief-tile look-up: relief id, zoom, x and y (-1 in a field
/// matches any value of the row).
class MyMapDbReliefElem {
public:
    MyMapDbReliefElem() = default;
    MyMapDbReliefElem(qint64 relief, qint64 level, qint64 column, qint64 row)
        : reliefId(relief), zoom(level), x(column), y(row)
    {
    }

    qint64 reliefId = 0;
    qint64 zoom = 0;
    qint64 x = 0;
    qint64 y = 0;

    /// Relief id, zoom, x, y in that order: -1, 0 or 1.
    int compareTo(const MyMapDbReliefElem& other) const;
    /// Anything that is not such a key sorts before it (1).
    int compareTo(const QVariant& other) const;
    friend bool operator==(const MyMapDbReliefElem& a, const MyMapDbReliefElem& b) { return a.compareTo(b) == 0; }
};

Q_DECLARE_METATYPE(MyMapDbReliefElem)
