#pragma once

#include "uiutilandroid/ImageButton.h"

#include <any>

/// Every icon button of the program: an image button that keeps its tooltip,
/// the image it was given before tinting (to tint it again after a colour
/// change), a free tag for its owner and an enabled state shown by the
/// tint's transparency.
class MyToolBarButton : public ImageButton {
public:
    explicit MyToolBarButton(const std::optional<QString>& tooltip = std::nullopt);

    /// Free value for the owner (an action, a colour, a menu item id); never read here.
    std::any tag1;
    /// The image as last set, before tinting; null for none.
    QIcon baseImage;

    /// Long click shows the tooltip; padding 6; the pressed colour of buttons.
    void myInit();
    /// Shows the tooltip as a long message; false when there is no tooltip.
    bool onLongClick();
    /// Sets both the shown image and the base image.
    void setImageDrawable(const QIcon& image);
    /// A changed state makes the tint 255 (enabled) or 100 (disabled) opaque.
    void setEnabled(bool flag);
    /// Replaces the tint's alpha; nothing without a tint.
    void setMyAlpha(int alpha);
    void setMyTooltipText(const std::optional<QString>& text);
};

/// A toolbar button that shows a colour swatch.
class MyToolBarColorButton : public MyToolBarButton {
public:
    /// Colour as 0xAARRGGBB (alpha 0 counts as opaque); none shows an empty swatch in the icon colour.
    explicit MyToolBarColorButton(const std::optional<QString>& tooltip = std::nullopt,
                                  std::optional<quint32> colour = 0u);

    std::optional<quint32> color;

    std::optional<quint32> getColor() const { return color; }
    void setColor(std::optional<quint32> colour);

private:
    void showColor(std::optional<quint32> colour);
};
