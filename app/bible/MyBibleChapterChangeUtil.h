#pragma once

#include <memory>

class MyStackBibleSubPanel;
class MyToolBarButton;

/// The faint previous- and next-chapter buttons over the bottom corners of
/// the Bible text; gone while the text scrolls by itself.
class MyBibleChapterChangeUtil {
public:
    MyBibleChapterChangeUtil();
    ~MyBibleChapterChangeUtil() noexcept;

    std::shared_ptr<MyToolBarButton> nextChapterButton;
    std::shared_ptr<MyToolBarButton> prevChapterButton;
    /// The sub-panel owns this utility.
    MyStackBibleSubPanel* myBibleSubPanel = nullptr;

    static constexpr int kAlpha = 100;

    void initLayout(MyStackBibleSubPanel* subPanel);
    void operation_PREV_CHAPTER();
    void operation_NEXT_CHAPTER();
    void openChapterPopupWindow();
    void closeChapterPopupWindow();
    void changeNightMode();
};
