#pragma once

#include <QVariant>

/// Comparison used by the sorting and binary-search routines.
template <class T = QVariant>
class MyComparator {
public:
    virtual ~MyComparator() noexcept = default;
    /// Negative, 0 or positive when a sorts before, with or after b.
    virtual int compare(const T& a, const T& b) const = 0;
};
