#pragma once

#include "util/MyException.h"

/// A malformed expression: the message is the translated error text
/// followed by the expression.
class MyCalcException : public MyException {
public:
    explicit MyCalcException(const QString& message) : MyException(message) {}
};
