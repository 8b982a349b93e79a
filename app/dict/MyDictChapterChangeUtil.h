#pragma once

#include "uiutil/MyChapterChangeButtons.h"

class MyStackDictItemSubPanel;

/// The faint previous and next buttons over the bottom corners of an entry:
/// in an e-book they turn its chapters, under a result list its hits.
class MyDictChapterChangeUtil : public MyChapterChangeButtons {
public:
    MyDictChapterChangeUtil();
    ~MyDictChapterChangeUtil() noexcept override;

    /// The sub-panel owns this utility.
    MyStackDictItemSubPanel* myMyStackDictItemSubPanel = nullptr;

    void initLayout(MyStackDictItemSubPanel* subPanel);
    void operation_NEXT_CHAPTER();
    void operation_PREV_CHAPTER();
};
