#pragma once

#include "util/MyBinaryFindDataStoreComparator.h"

/// Compares a MyMapDbReliefElem key with a row of the RELIEFELEM table:
/// relief id, zoom, x and y in that order; a key field of -1 matches any
/// value. The column numbers are looked up at the first comparison.
class MyMapDbReliefDbComparator : public MyBinaryFindDataStoreComparator {
public:
    int compareDS(const QVariant& key, MyDataStoreBase& table, int row) const override;

private:
    mutable int m_reliefIdColumn = -1;
    mutable int m_zoomColumn = -1;
    mutable int m_xColumn = -1;
    mutable int m_yColumn = -1;
    mutable bool m_resolved = false;
};
