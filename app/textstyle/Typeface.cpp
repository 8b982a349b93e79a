/*
 * Builds immutable font descriptions and converts them to and from QFont. The three shared
 * typefaces are made once, on first use, and handed out by reference; the other factories return a
 * new object per call.
 */
#include "textstyle/Typeface.h"

namespace {

std::shared_ptr<const Typeface> make(const QString& family)
{
    auto t = std::make_shared<Typeface>();
    t->family = family;
    return t;
}

} // namespace

const std::shared_ptr<const Typeface>& Typeface::DEFAULT()
{
    static const std::shared_ptr<const Typeface> typeface = make(QString());
    return typeface;
}

const std::shared_ptr<const Typeface>& Typeface::MONOSPACE()
{
    static const std::shared_ptr<const Typeface> typeface = make(QStringLiteral("Roboto Mono"));
    return typeface;
}

const std::shared_ptr<const Typeface>& Typeface::SERIF()
{
    static const std::shared_ptr<const Typeface> typeface = make(QStringLiteral("Roboto Serif"));
    return typeface;
}

std::shared_ptr<const Typeface> Typeface::create(const QString& family) { return make(family); }

std::shared_ptr<const Typeface> Typeface::create2(const std::shared_ptr<const Typeface>& typeface, int style)
{
    // Works on a copy, since the typeface passed in may be one of the shared ones.
    auto copy = std::make_shared<Typeface>();
    if (typeface)
        *copy = *typeface;
    switch (style) {
    // Flags are only added: style 1 on an italic typeface gives bold italic, and 0 removes
    // nothing.
    case 1:
        copy->weight = 700;
        break;
    case 2:
        copy->style = Style::Italic;
        break;
    case 3:
        copy->weight = 700;
        copy->style = Style::Italic;
        break;
    default:
        break;
    }
    return copy;
}

std::shared_ptr<const Typeface> Typeface::fromFont(const QFont& font)
{
    auto t = std::make_shared<Typeface>();
    t->family = font.family();
    t->style = font.italic() ? Style::Italic : Style::Normal;
    // Weights collapse to two steps: a DemiBold font (600) becomes 400.
    t->weight = font.weight() >= QFont::Bold ? 700 : 400;
    return t;
}

QFont Typeface::toFont() const
{
    QFont font;
    // Without a family the QFont keeps the application's default one.
    if (!family.isEmpty())
        font.setFamilies({family});
    font.setItalic(style == Style::Italic);
    font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    return font;
}
