/*
 * Holds two callbacks installed from outside, one giving images by name and one a font size, and
 * falls back to a null icon or the default text size while none is set.
 */
#include "uiutilandroid/ViewHooks.h"

#include "uiutilandroid/ViewWidget.h"
#include "util/MyUtil.h"

namespace {
// Made on first use, so it can be set during static initialisation too.
ViewHooks::AssetImageSource& assetSource()
{
    static ViewHooks::AssetImageSource source;
    return source;
}

ViewHooks::FontSizeSource& fontSizeSource()
{
    static ViewHooks::FontSizeSource source;
    return source;
}
} // namespace

void ViewHooks::setBibleFontSizeSource(FontSizeSource source) { fontSizeSource() = std::move(source); }

double ViewHooks::bibleFontSize()
{
    const auto& source = fontSizeSource();
    return source ? source() : ViewWidget::defaultTextSize();
}

void ViewHooks::setAssetImageSource(AssetImageSource source) { assetSource() = std::move(source); }

QIcon ViewHooks::assetImage(const QString& name)
{
    const auto& source = assetSource();
    return source ? source(name) : QIcon();
}

void ViewHooks::notice(const QString& text) { MyUtil::println(text); }
