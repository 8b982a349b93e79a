#pragma once

#include "util/MyVector.h"

#include <QString>

class SimpleAttributeSet;

/// Turns one attribute set into the start and end HTML around a run of text:
/// an anchor name with the semantic attributes, a font tag, a background
/// span and the sup, b, i and u tags, leaving out what equals the default
/// set. Every attribute value is escaped for HTML, and inside the anchor
/// name ";" and "\" of a value are escaped, so no value can add markup or a
/// further key.
class MyHtmlAttributeSetParser {
public:
    MyVector<QString> startHtmlV;
    /// Entry i closes entry i of startHtmlV.
    MyVector<QString> endHtmlV;
    MyVector<QString> startParagraphHtmlV;
    MyVector<QString> endParagraphHtmlV;
    QString startHtmlSB;
    QString endHtmlSB;
    QString startParagraphHtmlSB;
    QString endParagraphHtmlSB;
    /// Borrowed; none for no default.
    const SimpleAttributeSet* defaultSet = nullptr;
    bool withNames = true;
    bool withFontSize = true;
    bool withColors = true;

    /// Fills every field from the set, with defaultSet and the switches set beforehand.
    void parse(const SimpleAttributeSet& set);

    /// The semantic keys written into an anchor name, in their writing order.
    static const QStringList& nameKeys();
    /// A text for a quoted HTML attribute value: & < > " escaped.
    static QString escapeAttribute(const QString& text);
};
