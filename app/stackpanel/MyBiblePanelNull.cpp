#include "stackpanel/MyBiblePanelNull.h"

#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "util/MyNullService.h"

namespace {

constexpr const char* kBiblePanelName = "MyBiblePanelInterface";

MyBiblePanelNull g_nullBible;
// Starts at the null object and is never null, which is what lets instance() dereference it
// unchecked.
MyBiblePanelInterface* g_biblePanel = &g_nullBible;

// The map is made on first use, so a listener can be registered even while other static objects
// are still being set up. There is no lock around it.
std::map<QString, std::function<void()>>& listeners()
{
    static std::map<QString, std::function<void()>> byName;
    return byName;
}

} // namespace

// An empty function is stored as given, so whoever calls the listeners has to expect one.
void MyBiblePanelInterface::addChapterListener(const QString& name, std::function<void()> listener)
{
    listeners()[name] = std::move(listener);
}

// Removing a name that was never registered does nothing.
void MyBiblePanelInterface::removeChapterListener(const QString& name) { listeners().erase(name); }

// Since this is a copy, a listener removed during a round of calls is still in the caller's map
// and may be called once more.
std::map<QString, std::function<void()>> MyBiblePanelInterface::chapterListeners() { return listeners(); }

// Ask again for each use: a reference kept across setInstance() still points to the earlier
// object.
MyBiblePanelInterface& MyBiblePanelInterface::instance() { return *g_biblePanel; }

// The panel must outlive its time here, so its owner has to pass null before destroying it.
void MyBiblePanelInterface::setInstance(MyBiblePanelInterface* panel) { g_biblePanel = panel ? panel : &g_nullBible; }

// Reports go two ways in this class: methods that return a value, and background upkeep such as
// this one, use unserved, while requests to open or show something mostly use notAvailable.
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

// The callback is dropped without being called, so a caller must not depend on getting an answer.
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

// Every switch reads as off, whatever its name.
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

// The same answer a real panel gives before it has shown a chapter, so callers need only one check
// for both.
std::optional<VerseParam> MyBiblePanelNull::getCurrentVerse()
{
    MyNullService::unserved(kBiblePanelName, "getCurrentVerse");
    return std::nullopt;
}

QString MyBiblePanelNull::getSelectedParallelType()
{
    MyNullService::unserved(kBiblePanelName, "getSelectedParallelType");
    return {};
}

// The selection is not remembered: getSelectedBible() still returns an empty string afterwards,
// and a panel set later does not receive it.
void MyBiblePanelNull::setSelectedBible(const QString&)
{
    MyNullService::unserved(kBiblePanelName, "setSelectedBible");
}

QString MyBiblePanelNull::getDefaultBible()
{
    MyNullService::unserved(kBiblePanelName, "getDefaultBible");
    return {};
}

QString MyBiblePanelNull::getSelectedBible()
{
    MyNullService::unserved(kBiblePanelName, "getSelectedBible");
    return {};
}

void MyBiblePanelNull::fillBibleWithOneChapterWithLast()
{
    MyNullService::unserved(kBiblePanelName, "fillBibleWithOneChapterWithLast");
}

void MyBiblePanelNull::saveLastUsedBibles() { MyNullService::unserved(kBiblePanelName, "saveLastUsedBibles"); }

// Callers must test the result before using it, as there is no empty history in its place.
std::shared_ptr<MyHistory> MyBiblePanelNull::getBibleHistory()
{
    MyNullService::unserved(kBiblePanelName, "getBibleHistory");
    return nullptr;
}

void MyBiblePanelNull::saveDividerPosition() { MyNullService::unserved(kBiblePanelName, "saveDividerPosition"); }

void MyBiblePanelNull::splitWindowMenuChooser()
{
    MyNullService::notAvailable(kBiblePanelName, "splitWindowMenuChooser");
}

void MyBiblePanelNull::stopScroll() { MyNullService::unserved(kBiblePanelName, "stopScroll"); }

void MyBiblePanelNull::stopReading() { MyNullService::unserved(kBiblePanelName, "stopReading"); }

void MyBiblePanelNull::closeBiblePopups() { MyNullService::unserved(kBiblePanelName, "closeBiblePopups"); }

// Returns null, not an empty table, and leaves the holder untouched: with its defaults, row stays
// -1 and dictDb stays null.
std::shared_ptr<MySearchDataStore> MyBiblePanelNull::getDictStrongRows(std::shared_ptr<MyBibleDb>, const VerseParam&,
                                                                       MyStrongRowsHolder&)
{
    MyNullService::unserved(kBiblePanelName, "getDictStrongRows");
    return nullptr;
}
