/*
 * Ties a pair of chapter buttons to the Bible sub-panel: each press runs a callback into the panel
 * stored by initLayout, and does nothing while that pointer is null.
 */
#include "bible/MyBibleChapterChangeUtil.h"

#include "bible/MyStackBibleSubPanel.h"

MyBibleChapterChangeUtil::MyBibleChapterChangeUtil() = default;

MyBibleChapterChangeUtil::~MyBibleChapterChangeUtil() noexcept = default;

void MyBibleChapterChangeUtil::initLayout(MyStackBibleSubPanel* subPanel)
{
    // Stored before the buttons are set up, because their callbacks read it at each press.
    myBibleSubPanel = subPanel;
    initButtons([this] { operation_PREV_CHAPTER(); }, [this] { operation_NEXT_CHAPTER(); });
    openChapterPopupWindow();
}

void MyBibleChapterChangeUtil::operation_PREV_CHAPTER()
{
    if (myBibleSubPanel)
        myBibleSubPanel->operation_BIBLE_PREV_CHAPTER();
}

void MyBibleChapterChangeUtil::operation_NEXT_CHAPTER()
{
    if (myBibleSubPanel)
        myBibleSubPanel->operation_BIBLE_NEXT_CHAPTER();
}
