#include "bible/MyBiblePanelServices.h"

#include "bible/MyBibleTranslationParallelChooserListener2.h"
#include "bible/MyStackBibleSubPanel.h"
#include "bible/VerseParam.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"

MyBiblePanelServices& MyBiblePanelServices::get()
{
    static MyBiblePanelServices services;
    return services;
}

void MyBiblePanelServices::beforeClick()
{
    if (auto sub = MyStackBibleSubPanel::ofBiblePanel())
        sub->beforeClick();
}

bool MyBiblePanelServices::isUserScrolling()
{
    auto sub = MyStackBibleSubPanel::ofBiblePanel();
    return sub && sub->userScrolling;
}

void MyBiblePanelServices::checkScrollVisibleObject()
{
    if (auto sub = MyStackBibleSubPanel::ofBiblePanel())
        sub->checkScrollVisibleObject();
}

void MyBiblePanelServices::lookUpInBible(const VerseParam& verse)
{
    if (auto sub = MyStackBibleSubPanel::ofBiblePanel())
        sub->showVerseInText(verse.book, verse.chapter, verse.verse);
}

void MyBiblePanelServices::chooseTranslation(const QString& current, std::function<void(const QString&)> chosen)
{
    auto listener = std::make_shared<MyBibleTranslationParallelChooserListener2>(
        [chosen = std::move(chosen)](int, const QString& code, const QString&, const QString&, const QString&) {
            if (chosen && !code.isEmpty())
                chosen(code);
        });
    AppUIUtil::openMyBibleTranslationChooserDialog(listener, current, false, false);
}

void MyBiblePanelServices::openVerseCopyDialog(std::shared_ptr<MyBibleDb> bible, const VerseParam& verse, bool share)
{
    if (auto& open = AppUIUtil::hooks.openVerseCopyDialog)
        open(std::move(bible), verse, share);
}

void MyBiblePanelServices::openBookmarkAddDialog(const VerseParam& verse, int categoryId)
{
    if (auto& open = AppUIUtil::hooks.showBookmarkAddDialog)
        open(nullptr, verse, nullptr, categoryId);
}

void MyBiblePanelServices::addToBookmark2(std::shared_ptr<MySearchDataStore> rows)
{
    if (auto panel = AppUIUtil::myPanels().biblePanel)
        panel->operation_BIBLE_ADD_TO_BOOKMARK2(std::move(rows), nullptr);
}
