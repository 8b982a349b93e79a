#pragma once

#include <QString>

/// An integer out-parameter; starts at 0.
class MyReturnInteger {
public:
    int value = 0;

    QString toString() const { return QString::number(value); }
};
