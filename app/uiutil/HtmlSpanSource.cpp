/*
 * Turns HTML into a styled span through a replaceable reader shared by the whole program. Without
 * a reader the result is plain text, and size, colour and link detection have no effect.
 */
#include "uiutil/HtmlSpanSource.h"

#include "prgutil/FontProperty.h"
#include "uiutilandroid/TextSpan.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtilString.h"

namespace {
HtmlSpanSource::Reader& reader()
{
    static HtmlSpanSource::Reader r;
    return r;
}
} // namespace

// Affects later calls only; an empty reader brings the plain text back.
void HtmlSpanSource::setReader(Reader r) { reader() = std::move(r); }

std::shared_ptr<const StyledSpan> HtmlSpanSource::fromHtml(const QString& html, std::optional<double> fontSize,
                                                           std::optional<QColor> color, bool detectLinks)
{
    if (reader())
        return reader()(html, fontSize, color, detectLinks);
    // The control that shows the span gives it its size and colour.
    return std::make_shared<TextSpan>(MyUtilString::htmlToPlain(html));
}

std::shared_ptr<const StyledSpan> HtmlSpanSource::fromHtmlWithTextView(const QString& html, const TextView& textView)
{
    // A size of zero or less counts as unset. Links are always detected on this path.
    const double size = textView.textSize > 0 ? textView.textSize : 16;
    const QColor colour = textView.textColor ? *textView.textColor
                                             : LegacyExtensions::toColor(FontProperty::getProgramForeground());
    return fromHtml(html, size, colour, true);
}
