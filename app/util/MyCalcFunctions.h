#pragma once

#include <QList>
#include <QString>

class MyCalcResult;
class MyCalcToken;

/// Asked for every function call the calculator leaves unevaluated.
class MyCalcFunctions {
public:
    virtual ~MyCalcFunctions() noexcept = default;
    /// name is in upper case; arguments are the operand tokens in order.
    virtual void evaluateFunction(const QString& name, const QList<MyCalcToken*>& arguments,
                                  MyCalcResult& result) = 0;
};
