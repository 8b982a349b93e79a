#pragma once

#include "uiutilandroid/StyledSpan.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TextView;

/// Turns a text in the program's HTML dialect into styled text for the
/// common controls (messages, list titles). The text model installs its
/// reader; until it does, the text's plain form is shown.
class HtmlSpanSource {
public:
    using Reader = std::function<std::shared_ptr<const StyledSpan>(
        const QString& html, std::optional<double> fontSize, std::optional<QColor> color, bool detectLinks)>;
    /// Null restores the plain-text fallback.
    static void setReader(Reader reader);
    static std::shared_ptr<const StyledSpan> fromHtml(const QString& html, std::optional<double> fontSize,
                                                      std::optional<QColor> color, bool detectLinks);
    /// With the text view's size (16 when it has none) and colour (the program
    /// text colour when it has none), links active.
    static std::shared_ptr<const StyledSpan> fromHtmlWithTextView(const QString& html, const TextView& textView);
};
