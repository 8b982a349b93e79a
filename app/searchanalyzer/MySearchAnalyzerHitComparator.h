#pragma once

#include "db/MyDbSearchComparator.h"
#include "util/MyComparator.h"

#include <QVariant>

class MySearchAnalyzerTreeUtilMakeSubResult;

/// Orders the values of a level by their hits, most first; equal hits in the
/// program's word order.
class MySearchAnalyzerHitComparator : public MyComparator<QVariant> {
public:
    explicit MySearchAnalyzerHitComparator(const MySearchAnalyzerTreeUtilMakeSubResult& counts) : countHashMap(counts) {}

    MyDbSearchComparator comparator;
    const MySearchAnalyzerTreeUtilMakeSubResult& countHashMap;

    int compare(const QVariant& a, const QVariant& b) const override;
};
