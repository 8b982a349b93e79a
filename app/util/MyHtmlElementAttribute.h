#pragma once

#include <QString>

/// One attribute of a tag, as written.
class MyHtmlElementAttribute {
public:
    MyHtmlElementAttribute() = default;
    MyHtmlElementAttribute(QString name, QString value) : name(std::move(name)), value(std::move(value)) {}

    /// The name as written (case kept).
    QString name;
    /// The empty text when the attribute has no value.
    QString value;

    /// name=value
    QString toString() const;
    friend bool operator==(const MyHtmlElementAttribute&, const MyHtmlElementAttribute&) = default;
};
