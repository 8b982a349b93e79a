#pragma once

#include "util/MyCalcToken.h"

#include <QDateTime>
#include <QString>

#include <memory>

/// The outcome of one merge or function step. Unevaluated leaves the tokens
/// as they are. The kind is read in the order null, text, date, timestamp,
/// boolean, hit set; with none set it is the real number.
class MyCalcResult {
public:
    bool isEvaluated = false;
    double numberValue = 0;
    bool isNull = false;
    QString stringValue = QStringLiteral("");
    bool isString = false;
    bool booleanValue = false;
    bool isBoolean = false;
    QDateTime dateValue;
    bool isDate = false;
    QDateTime timestampValue;
    bool isTimestamp = false;
    std::shared_ptr<MyCalcHashMap> hashMapValue;
    bool isHashMap = false;

    void setString(const QString& text)
    {
        stringValue = text;
        isString = true;
    }
    void setBoolean(bool b)
    {
        booleanValue = b;
        isBoolean = true;
    }
    void setHashMap(std::shared_ptr<MyCalcHashMap> map)
    {
        hashMapValue = std::move(map);
        isHashMap = true;
    }
};
