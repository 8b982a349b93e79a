#pragma once

#include <QVariant>

#include <optional>

/// Extra results a function hands back to its caller. All fields start null.
class MyReturn {
public:
    QVariant value;
    std::optional<int> intValue;
    QVariant value2;
    std::optional<int> intValue2;
};
