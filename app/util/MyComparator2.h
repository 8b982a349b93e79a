/*
 * Adapts a callable to the MyComparator interface, so that a lambda can order items.
 */
#pragma once

#include "util/MyComparator.h"

#include <functional>

/// A comparator made from a comparison function.
template <class T = QVariant>
class MyComparator2 : public MyComparator<T> {
public:
    using Function = std::function<int(const T&, const T&)>;

    explicit MyComparator2(Function function) : compareFunction(std::move(function)) {}

    // Throws std::bad_function_call if the comparator was built from an empty function.
    int compare(const T& a, const T& b) const override { return compareFunction(a, b); }

    Function compareFunction;
};
