#pragma once

#include "uiutilandroid/LinearLayout.h"

#include <QIcon>

class ImageView;
class MyToolBarButton;
class TextView;

/// The title row of a bubble page: back button, the module name with a down
/// arrow, a flexible gap, the previous arrow, the item's title and the next
/// arrow, over a thin separator line. The page fills in texts and actions.
class MyTitleBubbleLayout : public LinearLayout {
public:
    MyTitleBubbleLayout();

    std::shared_ptr<LinearLayout> titleBackgroundLayout;
    std::shared_ptr<TextView> titleDatabaseTextView;
    std::shared_ptr<TextView> titleCurrentTextView;
    std::shared_ptr<MyToolBarButton> titlePrevResultToolbarButton;
    std::shared_ptr<MyToolBarButton> titleNextResultToolbarButton;
    std::shared_ptr<MyToolBarButton> titleLogoButton;
    std::shared_ptr<ImageView> titleSeparatorImageView;
    /// The size of both texts; 0 until the first font set-up.
    int titleFontSize = 0;

    void myInit();
    /// The bold "BIBLE" family at the base UI size on both texts; a failure leaves them as they were.
    void initTitleFontName();
    /// Colours of the current day or night mode; re-tints the images already set.
    void changeNightMode();
    void setTitleLogoImageDrawable(const QIcon& image);
    void setTitlePrevResultToolbarImageDrawable(const QIcon& image);
    void setTitleNextResultToolbarImageDrawable(const QIcon& image);
    void setTitlePrevResultToolbarImage();
    void setTitleNextResultToolbarImage();
    /// The small down arrow at the right of the module name, in the title text colour.
    void addTitleDatabaseTextViewArrowIcon();

    ViewWidget* buildCustomWidget(ViewState* state) override;

private:
    void setTitleLogoImage();
    std::shared_ptr<LinearLayout> m_innerLayout;
    std::shared_ptr<LinearLayout> m_textRow;
    std::shared_ptr<TextView> m_gap;
};
