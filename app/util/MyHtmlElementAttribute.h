#pragma once

#include <QString>

/// One attribute of a tag, as written.
class MyHtmlElementAttribute {
public:
    MyHtmlElementAttribute() = default;
    MyHtmlElementAttribute(QString attributeName, QString attributeValue)
        : name(std::move(attributeName)), value(std::move(attributeValue))
    {
    }

    /// The name as written (case kept).
    QString name;
    /// The empty text when the attribute has no value.
    QString value;

    /// name=value
    QString toString() const;
    friend bool operator==(const MyHtmlElementAttribute&, const MyHtmlElementAttribute&) = default;
};
