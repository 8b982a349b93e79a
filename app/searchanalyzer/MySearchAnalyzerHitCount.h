#pragma once

#include <memory>

class MySearchAnalyzerIconData;

/// The counts of one value of a level: its hits, its verses and the hit counted last.
class MySearchAnalyzerHitCount {
public:
    int hits = 0;
    int verses = 0;
    const MySearchAnalyzerIconData* lastIconData = nullptr;
};
