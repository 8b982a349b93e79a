/*
 * Orders a relief-tile key against a table row for the binary search, field by field until one
 * differs; 1 means that the key is greater than the row.
 */
#include "db/MyMapDbReliefDbComparator.h"

#include "db/MyMapDbReliefElem.h"
#include "util/MyDataStoreBase.h"

int MyMapDbReliefDbComparator::compareDS(const QVariant& key, MyDataStoreBase& table, int row) const
{
    if (!m_resolved) {
        m_reliefIdColumn = table.getColumnNumber(QStringLiteral("RELIEF_ID"));
        m_zoomColumn = table.getColumnNumber(QStringLiteral("ZOOM"));
        m_xColumn = table.getColumnNumber(QStringLiteral("X"));
        m_yColumn = table.getColumnNumber(QStringLiteral("Y"));
        m_resolved = true;
    }
    const MyMapDbReliefElem elem = key.value<MyMapDbReliefElem>();
    // A missing column or an empty cell counts as 0. A wanted value of -1 takes over the row's
    // value and so compares equal, leaving the decision to the next field.
    const auto field = [&](qint64 wanted, int column) -> int {
        const qint64 value = column < 0 ? 0 : table.getLongValueAt2(row, column).value_or(0);
        const qint64 k = wanted == -1 ? value : wanted;
        return k > value ? 1 : (k < value ? -1 : 0);
    };
    if (int r = field(elem.reliefId, m_reliefIdColumn))
        return r;
    if (int r = field(elem.zoom, m_zoomColumn))
        return r;
    if (int r = field(elem.x, m_xColumn))
        return r;
    return field(elem.y, m_yColumn);
}
