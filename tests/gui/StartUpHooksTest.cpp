// Every upward call of the screens is served once the real program has
// started: an unset hook makes its command do nothing at all, and an
// interface left on its null object only says the command is not available.
#include "gui/GuiFixture.h"

#include "db/MyDbFileModuleOpener.h"
#include "db/MyDbServicesInterface.h"
#include "stackpanel/MyBiblePanelNull.h"
#include "stackpanel/MyBubbleNull.h"
#include "stackpanel/MyDictPanelNull.h"
#include "stackpanel/MyHighlightToolNull.h"
#include "stackpanel/MyMapPanelNull.h"
#include "stackpanel/MySearchPanelNull.h"
#include "stackpanel/MyShellServices.h"
#include "stackpanel/MyTranslateDialogNull.h"
#include "entry/MyWindowListener.h"

namespace gui {

namespace {

struct Entry {
    const char* name;
    bool set;
};

// A hook added to the table must be added here too.
static_assert(sizeof(AppUIUtilHooks) ==
              44 * sizeof(std::function<void()>) + sizeof(std::map<QString, std::function<void()>>));

QList<Entry> shellHooks()
{
    const auto& h = AppUIUtil::hooks;
    return {
        {"getCurrentVerse", bool(h.getCurrentVerse)},
        {"getSelectedParallelType", bool(h.getSelectedParallelType)},
        {"setSelectedBible", bool(h.setSelectedBible)},
        {"getDefaultBible", bool(h.getDefaultBible)},
        {"getSelectedBible", bool(h.getSelectedBible)},
        {"fillBibleWithOneChapterWithLast", bool(h.fillBibleWithOneChapterWithLast)},
        {"saveLastUsedBibles", bool(h.saveLastUsedBibles)},
        {"getBibleHistory", bool(h.getBibleHistory)},
        {"splitWindowMenuChooser", bool(h.splitWindowMenuChooser)},
        {"fillBibleWithOneChapter", bool(h.fillBibleWithOneChapter)},
        {"bibleChapterListeners", !h.bibleChapterListeners.empty()},
        {"getLastDictHistory", bool(h.getLastDictHistory)},
        {"addOpenEntriesToLastUsed", bool(h.addOpenEntriesToLastUsed)},
        {"saveNoteContent", bool(h.saveNoteContent)},
        {"showNoteAddDialog", bool(h.showNoteAddDialog)},
        {"showBookmarkAddDialog", bool(h.showBookmarkAddDialog)},
        {"showBubbleVerse", bool(h.showBubbleVerse)},
        {"showBubbleCompareVerses", bool(h.showBubbleCompareVerses)},
        {"showBubbleDict", bool(h.showBubbleDict)},
        {"getDictStrongRows", bool(h.getDictStrongRows)},
        {"startBlogCheck", bool(h.startBlogCheck)},
        {"checkSync", bool(h.checkSync)},
        {"initMapToolbar", bool(h.initMapToolbar)},
        {"stopScroll", bool(h.stopScroll)},
        {"stopReading", bool(h.stopReading)},
        {"closeHighlight", bool(h.closeHighlight)},
        {"closeBiblePopups", bool(h.closeBiblePopups)},
        {"refreshBibleMarks", bool(h.refreshBibleMarks)},
        {"openVerseCopyDialog", bool(h.openVerseCopyDialog)},
        {"openBibleHighlightPopup", bool(h.openBibleHighlightPopup)},
        {"openBlogWindow", bool(h.openBlogWindow)},
        {"openBubbleHelpDialog", bool(h.openBubbleHelpDialog)},
        {"isBubbleDialogCreated", bool(h.isBubbleDialogCreated)},
        {"isSyncRunning", bool(h.isSyncRunning)},
        {"getSyncUploadCount", bool(h.getSyncUploadCount)},
        {"getAccountEmail", bool(h.getAccountEmail)},
        {"openLoginDialog", bool(h.openLoginDialog)},
        {"openSyncStartDialog", bool(h.openSyncStartDialog)},
        {"openSyncSettingsDialog", bool(h.openSyncSettingsDialog)},
        {"startSync", bool(h.startSync)},
        {"openAboutDialog", bool(h.openAboutDialog)},
        {"openFeedbackDialog", bool(h.openFeedbackDialog)},
        {"decryptOldPassword", bool(h.decryptOldPassword)},
        {"hashPassword", bool(h.hashPassword)},
        {"exitProcess", bool(h.exitProcess)},
    };
}

// Each interface between screens with its null object: served means the
// program handed a screen's own object, not the stand-in.
template <class Null, class Interface>
Entry served(const char* name, Interface& instance)
{
    return {name, dynamic_cast<Null*>(&instance) == nullptr};
}

QList<Entry> interfaces()
{
    return {
        {"MyDbServicesInterface", dynamic_cast<MyDbFileModuleOpener*>(&MyDbServicesInterface::instance()) != nullptr},
        served<MyBiblePanelNull>("MyBiblePanelInterface", MyBiblePanelInterface::instance()),
        served<MySearchPanelNull>("MySearchPanelInterface", MySearchPanelInterface::instance()),
        served<MyDictPanelNull>("MyDictPanelInterface", MyDictPanelInterface::instance()),
        served<MyHighlightToolNull>("MyHighlightToolInterface", MyHighlightToolInterface::instance()),
        served<MyBubbleNull>("MyBubbleInterface", MyBubbleInterface::instance()),
        served<MyTranslateDialogNull>("MyTranslateDialogInterface", MyTranslateDialogInterface::instance()),
        served<MyMapPanelNull>("MyMapPanelInterface", MyMapPanelInterface::instance()),
        // The shell serves itself; a test's fake must not be left behind.
        {"MyShellInterface", dynamic_cast<MyShellServices*>(&MyShellInterface::instance()) != nullptr},
    };
}
} // namespace

class StartUpHooks : public GuiTest {};

TEST_F(StartUpHooks, EveryHookIsSetOnceTheProgramRuns)
{
    // The fixture's stand-in would hide whether the program sets its own.
    AppUIUtil::hooks.exitProcess = nullptr;
    start();
    const std::pair<const char*, QList<Entry>> tables[] = {
        {"AppUIUtil::hooks", shellHooks()},
        {"interfaces", interfaces()},
        {"the window", {{"MyWindowListener::saveDividerPosition", bool(MyWindowListener::saveDividerPosition)}}},
    };
    AppUIUtil::hooks.exitProcess = [](int) {};

    QStringList unset;
    for (const auto& [table, entries] : tables)
        for (const Entry& e : entries)
            if (!e.set)
                unset << QString::fromLatin1(table) + QLatin1Char('.') + QString::fromLatin1(e.name);
    EXPECT_TRUE(unset.isEmpty()) << "unset hooks: " << unset.join(QStringLiteral(", ")).toStdString();
}

} // namespace gui
