#pragma once

#include "textstyle/MyDocumentMarkBase.h"

class MyHtmlElement;

/// Opened by "font" and "span": colours, family, size, weight and style read
/// from the element's attributes and its "style" declarations.
class MyDocumentFont : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::Font; }

    std::optional<quint32> color;
    std::optional<quint32> bgColor;
    QString face;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<int> size;

    /// The mark of a "font" or "span" element: "color", "bgcolor", "face" and
    /// the "style" declarations font-family, font-weight, font-style,
    /// font-size (pt and px dropped), color and background-color, each
    /// compared from the first character of its declaration.
    static MyDocumentFont fromElement(const MyHtmlElement& element);
    /// A text colour: "@" and a colour name as written, else a colour name or
    /// "#" colour in lower case, else an integer; -1 and unreadable texts give
    /// none. Alpha 0 becomes opaque.
    static std::optional<quint32> getColorFromHtmlColor(const QString& text, bool allowNamed = true);

    std::optional<quint32> getColor() const override { return color; }
    std::optional<quint32> getBackgroundColor() const override { return bgColor; }
    QString getFontFamily() const override { return face; }
    std::optional<int> getFontSize() const override { return size; }
    std::optional<int> getFontWeight() const override
    {
        return bold && *bold ? std::optional<int>(700) : std::nullopt;
    }
    std::optional<bool> getFontStyle() const override
    {
        return italic && *italic ? std::optional<bool>(true) : std::nullopt;
    }
};
