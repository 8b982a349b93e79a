#pragma once

#include <QString>

/// A text out-parameter; starts null.
class MyReturnString {
public:
    QString value;

    /// The text, or "null" while it is null.
    QString toString() const { return value.isNull() ? QStringLiteral("null") : value; }
};
