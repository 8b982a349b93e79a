#include "bible/MyBiblePanelServices.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyBibleTranslationParallelChooserListener2.h"
#include "bible/MyQuickPopupWindow.h"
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

bool MyBiblePanelServices::displaySwitch(const QString& name)
{
    auto* panel = MyBiblePanel::getInstance();
    if (!panel)
        return false;
    const auto& u = *panel->myBiblePanelUtil;
    if (name == QLatin1String("DISPLAY_READER_BUBBLE"))
        return u.displayBubble;
    if (name == QLatin1String("DISPLAY_BIBLE_LOOKUP_MOUSE"))
        return u.lookupMouse;
    if (name == QLatin1String("DISPLAY_READER_TRANSLATE"))
        return u.displayTranslate;
    if (name == QLatin1String("DISPLAY_BIBLE_BUBBLEFLY"))
        return u.displayBubbleFly;
    return false;
}

int MyBiblePanelServices::currentViewIndex()
{
    auto* panel = MyBiblePanel::getInstance();
    return panel ? panel->myBiblePanelUtil->currentViewIndex : 0;
}

void MyBiblePanelServices::bibleOperation(const QString& operation, const std::shared_ptr<MyTextInfo>& tap)
{
    auto sub = MyStackBibleSubPanel::ofBiblePanel();
    if (!sub)
        return;
    if (operation == QLatin1String("BIBLE_NEXT_CHAPTER"))
        sub->operation_BIBLE_NEXT_CHAPTER();
    else if (operation == QLatin1String("BIBLE_PREV_CHAPTER"))
        sub->operation_BIBLE_PREV_CHAPTER();
    else if (operation == QLatin1String("VERSE_NUMBER_QUICK_POPUP_CHOOSER"))
        sub->operation_VERSE_NUMBER_QUICK_POPUP_CHOOSER(tap);
}

void MyBiblePanelServices::fillBibleWithOneChapter(const VerseParam& verse)
{
    if (auto sub = MyStackBibleSubPanel::ofBiblePanel())
        sub->fillBibleWithOneChapter(verse.book, verse.chapter, verse.verse, verse.payload);
}

bool MyBiblePanelServices::isQuickPopupActive() { return MyQuickPopupWindow::isLastMyQuickPopupWindowActive(); }

void MyBiblePanelServices::closeQuickPopup() { MyQuickPopupWindow::closeLastMyQuickPopupWindow(); }
