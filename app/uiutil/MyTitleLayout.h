#pragma once

#include "uiutilandroid/LinearLayout.h"

#include <QIcon>

class ImageView;
class MyToolBarButton;
class TextView;

/// The title bar of the Bible reading panel (also of the verse chooser and
/// the download screen): a left button, a row of short texts and three
/// buttons on the right.
class MyTitleLayout : public LinearLayout {
public:
    MyTitleLayout();

    std::shared_ptr<LinearLayout> titleMainLayout;
    std::shared_ptr<TextView> titleDatabaseTextView;
    std::shared_ptr<TextView> titleCurrentTextView;
    std::shared_ptr<MyToolBarButton> titleLogoButton;
    std::shared_ptr<MyToolBarButton> titlePreviousButton;
    std::shared_ptr<MyToolBarButton> titleStackButton;
    std::shared_ptr<MyToolBarButton> title3Button;
    std::shared_ptr<ImageView> titleSeparatorImageView;
    /// The very same view as titleCurrentTextView.
    std::shared_ptr<TextView> titleBookTextView;
    std::shared_ptr<TextView> titleChapterTextView;
    std::shared_ptr<TextView> titleVerseTextView;
    int titleFontSize = 0;

    void myInit();
    void initTitleFontName();
    /// Recolours; the third button is gone afterwards until its owner shows it again.
    void changeNightMode();
    void setTitleLogoImageDrawable(const QIcon& image);
    void setTitlePreviousImageDrawable(const QIcon& image);
    void setTitleStackImageDrawable(const QIcon& image);
    void setTitle3ImageDrawable(const QIcon& image);
    void setTitleLogoImage();
    void setTitlePreviousImage();
    void setTitleStackImage();
    void setTitle3Image();
    /// A small down arrow at the right of the current reference, in the title text colour.
    void addTitleCurrentTextViewArrowIcon();

    ViewWidget* buildCustomWidget(ViewState* state) override;

private:
    std::shared_ptr<LinearLayout> m_innerLayout;
    std::shared_ptr<LinearLayout> m_textBox;
    std::shared_ptr<LinearLayout> m_textRow;
};
