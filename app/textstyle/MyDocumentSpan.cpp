/*
 * Builds a Qt character format from the style fields that a span sets, leaving the others unset so
 * that they can be inherited.
 */
#include "textstyle/MyDocumentSpan.h"

#include <QBrush>
#include <QColor>

#include <cmath>

QTextCharFormat MyDocumentSpan::charFormat() const
{
    QTextCharFormat format;
    if (!family.isEmpty())
        format.setFontFamilies({family});
    // Rounds to whole pixels with a floor of 1: 13.5 becomes 14, and 0.3 becomes 1 rather than 0.
    if (size && *size > 0)
        format.setProperty(QTextFormat::FontPixelSize, qMax(1, static_cast<int>(std::lround(*size))));
    if (bold)
        format.setFontWeight(QFont::Bold);
    if (italic)
        format.setFontItalic(true);
    if (underline)
        format.setFontUnderline(true);
    if (strikeThrough)
        format.setFontStrikeOut(true);
    if (color)
        format.setForeground(QColor::fromRgba(*color));
    if (background)
        format.setBackground(QColor::fromRgba(*background));
    if (!linkAddress.isNull()) {
        format.setAnchor(true);
        format.setAnchorHref(linkAddress);
    }
    return format;
}
