#pragma once

#include <memory>

class LinearLayout;
class MyPlayMp3;
class MyRefresh;
class MyStackDictItemSubPanel;
class MyToolBarButton;
class PopupWindow;
class SeekBar;
class TextView;
class View;
class ViewState;

/// The small pop-up that reads a dictionary entry or a note aloud: start or
/// stop, close, and a seek bar over the entry's characters. Speech only; no
/// source choice and no sleep timer.
class MyDictReadingUtil {
public:
    explicit MyDictReadingUtil(MyStackDictItemSubPanel* owner);
    ~MyDictReadingUtil() noexcept;
    MyDictReadingUtil(const MyDictReadingUtil&) = delete;
    MyDictReadingUtil& operator=(const MyDictReadingUtil&) = delete;

    std::weak_ptr<ViewState> windowState;
    std::weak_ptr<View> anchorLayout;
    MyStackDictItemSubPanel* owner;
    std::unique_ptr<MyPlayMp3> myPlayMp3;
    std::unique_ptr<PopupWindow> popupWindow;
    std::shared_ptr<MyToolBarButton> startStopButton;
    std::shared_ptr<MyToolBarButton> closeButton;
    std::shared_ptr<LinearLayout> contentLayout;
    std::shared_ptr<SeekBar> seekBar;
    std::shared_ptr<TextView> positionText;
    std::shared_ptr<TextView> lengthText;
    /// Always gone: the entry pop-up has no sleep timer.
    std::shared_ptr<TextView> timerText;

    void initMp3();
    void openReadingPopupWindow(const std::shared_ptr<ViewState>& state, const std::shared_ptr<View>& anchor);
    void showPopupWindow();
    std::shared_ptr<View> layout_readingseekbar();
    /// Stops a playing player and closes the pop-up when open.
    void closeReadingPopupWindow();
    bool isPopupOpen() const { return popupWindow != nullptr; }
    void startStopButtonClicked();
    void redrawPopupWindow();

private:
    std::unique_ptr<MyRefresh> m_seekRefresh;
    std::shared_ptr<ViewState> m_popupState;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};
