#pragma once

#include "util/MyHtmlElement.h"
#include "util/MyVector.h"

#include <QString>

#include <memory>

/// A tolerant tokenizer of HTML and XML into a flat list of elements, with a
/// pull reader that tracks the open tags. It never rejects markup: what it
/// cannot read as a tag becomes text. Set the flags, call parse once, then
/// read elemV by index or in order with hasNext/next.
class MyHTMLParser {
public:
    using Element = std::shared_ptr<MyHtmlElement>;

    MyHTMLParser();

    /// The elements in input order.
    MyVector<Element> elemV;
    /// Decode character references in text outside tags.
    bool isDecodeText = true;
    /// Decode character references in attribute values.
    bool isDecodeAttribute = false;
    /// Fix the elements after tokenizing (plain text, br as self-closed).
    bool isFixElement = false;
    /// While fixing, give self-closed br and hr tags their HTML form.
    bool isConvertXMLToHtml = false;
    /// While reading with next, treat start tags that are never closed as self-closed.
    bool isCorrectStartEnd = true;
    /// Fix-up state: whether the plain text so far ends with a non-blank.
    bool isLastTextNonBlank = false;
    /// Index of the element last returned by next; -1 after parse.
    int position = 0;
    Element currentElem;
    /// The start tags next has passed that are still open, innermost last.
    MyVector<Element> stackV;
    /// Open tags kept by pushPop only.
    MyVector<Element> pushPopV;

    /// Replaces elemV with the elements of text and resets the reading state.
    /// A failure inside is shown in the error dialog; the elements read up
    /// to it stay.
    void parse(const QString& text);
    void initStack();
    bool hasNext() const;
    /// The next element, or null at the end.
    Element next();
    /// Raises std::out_of_range for an index outside the list.
    Element getElem(int index) const;
    /// The first element at or after start whose tag name equals tagName
    /// ignoring case, or null.
    Element getNextElement(const QString& tagName, int start) const;
    /// Keeps pushPopV: start tags are pushed, an end tag removes the oldest
    /// open tag of its name.
    void pushPop(const Element& element);
    void fixElement(const Element& element);

    /// The text of a character reference (with or without "&" and ";"), or
    /// a null text when it is not one the parser knows.
    static QString getHtmlDecodedCode(const QString& name);
    /// The text with every known character reference replaced.
    static QString getHtmlDecodedStr(const QString& text);

private:
    void tokenize(const QString& text);
};
