/*
 * Compares two values by hit count, a missing count being 0: 5 hits sort before 3, and equal
 * counts go to the word comparator.
 */
#include "searchanalyzer/MySearchAnalyzerHitComparator.h"

#include "searchanalyzer/MySearchAnalyzerTreeUtilMakeSubResult.h"

int MySearchAnalyzerHitComparator::compare(const QVariant& a, const QVariant& b) const
{
    const auto* ca = countHashMap.countOf(a.toString());
    const auto* cb = countHashMap.countOf(b.toString());
    const int ha = ca ? ca->hits : 0;
    const int hb = cb ? cb->hits : 0;
    if (ha != hb)
        return ha > hb ? -1 : 1;
    return comparator.compare(a, b);
}
