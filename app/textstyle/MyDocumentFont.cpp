/*
 * Turns the attributes and style declarations of one element into the values its mark answers
 * with. Plain attributes are read first, then the style declarations overwrite them from left to
 * right. Colours stay text until the end, so attribute and declaration pass through the same
 * conversion.
 */
#include "textstyle/MyDocumentFont.h"

#include "util/MyColor.h"
#include "util/MyHtmlElement.h"

std::optional<quint32> MyDocumentFont::getColorFromHtmlColor(const QString& text, bool allowNamed)
{
    if (text.isEmpty())
        return std::nullopt;
    std::optional<quint32> color;
    if (allowNamed && text.startsWith(QLatin1Char('@'))) {
        color = MyColor::getColor(text.mid(1));
    } else {
        color = MyColor::getColor(text.toLower());
        if (!color) {
            bool ok = false;
            // Reached only when the text is no known colour; the number is cut to 32 bits, so
            // "-16776961" gives 0xFF0000FF.
            const qint64 value = text.trimmed().toLongLong(&ok);
            if (ok && value != -1)
                color = static_cast<quint32>(value);
        }
    }
    // "255" arrives as 0x000000FF and leaves as 0xFF0000FF; a fully transparent colour therefore
    // cannot be expressed.
    if (color && (*color & 0xFF000000u) == 0)
        *color |= 0xFF000000u;
    return color;
}

MyDocumentFont MyDocumentFont::fromElement(const MyHtmlElement& element)
{
    QString color = element.getAttributeValue(QStringLiteral("color"));
    QString bgColor = element.getAttributeValue(QStringLiteral("bgcolor"));
    MyDocumentFont mark;
    mark.face = element.getAttributeValue(QStringLiteral("face"));
    const QString style = element.getAttributeValue(QStringLiteral("style"));
    if (!style.isEmpty()) {
        for (const QString& declaration : style.split(QLatin1Char(';'))) {
            const auto rest = [&](const char* prefix) {
                return declaration.mid(static_cast<qsizetype>(qstrlen(prefix))).trimmed();
            };
            if (declaration.startsWith(QLatin1String("font-family:"))) {
                mark.face = rest("font-family:");
            } else if (declaration.startsWith(QLatin1String("font-weight:"))) {
                // Any other value stores false, which getFontWeight reports as no answer, so
                // "normal" does not cancel the bold of an enclosing mark.
                mark.bold = rest("font-weight:") == QLatin1String("bold");
            } else if (declaration.startsWith(QLatin1String("font-style:"))) {
                mark.italic = rest("font-style:") == QLatin1String("italic");
            } else if (declaration.startsWith(QLatin1String("font-size:"))) {
                QString value = rest("font-size:");
                value.remove(QLatin1String("pt"));
                value.remove(QLatin1String("px"));
                bool ok = false;
                // "12pt" gives 12; "1.5em" is no integer and leaves an earlier size standing, as 0
                // does.
                const int size = value.trimmed().toInt(&ok);
                if (ok && size != 0)
                    mark.size = size;
            } else if (declaration.startsWith(QLatin1String("color:"))) {
                color = rest("color:");
            } else if (declaration.startsWith(QLatin1String("background-color:"))) {
                bgColor = rest("background-color:");
            }
        }
    }
    mark.color = getColorFromHtmlColor(color, true);
    mark.bgColor = getColorFromHtmlColor(bgColor, false);
    return mark;
}
