#pragma once

#include "util/MyVector.h"

#include <QStringList>

/// List to array.
class MyUtilArray {
public:
    /// The texts in order; null elements stay null. An element that is not a
    /// text throws MyException.
    static QStringList vectorToStringArray(const MyVector<QVariant>& list);
    static QStringList vectorToStringArray(const MyVector<QString>& list) { return list.list; }
};
