/*
 * Builds the text form of one written piece, with its attribute set if present.
 */
#include "textstyle/MyTextFormatHtmlTag.h"

QString MyTextFormatHtmlTag::toString() const
{
    if (!attributeSet)
        return text;
    return text + QLatin1Char(' ') + attributeSet->toString();
}
