/*
 * Lays out one chooser row, with a fixed 32 by 32 image and a text beside it, both centred
 * vertically. Image and text start without content; the adapter sets them on each new row before
 * building its widget.
 */
#include "bookmark/MyBookmarkIconChooserListLayout.h"

#include "textstyle/Typeface.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/TextView.h"

MyBookmarkIconChooserListLayout::MyBookmarkIconChooserListLayout()
    : imageView(std::make_shared<ImageView>()), textView(std::make_shared<TextView>())
{
    setOrientation(HORIZONTAL);
    layout_width = MATCH_PARENT;
    layout_height = WRAP_CONTENT;
    setPadding(5, 4, 5, 4);

    imageView->id = QStringLiteral("iconChooserImage");
    imageView->layout_width = 32;
    imageView->layout_height = 32;
    imageView->layout_gravity = QStringLiteral("center_vertical");
    imageView->layout_marginRight = 10;

    textView->id = QStringLiteral("iconChooserText");
    textView->layout_width = MATCH_PARENT;
    textView->layout_height = WRAP_CONTENT;
    textView->layout_gravity = QStringLiteral("center_vertical");
    textView->typeface = Typeface::create2(nullptr, 1)->toFont();

    // The order of adding is the order on screen: the image has to come first to stand before the
    // text.
    addView(imageView);
    addView(textView);
}
