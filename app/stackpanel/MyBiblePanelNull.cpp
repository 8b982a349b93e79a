#include "stackpanel/MyBiblePanelNull.h"

#include "util/MyNullService.h"

namespace {

constexpr const char* kBiblePanelName = "MyBiblePanelInterface";

MyBiblePanelNull g_nullBible;
MyBiblePanelInterface* g_biblePanel = &g_nullBible;

} // namespace

MyBiblePanelInterface& MyBiblePanelInterface::instance() { return *g_biblePanel; }

void MyBiblePanelInterface::setInstance(MyBiblePanelInterface* panel) { g_biblePanel = panel ? panel : &g_nullBible; }

void MyBiblePanelNull::beforeClick() { MyNullService::unserved(kBiblePanelName, "beforeClick"); }

bool MyBiblePanelNull::isUserScrolling()
{
    MyNullService::unserved(kBiblePanelName, "isUserScrolling");
    return false;
}

void MyBiblePanelNull::checkScrollVisibleObject()
{
    MyNullService::unserved(kBiblePanelName, "checkScrollVisibleObject");
}

void MyBiblePanelNull::lookUpInBible(const VerseParam&)
{
    MyNullService::notAvailable(kBiblePanelName, "lookUpInBible");
}

void MyBiblePanelNull::chooseTranslation(const QString&, std::function<void(const QString&)>)
{
    MyNullService::notAvailable(kBiblePanelName, "chooseTranslation");
}

void MyBiblePanelNull::openVerseCopyDialog(std::shared_ptr<MyBibleDb>, const VerseParam&, bool)
{
    MyNullService::notAvailable(kBiblePanelName, "openVerseCopyDialog");
}

void MyBiblePanelNull::openBookmarkAddDialog(const VerseParam&, int)
{
    MyNullService::notAvailable(kBiblePanelName, "openBookmarkAddDialog");
}

void MyBiblePanelNull::addToBookmark2(std::shared_ptr<MySearchDataStore>)
{
    MyNullService::notAvailable(kBiblePanelName, "addToBookmark2");
}

bool MyBiblePanelNull::displaySwitch(const QString&)
{
    MyNullService::unserved(kBiblePanelName, "displaySwitch");
    return false;
}

int MyBiblePanelNull::currentViewIndex()
{
    MyNullService::unserved(kBiblePanelName, "currentViewIndex");
    return 0;
}

void MyBiblePanelNull::bibleOperation(const QString&, const std::shared_ptr<MyTextInfo>&)
{
    MyNullService::notAvailable(kBiblePanelName, "bibleOperation");
}

void MyBiblePanelNull::fillBibleWithOneChapter(const VerseParam&)
{
    MyNullService::notAvailable(kBiblePanelName, "fillBibleWithOneChapter");
}

bool MyBiblePanelNull::isQuickPopupActive()
{
    MyNullService::unserved(kBiblePanelName, "isQuickPopupActive");
    return false;
}

void MyBiblePanelNull::closeQuickPopup() { MyNullService::unserved(kBiblePanelName, "closeQuickPopup"); }
