/*
 * Holds one token as a QVariant, or a shared map, plus flags that say which kind it is. The
 * setters store the payload and only raise flags, so a token that is reused must pass through
 * myInit first or it keeps its former kind as well. Operands also raise isValue; operators, commas
 * and functions do not.
 */
#include "util/MyCalcToken.h"

#include <QStringList>

void MyCalcToken::myInit()
{
    value = QVariant();
    hashMap.reset();
    isValue = isNumber = isBoolean = isString = isDate = isTimestamp = isHashMap = false;
    isOperator = isComma = isFunction = isHtmlFunction = false;
    tag.reset();
}

void MyCalcToken::setNumber(const QVariant& number)
{
    value = number;
    isValue = isNumber = true;
}

void MyCalcToken::setBoolean(bool b)
{
    value = b;
    isValue = isBoolean = true;
}

void MyCalcToken::setString(const QString& text)
{
    value = text;
    isValue = isString = true;
}

void MyCalcToken::setDate(const QDateTime& date)
{
    value = date;
    isValue = isDate = true;
}

void MyCalcToken::setTimestamp(const QDateTime& timestamp)
{
    value = timestamp;
    isValue = isTimestamp = true;
}

void MyCalcToken::setHashMap(std::shared_ptr<MyCalcHashMap> map)
{
    // Emptied because isNull and toString look only at the map once isHashMap is set; a null map
    // still counts as an operand.
    value = QVariant();
    hashMap = std::move(map);
    isValue = isHashMap = true;
}

void MyCalcToken::setOperator(const QString& text)
{
    value = text;
    isOperator = true;
}

void MyCalcToken::setComma()
{
    value = QStringLiteral(",");
    isComma = true;
}

void MyCalcToken::setFunction(const QString& name)
{
    value = name;
    isFunction = true;
}

void MyCalcToken::setHtmlFunction(const QString& text)
{
    value = text;
    // Both flags are raised, so code testing isFunction alone also matches this kind.
    isFunction = isHtmlFunction = true;
}

// Other kinds give an empty string, so callers can compare without checking isOperator first.
QString MyCalcToken::getOperator() const { return isOperator ? value.toString() : QString(QLatin1String("")); }

bool MyCalcToken::isNull() const { return isHashMap ? !hashMap : !value.isValid(); }

QString MyCalcToken::toString() const
{
    QString out;
    if (isHashMap)
        out = hashMap ? hashMap->toString() : QStringLiteral("null");
    else if (!value.isValid())
        out = QStringLiteral("null");
    else if (value.typeId() == QMetaType::QDateTime)
        out = value.toDateTime().toString(Qt::ISODateWithMs);
    else
        out = value.toString();
    // Strings, dates, timestamps and maps get no suffix.
    if (isNumber)
        out += QLatin1String(" NUM ");
    else if (isBoolean)
        out += QLatin1String(" BOO ");
    else if (isFunction)
        out += QLatin1String(" FN ");
    else if (isOperator)
        out += QLatin1String(" OP ");
    else if (isComma)
        out += QLatin1String(" COM ");
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so the
    // types can be tried in turn. Number 5 tagged with the list a, b gives "5 NUM  tag:a b".
    if (tag.has_value()) {
        out += QLatin1String(" tag:");
        if (const auto* texts = std::any_cast<QStringList>(&tag))
            out += texts->join(QLatin1Char(' '));
        else if (const auto* text = std::any_cast<QString>(&tag))
            out += *text;
        else
            out += QString::fromLatin1(tag.type().name());
    }
    return out;
}
