#pragma once

#include <QIcon>
#include <QPointer>

#include <memory>
#include <optional>

class ImageView;
class LinearLayout;
class MyToolBarButton;
class TextView;
class ViewState;
class ViewWidget;

/// The title bar of the main panels other than the Bible panel: a left
/// button (menu or back), a centred title and two buttons on the right.
class MyTitleStackLayout {
public:
    MyTitleStackLayout();
    ~MyTitleStackLayout() noexcept;

    std::shared_ptr<LinearLayout> titleMainLayout;
    std::shared_ptr<TextView> titleStackTextView;
    std::shared_ptr<MyToolBarButton> titleStackButton;
    std::shared_ptr<MyToolBarButton> titleLogoButton;
    std::shared_ptr<MyToolBarButton> titlePreviousButton;
    std::shared_ptr<ImageView> titleSeparatorImageView;
    /// 0 until first used; then the base UI font size unless the owner set one.
    int titleFontSize = 0;

    void myInit();
    /// The title in the Bible font, bold; errors are ignored.
    void initTitleFontName();
    void changeNightMode();
    void setTitleLogoImageDrawable(const QIcon& image);
    void setTitleStackImageDrawable(const QIcon& image);
    void setTitlePreviousImageDrawable(const QIcon& image);
    ViewWidget* buildCustomWidget(ViewState* state);

    /// Colours the system bars from the title-bar colours (see getStatusBarColor).
    static void colorizeStatusBar();
    /// The colour the system bars were last given (0xAARRGGBB), none before.
    static std::optional<quint32> getStatusBarColor();
    /// Padding 8, 48 x 0.7 plus paddings times the icon size multiplier, the pressed colour.
    static void sizeTitleButton(MyToolBarButton* button);
    /// The Bible font family in bold, none when the family is the platform default.
    static std::optional<QFont> titleTypeface();

private:
    std::shared_ptr<LinearLayout> m_innerLayout;
    std::shared_ptr<LinearLayout> m_titleBox;
};
