#pragma once

class MyCalc;
class MyCalcResult;
class MyCalcToken;

/// Asked before every operator merge; may evaluate it by filling the result
/// and setting its isEvaluated.
class MyCalcMerge {
public:
    virtual ~MyCalcMerge() noexcept = default;
    /// left and right may be null.
    virtual void evaluateMerge(MyCalc& calc, MyCalcToken* left, MyCalcToken& op, MyCalcToken* right,
                               MyCalcResult& result) = 0;
};
