#pragma once

#include <QString>
#include <QVariant>

#include <memory>

/// A (code, text) pair: the item of drop-down lists, pick lists and menu
/// choosers. The code is what the program works with, the text what the user
/// sees. Pairs have no equality of their own: hold them by std::shared_ptr so
/// that lists find the very object.
class MyCodeString {
public:
    MyCodeString(const QVariant& itemCode, const QString& itemText, bool byText = false)
        : code(itemCode), text(itemText), compareByText(byText)
    {
    }

    QVariant code;
    /// May be null.
    QString text;
    /// An extra value some lists attach.
    QVariant data;
    /// Whether compareTo orders by text instead of by code.
    bool compareByText = false;

    /// Negative, 0 or positive. Only this pair's compareByText counts. Any
    /// value that is not a pair (a null pointer included) sorts before it: 1.
    int compareTo(const MyCodeString* other) const;
    /// The same for a value that may hold a std::shared_ptr<MyCodeString>.
    int compareTo(const QVariant& other) const;

    /// The text, or "null" when it is null.
    QString toString() const { return text.isNull() ? QStringLiteral("null") : text; }
};
