#pragma once

#include "uiutilandroid/StyledSpan.h"

#include <memory>

class View;

/// A control standing inside styled text as one placeholder character. Only
/// a text view counts in text positions (its plain text or its own styled
/// text); any other control takes no position.
class EmbeddedSpan : public StyledSpan {
public:
    EmbeddedSpan() = default;
    explicit EmbeddedSpan(std::shared_ptr<View> view) : element(std::move(view)) {}

    std::shared_ptr<View> element;

    /// Whether the element takes one position in the text.
    bool counts() const;
    /// U+FFFC for a counting element, else the empty text.
    QString toPlainText() const override;
    void writeTo(QTextCursor& cursor, const QTextCharFormat& inherited) const override;
    /// The element's own text.
    QString copyText(int from, int to) const override;
};
