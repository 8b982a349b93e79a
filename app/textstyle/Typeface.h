#pragma once

#include <QFont>
#include <QString>

#include <memory>

/// A font description: family (null for the view's own), style and weight.
/// Shared typefaces are handed out as std::shared_ptr<const Typeface>; two
/// lookups of the same shared typeface give the same object.
class Typeface {
public:
    enum class Style { Normal, Italic };

    QString family;
    Style style = Style::Normal;
    /// 400 normal, 700 bold.
    int weight = 400;

    /// No family, normal, 400.
    static const std::shared_ptr<const Typeface>& DEFAULT();
    /// "Roboto Mono", normal, 400.
    static const std::shared_ptr<const Typeface>& MONOSPACE();
    /// "Roboto Serif", normal, 400.
    static const std::shared_ptr<const Typeface>& SERIF();

    /// A new typeface of the family, normal, 400.
    static std::shared_ptr<const Typeface> create(const QString& family);
    /// A copy of typeface (none: no family, normal, 400) with the style number
    /// applied: 1 bold, 2 italic, 3 both; any other number changes nothing.
    static std::shared_ptr<const Typeface> create2(const std::shared_ptr<const Typeface>& typeface, int style);
    /// The family, italic style and weight of a font.
    static std::shared_ptr<const Typeface> fromFont(const QFont& font);

    /// A font of this description (the size is left to the caller).
    QFont toFont() const;
    bool operator==(const Typeface& other) const = default;
};
