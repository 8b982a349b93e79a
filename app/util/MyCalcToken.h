#pragma once

#include "util/MyHashMap.h"
#include "util/MyVector.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <any>
#include <memory>

/// A hit set of the search: row id mapped to nothing (null) or to the other
/// rows of the same proximity hit. Its universe link is the set of all rows
/// of the searched range, in which a negation is formed.
using MyCalcHashMap = MyHashMap<int, std::shared_ptr<MyVector<int>>>;

/// One token of an expression: an operand (number, boolean, text, date,
/// timestamp or hit set), an operator or bracket, a comma or a name.
class MyCalcToken {
public:
    MyCalcToken() { myInit(); }

    /// Scalar value: a number (qint64 or double), bool, QString or QDateTime;
    /// invalid for null. Operators, commas and names keep their text here.
    QVariant value;
    /// The value of a hit-set operand; shared with whoever produced it.
    std::shared_ptr<MyCalcHashMap> hashMap;

    bool isValue = false;
    bool isNumber = false;
    bool isBoolean = false;
    bool isString = false;
    bool isDate = false;
    bool isTimestamp = false;
    bool isHashMap = false;
    bool isOperator = false;
    bool isComma = false;
    bool isFunction = false;
    bool isHtmlFunction = false;
    /// Any attached object: the search attaches its conditions (a
    /// QStringList) to operators and its keys to bound operands.
    std::any tag;

    /// Clears every flag, the value and the tag.
    void myInit();

    /// A null number is an invalid QVariant.
    void setNumber(const QVariant& number);
    void setBoolean(bool b);
    void setString(const QString& text);
    void setDate(const QDateTime& date);
    void setTimestamp(const QDateTime& timestamp);
    void setHashMap(std::shared_ptr<MyCalcHashMap> map);
    void setOperator(const QString& text);
    void setComma();
    void setFunction(const QString& name);
    /// The whole text with both angle brackets.
    void setHtmlFunction(const QString& text);

    /// The operator text; "" for any other token.
    QString getOperator() const;
    std::shared_ptr<MyCalcHashMap> getHashMap() const { return hashMap; }
    bool isOpenBracketOperator() const { return isOperator && value.toString() == QLatin1String("("); }
    bool isNull() const;

    /// The value's text ("null" for none), then " NUM ", " BOO ", " FN ",
    /// " OP " or " COM " for the first kind that applies, then the tag.
    QString toString() const;
};
