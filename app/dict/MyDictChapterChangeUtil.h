#pragma once

#include <memory>

class MyStackDictItemSubPanel;
class MyToolBarButton;

/// The faint previous and next buttons over the bottom corners of an entry:
/// in an e-book they turn its chapters, under a result list its hits.
class MyDictChapterChangeUtil {
public:
    MyDictChapterChangeUtil();
    ~MyDictChapterChangeUtil() noexcept;

    std::shared_ptr<MyToolBarButton> nextChapterButton;
    std::shared_ptr<MyToolBarButton> prevChapterButton;
    /// The sub-panel owns this utility.
    MyStackDictItemSubPanel* myMyStackDictItemSubPanel = nullptr;

    void initLayout(MyStackDictItemSubPanel* subPanel);
    void operation_NEXT_CHAPTER();
    void operation_PREV_CHAPTER();
    void changeNightMode();
};
