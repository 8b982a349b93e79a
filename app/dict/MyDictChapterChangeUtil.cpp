/*
 * Passes presses of the previous and next buttons to the sub-panel given to initLayout, as steps
 * through its search results; until a sub-panel is set, the operations do nothing.
 */
#include "dict/MyDictChapterChangeUtil.h"

#include "dict/MyStackDictItemSubPanel.h"

#include "uiutil/MyToolBarButton.h"

MyDictChapterChangeUtil::MyDictChapterChangeUtil() = default;

MyDictChapterChangeUtil::~MyDictChapterChangeUtil() noexcept = default;

void MyDictChapterChangeUtil::initLayout(MyStackDictItemSubPanel* subPanel)
{
    myMyStackDictItemSubPanel = subPanel;
    initButtons([this] { operation_PREV_CHAPTER(); }, [this] { operation_NEXT_CHAPTER(); });
    // The buttons are used without a null check, so this has to come after initButtons.
    for (auto* button : {prevChapterButton.get(), nextChapterButton.get()}) {
        button->layout_width = 64;
        button->layout_height = 64;
    }
}

void MyDictChapterChangeUtil::operation_NEXT_CHAPTER()
{
    if (myMyStackDictItemSubPanel)
        myMyStackDictItemSubPanel->operation_SEARCH_RESULT_NEXT();
}

void MyDictChapterChangeUtil::operation_PREV_CHAPTER()
{
    if (myMyStackDictItemSubPanel)
        myMyStackDictItemSubPanel->operation_SEARCH_RESULT_PREV();
}
