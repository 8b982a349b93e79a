#include "bible/MyBibleChapterChangeUtil.h"

#include "bible/MyStackBibleSubPanel.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/MyToolBarButton.h"
#include "util/MyUtil.h"

MyBibleChapterChangeUtil::MyBibleChapterChangeUtil()
    : nextChapterButton(std::make_shared<MyToolBarButton>()), prevChapterButton(std::make_shared<MyToolBarButton>())
{
}

MyBibleChapterChangeUtil::~MyBibleChapterChangeUtil() noexcept = default;

void MyBibleChapterChangeUtil::initLayout(MyStackBibleSubPanel* subPanel)
{
    myBibleSubPanel = subPanel;
    const auto setUp = [this](MyToolBarButton& button, const char* tooltip, const QIcon& icon,
                              void (MyBibleChapterChangeUtil::*action)()) {
        button.setMyTooltipText(MyUtil::fordit2(tooltip));
        button.setImageDrawable(icon);
        button.setMyAlpha(kAlpha);
        button.setOnClickListener([this, action] {
            try {
                (this->*action)();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
        SpecUtil::setButtonBackgroundDrawable(&button);
        button.setVisibility(View::VISIBLE);
    };
    setUp(*prevChapterButton, "Previous_chapter", SpecUtil::getBibleChapterPreviousIcon(prevChapterButton.get()),
          &MyBibleChapterChangeUtil::operation_PREV_CHAPTER);
    prevChapterButton->id = QStringLiteral("chapterPrevButton");
    setUp(*nextChapterButton, "Next_chapter", SpecUtil::getBibleChapterNextIcon(nextChapterButton.get()),
          &MyBibleChapterChangeUtil::operation_NEXT_CHAPTER);
    nextChapterButton->id = QStringLiteral("chapterNextButton");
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

void MyBibleChapterChangeUtil::openChapterPopupWindow()
{
    nextChapterButton->setVisibility(View::VISIBLE);
    prevChapterButton->setVisibility(View::VISIBLE);
}

void MyBibleChapterChangeUtil::closeChapterPopupWindow()
{
    nextChapterButton->setVisibility(View::GONE);
    prevChapterButton->setVisibility(View::GONE);
}

void MyBibleChapterChangeUtil::changeNightMode()
{
    for (auto* button : {nextChapterButton.get(), prevChapterButton.get()}) {
        if (!button->baseImage.isNull()) {
            SpecUtil::setColorizedIcon(button);
            button->setMyAlpha(kAlpha);
        }
        SpecUtil::setButtonBackgroundDrawable(button);
    }
}
