#pragma once

#include "util/MyHtmlElementAttribute.h"
#include "util/MyVector.h"

#include <QString>

/// One item of a parsed HTML or XML text: a start, end or self-closed tag
/// (start and end flags both set), a text run or a CDATA section.
class MyHtmlElement {
public:
    /// A start tag with empty fields.
    MyHtmlElement();
    /// A text element holding text; with an empty text, a start tag.
    explicit MyHtmlElement(const QString& text);

    /// Content of a text element or CDATA section; empty for tags.
    QString text;
    /// The plain-text reading, filled when the parser fixes elements.
    QString textNonHtml;
    /// Lower case after parsing; "cdata" for a CDATA section; empty for text.
    QString tagName;
    /// The tag as it stood in the input, from "<" to ">".
    QString tagText;
    MyVector<MyHtmlElementAttribute> attributeV;
    bool isStartTag = true;
    bool isEndTag = false;
    bool isText = false;

    void addAttribute(const QString& name, const QString& value);
    void addAttribute2(const MyHtmlElementAttribute& attribute);
    /// The first attribute of that name ignoring case, or null. The pointer
    /// stays valid until the attributes change.
    const MyHtmlElementAttribute* getAttribute(const QString& name) const;
    /// The value of getAttribute, or a null text.
    QString getAttributeValue(const QString& name) const;
    bool containsAttribute(const QString& name) const;
    /// Raises std::out_of_range for an index outside the list.
    const MyHtmlElementAttribute& getAttributeAtIndex(int index) const;

    /// Fills textNonHtml. isLastTextNonBlank: whether the plain text so far
    /// ends with something other than a blank. isTextDecoded: the tokenizer
    /// has already decoded the character references of text, so they are
    /// not decoded a second time.
    void parseFillTextHtml(bool isLastTextNonBlank, bool isTextDecoded = false);

    /// A description for logs.
    QString toString() const;
};
