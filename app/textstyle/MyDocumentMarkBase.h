#pragma once

#include <QString>

#include <optional>

/// An element that is open while the HTML reader (and the editor conversion)
/// walks a text; what it answers styles the text emitted inside it. Every
/// answer is none unless the kind of mark says otherwise.
class MyDocumentMarkBase {
public:
    enum class Kind {
        Bold, Italic, Big, Small, Font, Monospace, Underline, StrikeThrough, Sup, Sub, Href, Blockquote, Header, Center
    };
    enum class Decoration { Underline, LineThrough };

    virtual ~MyDocumentMarkBase() noexcept = default;
    virtual Kind kind() const = 0;

    virtual std::optional<quint32> getColor() const { return std::nullopt; }
    virtual std::optional<quint32> getBackgroundColor() const { return std::nullopt; }
    /// Null for none.
    virtual QString getFontFamily() const { return QString(); }
    virtual std::optional<int> getFontSize() const { return std::nullopt; }
    virtual std::optional<double> getRelativeFontSize() const { return std::nullopt; }
    /// 700 for bold.
    virtual std::optional<int> getFontWeight() const { return std::nullopt; }
    /// True for italic.
    virtual std::optional<bool> getFontStyle() const { return std::nullopt; }
    virtual std::optional<Decoration> getTextDecoration() const { return std::nullopt; }
    virtual bool isSup() const { return false; }
    virtual bool isSub() const { return false; }
};
