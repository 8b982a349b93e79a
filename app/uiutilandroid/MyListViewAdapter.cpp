/*
 * Builds one kind of list row, an icon followed by a label, by filling in default parameters and
 * options and passing them to the widgets together with the view objects.
 */
#include "uiutilandroid/MyListViewAdapter.h"

#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/ImageViewWidget.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/LinearLayoutWidget.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/TextViewWidget.h"
#include "uiutilandroid/ViewHooks.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"

ViewWidget* MyListViewAdapter::layout_mp3_list(ViewState* state, LinearLayout* rowLayout, ImageView* imageView,
                                               TextView* textView)
{
    ViewWidgetParams iconParams = ViewWidgetParams::sized(48, 48);
    iconParams.id = QStringLiteral("icon");
    iconParams.layout_marginTop = 4;
    iconParams.layout_marginLeft = 4;
    iconParams.layout_marginRight = 10;
    iconParams.layout_gravity = QStringLiteral("center_vertical");
    ImageViewWidgetOptions iconOptions;
    iconOptions.image = ViewHooks::assetImage(QStringLiteral("icon_ok.png"));
    auto* icon = new ImageViewWidget(state, imageView, iconParams, iconOptions);

    ViewWidgetParams labelParams = ViewWidgetParams::sized(-2, -2);
    labelParams.id = QStringLiteral("label");
    labelParams.layout_gravity = QStringLiteral("center_vertical");
    TextViewWidgetOptions labelOptions;
    // When the colour text yields no value, 0 is converted instead.
    labelOptions.color = LegacyExtensions::toColor(MyColor::getColor(QStringLiteral("#202020")).value_or(0));
    labelOptions.fontSize = 20;
    labelOptions.maxLines = 1;
    auto* label = new TextViewWidget(state, textView, labelParams, labelOptions);

    LinearLayoutWidgetOptions rowOptions;
    // Both widgets are created without a parent and reach the row through this list, the icon
    // first. The caller gets the row as a plain pointer and has to place it, as
    // ListViewWidget::makeRow does with setParent.
    rowOptions.children = {icon, label};
    return new LinearLayoutWidget(state, rowLayout, ViewWidgetParams::sized(-2, -2), rowOptions);
}
