#include "dict/MyDictChapterChangeUtil.h"

#include "dict/MyStackDictItemSubPanel.h"

#include "prgutil/PlatformUtil.h"
#include "uiutil/MyToolBarButton.h"
#include "util/MyUtil.h"

namespace {
constexpr int kAlpha = 100;
}

MyDictChapterChangeUtil::MyDictChapterChangeUtil()
    : nextChapterButton(std::make_shared<MyToolBarButton>()), prevChapterButton(std::make_shared<MyToolBarButton>())
{
}

MyDictChapterChangeUtil::~MyDictChapterChangeUtil() noexcept = default;

void MyDictChapterChangeUtil::initLayout(MyStackDictItemSubPanel* subPanel)
{
    myMyStackDictItemSubPanel = subPanel;
    const auto setUp = [this](MyToolBarButton& button, const char* tooltip, const QIcon& icon,
                              void (MyDictChapterChangeUtil::*action)()) {
        button.setMyTooltipText(MyUtil::fordit2(tooltip));
        button.setImageDrawable(icon);
        button.setMyAlpha(kAlpha);
        button.layout_width = 64;
        button.layout_height = 64;
        button.setOnClickListener([this, action] {
            try {
                (this->*action)();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
        SpecUtil::setButtonBackgroundDrawable(&button);
    };
    setUp(*prevChapterButton, "Previous_chapter", SpecUtil::getBibleChapterPreviousIcon(prevChapterButton.get()),
          &MyDictChapterChangeUtil::operation_PREV_CHAPTER);
    prevChapterButton->id = QStringLiteral("chapterPrevButton");
    setUp(*nextChapterButton, "Next_chapter", SpecUtil::getBibleChapterNextIcon(nextChapterButton.get()),
          &MyDictChapterChangeUtil::operation_NEXT_CHAPTER);
    nextChapterButton->id = QStringLiteral("chapterNextButton");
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

void MyDictChapterChangeUtil::changeNightMode()
{
    for (const auto& button : {prevChapterButton, nextChapterButton}) {
        if (!button->baseImage.isNull()) {
            button->setImageDrawable(button == prevChapterButton
                                         ? SpecUtil::getBibleChapterPreviousIcon(button.get())
                                         : SpecUtil::getBibleChapterNextIcon(button.get()));
            button->setMyAlpha(kAlpha);
        }
        SpecUtil::setButtonBackgroundDrawable(button.get());
    }
}
