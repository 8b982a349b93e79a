/*
 * Keeps an icon button's image, tint, tooltip and enabled state, and passes changes on through
 * updateWidget. The colour variant uses the same image path but chooses both icon and tint from
 * its colour.
 */
#include "uiutil/MyToolBarButton.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

MyToolBarButton::MyToolBarButton(const std::optional<QString>& text)
{
    enabled = true;
    tooltipText = text;
    myInit();
}

void MyToolBarButton::myInit()
{
    onLongClickListener = [this] { onLongClick(); };
    // A new button has no image yet; on a later call the one already given is shown again.
    if (!baseImage.isNull())
        setImageDrawable(baseImage);
    padding = 6;
    paddingLeft = paddingTop = paddingRight = paddingBottom = 6;
    SpecUtil::setButtonBackgroundDrawable(this);
    updateWidget();
}

bool MyToolBarButton::onLongClick()
{
    if (!tooltipText)
        return false;
    if (!tooltipText->isEmpty())
        MyUtil::myToast(*tooltipText + QStringLiteral("  "), false);
    return true;
}

void MyToolBarButton::setImageDrawable(const QIcon& img)
{
    image = img;
    baseImage = img;
    updateWidget();
}

void MyToolBarButton::setEnabled(bool flag)
{
    // The alpha changes only when the state flips, so repeating the same state leaves the tint
    // alone.
    if (flag != enabled)
        setMyAlpha(flag ? 255 : 100);
    enabled = flag;
    updateWidget();
}

void MyToolBarButton::setMyAlpha(int alpha)
{
    if (!tint)
        return;
    const quint32 argb = LegacyExtensions::argb(alpha, tint->red(), tint->green(), tint->blue());
    tint = LegacyExtensions::toColorWithAlpha(argb);
    updateWidget();
}

void MyToolBarButton::setMyTooltipText(const std::optional<QString>& text)
{
    tooltipText = text;
    updateWidget();
}

MyToolBarColorButton::MyToolBarColorButton(const std::optional<QString>& text, std::optional<quint32> colour)
    : MyToolBarButton(text)
{
    showColor(colour);
    myInit();
}

void MyToolBarColorButton::setColor(std::optional<quint32> colour)
{
    showColor(colour);
    // showColor sets the tint after setImageDrawable has already refreshed the widget, so a second
    // refresh is needed to show it.
    updateWidget();
}

void MyToolBarColorButton::showColor(std::optional<quint32> colour)
{
    color = colour;
    if (colour) {
        // The swatch icon gets its colour from the tint alone.
        setImageDrawable(SpecUtil::getFillColorIcon());
        tint = LegacyExtensions::toColor(*colour);
        return;
    }
    // An untinted swatch would read as black: no colour is an empty one.
    setImageDrawable(SpecUtil::getAssetImage(QStringLiteral("icon_fill_color_none")));
    tint = LegacyExtensions::toColor(FontProperty::getNavBarIconForeground());
}
