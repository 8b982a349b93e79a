/*
 * Passes requests about the Bible view to whichever object can serve them, and keeps no state of
 * its own. Scrolling, chapter changes and click preparation go to the Bible sub-panel; questions
 * about the selection, verse and switches go to the panel's MyBiblePanelUtil; dialogs, popups and
 * history go to static helpers or shared instances. The panel and sub-panel are looked up anew on
 * each call that needs them, so no pointer is held across calls and a missing one ends in a no-op
 * or a neutral answer. Callers therefore cannot tell from a neutral answer alone whether the panel
 * exists.
 */
#include "bible/MyBiblePanelServices.h"

#include "bible/MyBibleDictTextUtil.h"
#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyBibleReadingUtil.h"
#include "bible/MyBibleSplitWindowMenu.h"
#include "bible/MyBibleTranslationParallelChooserListener2.h"
#include "bible/MyLastUsedBible.h"
#include "bible/MyQuickPopupWindow.h"
#include "bible/MyScrollUtil.h"
#include "bible/MyStackBibleSubPanel.h"
#include "bible/MyVerseCopyDialog.h"
#include "bible/VerseParam.h"
#include "mp3/MyPlayMp3.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBookmarkPanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "util/MyReturn.h"
#include "util/MyUtil.h"

// The object is built on the first call, and the language makes that construction thread-safe. It
// has no fields, so sharing it shares no state.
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

// A missing sub-panel counts as not scrolling, so a caller waiting for the user to stop is not
// held up by it.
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

// Only book, chapter and verse are passed on; the module code and payload of the verse are dropped
// here. fillBibleWithOneChapter is the call that also hands over the payload.
void MyBiblePanelServices::lookUpInBible(const VerseParam& verse)
{
    if (auto sub = MyStackBibleSubPanel::ofBiblePanel())
        sub->showVerseInText(verse.book, verse.chapter, verse.verse);
}

void MyBiblePanelServices::chooseTranslation(const QString& current, std::function<void(const QString&)> chosen)
{
    // The listener takes over the callback and is itself held by a shared pointer, so the callback
    // does not depend on this function's stack after it returns. Of the five listener arguments
    // only the second, the code, reaches the caller.
    auto listener = std::make_shared<MyBibleTranslationParallelChooserListener2>(
        [chosen = std::move(chosen)](int, const QString& code, const QString&, const QString&, const QString&) {
            // Calling an empty std::function would throw, so a caller may pass none. An empty code
            // is not reported, which means the callback may not run for a choice.
            if (chosen && !code.isEmpty())
                chosen(code);
        });
    AppUIUtil::openMyBibleTranslationChooserDialog(listener, current, false, false);
}

void MyBiblePanelServices::openVerseCopyDialog(std::shared_ptr<MyBibleDb> bible, const VerseParam& verse, bool share)
{
    MyVerseCopyDialog::open(std::move(bible), verse, share);
}

void MyBiblePanelServices::openBookmarkAddDialog(const VerseParam& verse, int categoryId)
{
    MyBookmarkPanelInterface::instance().showBookmarkAddDialog(nullptr, verse, nullptr, categoryId);
}

void MyBiblePanelServices::addToBookmark2(std::shared_ptr<MySearchDataStore> rows)
{
    if (auto panel = AppUIUtil::myPanels().biblePanel)
        panel->operation_BIBLE_ADD_TO_BOOKMARK2(std::move(rows), nullptr);
}

// Answers from the panel's state in memory, not from the stored settings, so a switch changed
// through a setter counts at once. False has three meanings: the switch is off, the name is not
// one of these four, or there is no panel.
bool MyBiblePanelServices::displaySwitch(const QString& name)
{
    auto* panel = MyBiblePanel::getInstance();
    if (!panel)
        return false;
    const auto& u = *panel->myBiblePanelUtil;
    if (name == QLatin1String("DISPLAY_READER_BUBBLE"))
        return u.getDisplayBubble();
    if (name == QLatin1String("DISPLAY_BIBLE_LOOKUP_MOUSE"))
        return u.getLookupMouse();
    if (name == QLatin1String("DISPLAY_READER_TRANSLATE"))
        return u.getDisplayTranslate();
    if (name == QLatin1String("DISPLAY_BIBLE_BUBBLEFLY"))
        return u.getDisplayBubbleFly();
    return false;
}

// Without a panel the answer is 0, while a panel with no current view yet answers -1, the initial
// value in MyBiblePanelUtil. The two cases are thus different numbers.
int MyBiblePanelServices::currentViewIndex()
{
    auto* panel = MyBiblePanel::getInstance();
    return panel ? panel->myBiblePanelUtil->getCurrentViewIndex() : 0;
}

// The names must match exactly, and an unknown one is ignored silently. The tap is used only by
// the verse number chooser.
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

std::optional<VerseParam> MyBiblePanelServices::getCurrentVerse()
{
    auto* panel = MyBiblePanel::getInstance();
    // A default or cleared verse has no usable book, so a book below 1 is reported as no verse and
    // callers need not test for it.
    if (!panel || panel->myBiblePanelUtil->getCurrentVerse().book < 1)
        return std::nullopt;
    return panel->myBiblePanelUtil->getCurrentVerse();
}

QString MyBiblePanelServices::getSelectedParallelType()
{
    auto* panel = MyBiblePanel::getInstance();
    return panel ? panel->myBiblePanelUtil->getSelectedParallelType() : QString();
}

// The sub-panel is preferred; the state is written directly only when there is none. On that
// direct path the 0 is just a starting mode: a tab-separated selection such as "1", "KJV", "RST"
// is taken apart by MyBiblePanelUtil and brings its own mode 1.
void MyBiblePanelServices::setSelectedBible(const QString& selection)
{
    if (auto sub = MyStackBibleSubPanel::ofBiblePanel())
        sub->setSelectedBible(0, selection);
    else if (auto* panel = MyBiblePanel::getInstance())
        panel->myBiblePanelUtil->setSelectedBible(0, selection);
}

QString MyBiblePanelServices::getDefaultBible() { return MyBiblePanelUtil::getDefaultBible(); }

// Gives the code of the first slot only; getSelectedParallelType gives the mode and all the codes.
// Without a panel the string is null.
QString MyBiblePanelServices::getSelectedBible()
{
    auto* panel = MyBiblePanel::getInstance();
    return panel ? panel->myBiblePanelUtil->getSelectedBibleType() : QString();
}

void MyBiblePanelServices::fillBibleWithOneChapterWithLast()
{
    if (auto sub = MyStackBibleSubPanel::ofBiblePanel())
        sub->fillBibleWithOneChapterWithLast();
}

void MyBiblePanelServices::saveLastUsedBibles() { MyLastUsedBible::getInstance()->save(); }

std::shared_ptr<MyHistory> MyBiblePanelServices::getBibleHistory() { return MyBiblePanelUtil::getBibleHistory(); }

void MyBiblePanelServices::saveDividerPosition()
{
    if (auto* panel = MyBiblePanel::getInstance())
        panel->saveDividerPosition();
}

void MyBiblePanelServices::splitWindowMenuChooser() { MyBibleSplitWindowMenu::splitWindowMenuChooser(); }

void MyBiblePanelServices::stopScroll()
{
    if (auto sub = MyStackBibleSubPanel::ofBiblePanel())
        sub->myScrollUtil->stopScroll();
}

void MyBiblePanelServices::stopReading()
{
    // The player is tested as well as the sub-panel, because there may be a sub-panel with no
    // player to stop.
    auto sub = MyStackBibleSubPanel::ofBiblePanel();
    if (sub && sub->myReadingUtil->getMyPlayMp3())
        MyUtil::launch(sub->myReadingUtil->getMyPlayMp3()->stopPlay());
}

// Shares the path of beforeClick, so a change there also changes what closing the popups does.
void MyBiblePanelServices::closeBiblePopups() { beforeClick(); }

std::shared_ptr<MySearchDataStore> MyBiblePanelServices::getDictStrongRows(std::shared_ptr<MyBibleDb> bibleDb,
                                                                           const VerseParam& verse,
                                                                           MyStrongRowsHolder& holder)
{
    // MyReturn carries values both ways: the row hint goes in through value, and the row number
    // and dictionary come back in other fields. The hint must be set before the call.
    MyReturn found;
    found.value = holder.rowHint;
    auto rows = MyBibleDictTextUtil::getDictStrongRows(std::move(bibleDb), verse, found);
    // The holder is overwritten even when nothing was found, so results of an earlier call do not
    // linger. A row of -1 means that no row was reported.
    holder.row = found.intValue.value_or(-1);
    holder.dictDb = found.value2.value<std::shared_ptr<MyDb>>();
    return rows;
}
