#pragma once

#include <QIcon>
#include <QString>

#include <functional>

/// What the view layer needs from the appearance services, handed in by them
/// at start-up so that this layer includes none of their headers.
class ViewHooks {
public:
    using AssetImageSource = std::function<QIcon(const QString& name)>;
    /// Where built-in images ("icon_empty.png", "icon_ok.png") come from;
    /// null restores the default (no image).
    static void setAssetImageSource(AssetImageSource source);
    /// The asset of that name, or a null icon when none is known.
    static QIcon assetImage(const QString& name);

    using FontSizeSource = std::function<double()>;
    /// The Bible text size, which TextView::setMaxEms measures with when the
    /// view has no size of its own; null restores the default text size.
    static void setBibleFontSizeSource(FontSizeSource source);
    static double bibleFontSize();

    /// A console notice (layout fallbacks, bad gravity texts).
    static void notice(const QString& text);
};
