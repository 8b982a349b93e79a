#pragma once

#include "uiutil/MyChapterChangeButtons.h"

class MyStackBibleSubPanel;

/// The faint previous- and next-chapter buttons over the bottom corners of
/// the Bible text; gone while the text scrolls by itself.
class MyBibleChapterChangeUtil : public MyChapterChangeButtons {
public:
    MyBibleChapterChangeUtil();
    ~MyBibleChapterChangeUtil() noexcept override;

    /// The sub-panel owns this utility.
    MyStackBibleSubPanel* myBibleSubPanel = nullptr;

    void initLayout(MyStackBibleSubPanel* subPanel);
    void operation_PREV_CHAPTER();
    void operation_NEXT_CHAPTER();
};
