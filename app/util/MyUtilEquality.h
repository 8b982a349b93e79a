#pragma once

#include <QVariant>

/// The emptiness test and the general value comparison on which sorting and
/// searching rest.
class MyUtilEquality {
public:
    /// Yes for null, the empty text and a number equal to 0; no for anything
    /// else (the text "0", false, empty lists).
    static bool isEmpty(const QVariant& value);
    /// |a - b| below 1e-8 (false for NaN).
    static bool isFloatEqual(double a, double b);
    /// A total order of arbitrary values: negative, 0 or positive. Null sorts
    /// first; numbers by value; texts by UTF-16 code (lower-cased first with
    /// ignoreCase) reduced to -1/0/1; false before true; lists element by
    /// element; anything else by its text form.
    static int compare(const QVariant& a, const QVariant& b, bool ignoreCase = false);
};
