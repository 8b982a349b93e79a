// Every upward call of the screens is served once the real program has
// started: an unset hook makes its command do nothing at all, and an
// interface left on its null object only says the command is not available.
#include "gui/GuiFixture.h"

#include "bible/MyBibleDictTextHooks.h"
#include "db/MyDbFileModuleOpener.h"
#include "db/MyDbServicesInterface.h"
#include "stackpanel/MyBiblePanelNull.h"
#include "stackpanel/MyDictPanelNull.h"
#include "stackpanel/MySearchPanelNull.h"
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

// A hook added to the table must be added here too.
static_assert(sizeof(MyBibleDictTextHooks) == 24 * sizeof(std::function<void()>));

QList<Entry> textHooks()
{
    const auto& h = myBibleDictTextHooks();
    return {
        {"displaySwitch", bool(h.displaySwitch)},
        {"currentViewIndex", bool(h.currentViewIndex)},
        {"bibleOperation", bool(h.bibleOperation)},
        {"fillBibleWithOneChapter", bool(h.fillBibleWithOneChapter)},
        {"refreshVerse", bool(h.refreshVerse)},
        {"isHighlightPopupOpen", bool(h.isHighlightPopupOpen)},
        {"highlightKind", bool(h.highlightKind)},
        {"highlightBackgroundColor", bool(h.highlightBackgroundColor)},
        {"highlightForegroundColor", bool(h.highlightForegroundColor)},
        {"highlightClickType", bool(h.highlightClickType)},
        {"setHighlight", bool(h.setHighlight)},
        {"takeHighlightRangeAction", bool(h.takeHighlightRangeAction)},
        {"isQuickPopupActive", bool(h.isQuickPopupActive)},
        {"closeQuickPopup", bool(h.closeQuickPopup)},
        {"composeToolTipText", bool(h.composeToolTipText)},
        {"showBubble", bool(h.showBubble)},
        {"openTranslateDialog", bool(h.openTranslateDialog)},
        {"initSearchResult", bool(h.initSearchResult)},
        {"searchOperation", bool(h.searchOperation)},
        {"getSuitableDict", bool(h.getSuitableDict)},
        {"passVerseToMap", bool(h.passVerseToMap)},
        {"toast", bool(h.toast)},
        {"askToDownload", bool(h.askToDownload)},
        {"notifyEditTextChanged", bool(h.notifyEditTextChanged)},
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
        {"myBibleDictTextHooks()", textHooks()},
        {"interfaces", interfaces()},
        {"the window", {{"MyWindowListener::saveDividerPosition", bool(MyWindowListener::saveDividerPosition)}}},
    };
    AppUIUtil::hooks.exitProcess = [](int) {};

    // Seams whose unset state is the program's own behaviour: each caller
    // falls back to it (a toast, the shell's download question, the registry's
    // panels), and a quick pop-up sets its pair when the first one is made.
    const QStringList withDefault = {
        QStringLiteral("initSearchResult"), QStringLiteral("searchOperation"), QStringLiteral("getSuitableDict"),
        QStringLiteral("toast"),            QStringLiteral("askToDownload"),   QStringLiteral("isQuickPopupActive"),
        QStringLiteral("closeQuickPopup"),
    };
    QStringList unset;
    for (const auto& [table, entries] : tables)
        for (const Entry& e : entries)
            if (!e.set && !(QLatin1String(table) == QLatin1String("myBibleDictTextHooks()") &&
                            withDefault.contains(QLatin1String(e.name))))
                unset << QString::fromLatin1(table) + QLatin1Char('.') + QString::fromLatin1(e.name);
    EXPECT_TRUE(unset.isEmpty()) << "unset hooks: " << unset.join(QStringLiteral(", ")).toStdString();
}

} // namespace gui
