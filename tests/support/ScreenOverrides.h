/*
 * Lets a test replace single functions of a screen while the rest keeps working. ScreenOverride
 * remembers the served object in next and takes its place as the interface's instance; the classes
 * below add std::function members for the calls a test may want to catch. Such a call runs the
 * function when one is set and otherwise goes to next. Overrides of one interface can be stacked,
 * but they must go in the reverse order of their making.
 */
#pragma once
// Stand-ins that replace a few answers of one screen's interface and pass
// every other call to the object served before. Each hands itself over when
// made and puts the served object back when it goes, so a test sets only the
// functions it checks and the screens of the program stay as they are.

#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyBookmarkPanelInterface.h"
#include "stackpanel/MyBubbleInterface.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "stackpanel/MyHighlightToolInterface.h"
#include "stackpanel/MyShellInterface.h"
#include "stackpanel/MySyncInterface.h"

#include <functional>

namespace testsupport {

/// Installs an override on construction and puts the previous object back on destruction.
template <class Interface>
class ScreenOverride : public Interface {
public:
    // next is bound before setInstance() runs. The other way round it would refer to this very
    // object, and each forwarded call would call itself without end.
    ScreenOverride() : next(Interface::instance()) { Interface::setInstance(this); }
    // With A made over the served object and B over A, destroying B puts A back and destroying A
    // puts the first object back. Were A to go first, B would later install a destroyed object.
    // The hooks of the derived class are already gone here, so no call may arrive during
    // destruction.
    ~ScreenOverride() noexcept override { Interface::setInstance(&next); }
    // A copy would not be installed itself, yet its destructor would put the served object back
    // while the first override is still in use.
    ScreenOverride(const ScreenOverride&) = delete;
    ScreenOverride& operator=(const ScreenOverride&) = delete;

    /// The object the calls not replaced go to.
    Interface& served() const { return next; }

protected:
    // Not owned: the served object must outlive the override. Being a reference, it stays the
    // object found at construction, even if another instance is set later.
    Interface& next;
};

// Hooks cover the calls with a std::function member; the remaining methods forward unchanged. Set
// a hook after construction and before the code under test runs.
class BiblePanelOverride final : public ScreenOverride<MyBiblePanelInterface> {
public:
    // An empty function means forwarding. A function that returns nullopt is still an answer, so a
    // test can say that there is no current verse without the served panel being asked.
    std::function<std::optional<VerseParam>()> onGetCurrentVerse;
    std::function<QString()> onGetSelectedParallelType;
    std::function<std::shared_ptr<MyHistory>()> onGetBibleHistory;
    std::function<void()> onSaveLastUsedBibles;
    std::function<void(const VerseParam& verse)> onFillBibleWithOneChapter;
    // The holder comes by reference, so a replacement can fill it for the caller just as the
    // served panel could.
    std::function<std::shared_ptr<MySearchDataStore>(std::shared_ptr<MyBibleDb> bibleDb, const VerseParam& verse,
                                                     MyStrongRowsHolder& holder)>
        onGetDictStrongRows;
    std::function<void(std::shared_ptr<MyBibleDb> bible, const VerseParam& verse, bool share)> onOpenVerseCopyDialog;

    std::optional<VerseParam> getCurrentVerse() override
    {
        // The hook is looked at on each call, so a test may set, change or clear it midway.
        // Assigning nullptr brings the served answer back.
        return onGetCurrentVerse ? onGetCurrentVerse() : next.getCurrentVerse();
    }
    QString getSelectedParallelType() override
    {
        return onGetSelectedParallelType ? onGetSelectedParallelType() : next.getSelectedParallelType();
    }
    std::shared_ptr<MyHistory> getBibleHistory() override
    {
        return onGetBibleHistory ? onGetBibleHistory() : next.getBibleHistory();
    }
    // A replacement hides the served call completely; to watch a call and still let it happen, the
    // hook must call served() itself.
    void saveLastUsedBibles() override { onSaveLastUsedBibles ? onSaveLastUsedBibles() : next.saveLastUsedBibles(); }
    void fillBibleWithOneChapter(const VerseParam& verse) override
    {
        onFillBibleWithOneChapter ? onFillBibleWithOneChapter(verse) : next.fillBibleWithOneChapter(verse);
    }
    std::shared_ptr<MySearchDataStore> getDictStrongRows(std::shared_ptr<MyBibleDb> bibleDb, const VerseParam& verse,
                                                         MyStrongRowsHolder& holder) override
    {
        // Moving in both branches is sound because only the chosen one is evaluated, so the
        // database pointer is handed on once.
        return onGetDictStrongRows ? onGetDictStrongRows(std::move(bibleDb), verse, holder)
                                   : next.getDictStrongRows(std::move(bibleDb), verse, holder);
    }

    // From here most calls have no hook. When a method of next calls another of its own virtual
    // methods, that call stays inside next and does not pass through this object, so hooks see
    // just the calls made through the installed instance.
    void beforeClick() override { next.beforeClick(); }
    bool isUserScrolling() override { return next.isUserScrolling(); }
    void checkScrollVisibleObject() override { next.checkScrollVisibleObject(); }
    void lookUpInBible(const VerseParam& verse) override { next.lookUpInBible(verse); }
    void chooseTranslation(const QString& current, std::function<void(const QString& code)> chosen) override
    {
        // The callback goes on to the served panel, which decides if and when it runs.
        next.chooseTranslation(current, std::move(chosen));
    }
    void openVerseCopyDialog(std::shared_ptr<MyBibleDb> bible, const VerseParam& verse, bool share) override
    {
        onOpenVerseCopyDialog ? onOpenVerseCopyDialog(std::move(bible), verse, share)
                              : next.openVerseCopyDialog(std::move(bible), verse, share);
    }
    void openBookmarkAddDialog(const VerseParam& verse, int categoryId) override
    {
        next.openBookmarkAddDialog(verse, categoryId);
    }
    // The rows are moved along, so this layer keeps no share in them after the call.
    void addToBookmark2(std::shared_ptr<MySearchDataStore> rows) override { next.addToBookmark2(std::move(rows)); }
    bool displaySwitch(const QString& name) override { return next.displaySwitch(name); }
    int currentViewIndex() override { return next.currentViewIndex(); }
    void bibleOperation(const QString& operation, const std::shared_ptr<MyTextInfo>& tap) override
    {
        next.bibleOperation(operation, tap);
    }
    bool isQuickPopupActive() override { return next.isQuickPopupActive(); }
    void closeQuickPopup() override { next.closeQuickPopup(); }
    void setSelectedBible(const QString& selection) override { next.setSelectedBible(selection); }
    QString getDefaultBible() override { return next.getDefaultBible(); }
    QString getSelectedBible() override { return next.getSelectedBible(); }
    void fillBibleWithOneChapterWithLast() override { next.fillBibleWithOneChapterWithLast(); }
    void saveDividerPosition() override { next.saveDividerPosition(); }
    void splitWindowMenuChooser() override { next.splitWindowMenuChooser(); }
    void stopScroll() override { next.stopScroll(); }
    void stopReading() override { next.stopReading(); }
    void closeBiblePopups() override { next.closeBiblePopups(); }
};

// Catches the saving of notes, the history and the dialog for adding a note; other dictionary
// panel calls forward to next.
class DictPanelOverride final : public ScreenOverride<MyDictPanelInterface> {
public:
    std::function<void(bool force)> onSaveNoteContent;
    std::function<std::shared_ptr<MyHistory>()> onGetLastDictHistory;
    // A replacement receives onSaved and takes over calling it. If it does not, the caller never
    // hears that a note was saved; calling it with an id such as 7 plays a saved note without a
    // dialog.
    std::function<void(std::shared_ptr<MyDictDbSQL> noteDb, int rowId, std::function<void(int noteId)> onSaved)>
        onShowNoteAddDialog;

    void saveNoteContent(bool force) override
    {
        onSaveNoteContent ? onSaveNoteContent(force) : next.saveNoteContent(force);
    }
    std::shared_ptr<MyHistory> getLastDictHistory() override
    {
        // A hook may return a null pointer, which is passed on as it is and does not fall back to
        // the served history.
        return onGetLastDictHistory ? onGetLastDictHistory() : next.getLastDictHistory();
    }
    void showNoteAddDialog(std::shared_ptr<MyDictDbSQL> noteDb, int rowId, std::function<void(int)> onSaved) override
    {
        // One branch alone runs, so the moves of the database and the callback cannot happen
        // twice.
        if (onShowNoteAddDialog)
            onShowNoteAddDialog(std::move(noteDb), rowId, std::move(onSaved));
        else
            next.showNoteAddDialog(std::move(noteDb), rowId, std::move(onSaved));
    }

    void editCommentary(int itemId) override { next.editCommentary(itemId); }
    void chooseDictionary(std::function<void(const QString& code)> chosen) override
    {
        next.chooseDictionary(std::move(chosen));
    }
    bool displaySwitch(const QString& name) override { return next.displaySwitch(name); }
    void notifyEditTextChanged(const std::shared_ptr<MyStackSubPanelInterface>& panel) override
    {
        next.notifyEditTextChanged(panel);
    }
    void addOpenEntriesToLastUsed() override { next.addOpenEntriesToLastUsed(); }
    void stopScroll() override { next.stopScroll(); }
    void stopReading() override { next.stopReading(); }
    // Hands out the served object's own helper, so calls made on that helper bypass this override.
    std::shared_ptr<MyDictPanelUtil> dictPanelUtil() override { return next.dictPanelUtil(); }
};

// Catches the bubbles for a verse, a comparison and a dictionary entry, letting a test see which
// one was asked for and with which search.
class BubbleOverride final : public ScreenOverride<MyBubbleInterface> {
public:
    std::function<void(const VerseParam& verse, std::shared_ptr<MySearching> searching)> onShowBubbleVerse;
    std::function<void(const VerseParam& verse, std::shared_ptr<MySearching> searching)> onShowBubbleCompareVerses;
    std::function<void(std::shared_ptr<MyDb> dictDb, int entryId, std::shared_ptr<MySearching> searching)>
        onShowBubbleDict;

    void showBubbleVerse(const VerseParam& verse, std::shared_ptr<MySearching> searching) override
    {
        // The verse is passed by reference and lives only as long as the caller keeps it; a hook
        // that stores it for later checks should copy it. The search pointer is moved and can be
        // kept.
        onShowBubbleVerse ? onShowBubbleVerse(verse, std::move(searching))
                          : next.showBubbleVerse(verse, std::move(searching));
    }
    void showBubbleCompareVerses(const VerseParam& verse, std::shared_ptr<MySearching> searching) override
    {
        onShowBubbleCompareVerses ? onShowBubbleCompareVerses(verse, std::move(searching))
                                  : next.showBubbleCompareVerses(verse, std::move(searching));
    }
    void showBubbleDict(std::shared_ptr<MyDb> dictDb, int entryId, std::shared_ptr<MySearching> searching) override
    {
        onShowBubbleDict ? onShowBubbleDict(std::move(dictDb), entryId, std::move(searching))
                         : next.showBubbleDict(std::move(dictDb), entryId, std::move(searching));
    }

    // tap is changed in place by the served object, so the caller sees the composed text in its
    // own object.
    void composeToolTipText(MyTextInfo& tap, bool withLinks) override { next.composeToolTipText(tap, withLinks); }
    void showBubble(const std::shared_ptr<MyTextInfo>& tap, const std::optional<QString>& title,
                    const std::optional<QString>& html) override
    {
        // A title or html without a value is passed on as such, distinct from an empty string.
        next.showBubble(tap, title, html);
    }
    void openBubbleHelpDialog() override { next.openBubbleHelpDialog(); }
    bool isBubbleDialogCreated() override { return next.isBubbleDialogCreated(); }
};

class BookmarkPanelOverride final : public ScreenOverride<MyBookmarkPanelInterface> {
public:
    // The hook gets the arguments just as the caller gave them, so a verse without a value or a
    // null rows pointer can be checked directly.
    std::function<void(std::shared_ptr<MyBookmarkListener2> listener, std::optional<VerseParam> verse,
                       std::shared_ptr<MySearchDataStore> rows, int categoryId)>
        onShowBookmarkAddDialog;

    void showBookmarkAddDialog(std::shared_ptr<MyBookmarkListener2> listener, std::optional<VerseParam> verse,
                               std::shared_ptr<MySearchDataStore> rows, int categoryId) override
    {
        // When the hook is set, no dialog of the served panel opens and the listener is called
        // only if the hook does so.
        if (onShowBookmarkAddDialog)
            onShowBookmarkAddDialog(std::move(listener), std::move(verse), std::move(rows), categoryId);
        else
            next.showBookmarkAddDialog(std::move(listener), std::move(verse), std::move(rows), categoryId);
    }
    void stopReading() override { next.stopReading(); }
};

// Replaces the highlight database and the opening of the popup. Kind, colours and click type still
// come from the served tool, so a test that needs certain values has to set them there.
class HighlightToolOverride final : public ScreenOverride<MyHighlightToolInterface> {
public:
    std::function<std::shared_ptr<MyDbSQL>()> onHighlightDb;
    std::function<void()> onOpenBibleHighlightPopup;

    // Asked anew on each call; a hook that should stand for one lasting database must return the
    // same pointer each time.
    std::shared_ptr<MyDbSQL> highlightDb() override { return onHighlightDb ? onHighlightDb() : next.highlightDb(); }

    bool isHighlightPopupOpen() override { return next.isHighlightPopupOpen(); }
    int highlightKind() override { return next.highlightKind(); }
    quint32 highlightBackgroundColor() override { return next.highlightBackgroundColor(); }
    quint32 highlightForegroundColor() override { return next.highlightForegroundColor(); }
    QString highlightClickType() override { return next.highlightClickType(); }
    void setHighlight(const std::shared_ptr<MyTextInfo>& tap, int kind, const QString& value, bool wholeVerse) override
    {
        next.setHighlight(tap, kind, value, wholeVerse);
    }
    // The returned action comes from the served tool and acts on that tool when run, not on this
    // override.
    std::function<void()> takeHighlightRangeAction() override { return next.takeHighlightRangeAction(); }
    void refreshVerse(const std::shared_ptr<MyTextInfo>& tap) override { next.refreshVerse(tap); }
    void openBibleHighlightPopup() override
    {
        // A replaced opening leaves the served tool as it was, and isHighlightPopupOpen() goes on
        // reporting that tool's state.
        onOpenBibleHighlightPopup ? onOpenBibleHighlightPopup() : next.openBibleHighlightPopup();
    }
    void closeHighlight() override { next.closeHighlight(); }
};

// Keeps a test away from the served account, dialogs, sync run and password functions where hooks
// are set. Hooks are independent: replacing one leaves the others forwarding.
class SyncOverride final : public ScreenOverride<MySyncInterface> {
public:
    std::function<QString()> onGetAccountEmail;
    // The hook decides when afterSaved runs: calling it plays a completed login, dropping it a
    // login that was given up.
    std::function<void(std::function<void()> afterSaved)> onOpenLoginDialog;
    std::function<void(bool autoCheck)> onOpenSyncStartDialog;
    std::function<void()> onOpenSyncSettingsDialog;
    std::function<void(bool silent)> onStartSync;
    // Returning nullopt is a result in its own right and does not lead to the served function.
    std::function<std::optional<QString>(const QString& stored)> onDecryptOldPassword;
    std::function<std::optional<QString>(const QString& password)> onHashPassword;

    QString getAccountEmail() override { return onGetAccountEmail ? onGetAccountEmail() : next.getAccountEmail(); }
    void openLoginDialog(std::function<void()> afterSaved) override
    {
        onOpenLoginDialog ? onOpenLoginDialog(std::move(afterSaved)) : next.openLoginDialog(std::move(afterSaved));
    }
    void openSyncStartDialog(bool autoCheck) override
    {
        onOpenSyncStartDialog ? onOpenSyncStartDialog(autoCheck) : next.openSyncStartDialog(autoCheck);
    }
    void openSyncSettingsDialog() override
    {
        onOpenSyncSettingsDialog ? onOpenSyncSettingsDialog() : next.openSyncSettingsDialog();
    }
    // With a hook no served sync begins, so isSyncRunning() and getSyncUploadCount() still tell
    // the served object's state and not that of the replacement.
    void startSync(bool silent) override { onStartSync ? onStartSync(silent) : next.startSync(silent); }
    std::optional<QString> decryptOldPassword(const QString& stored) override
    {
        return onDecryptOldPassword ? onDecryptOldPassword(stored) : next.decryptOldPassword(stored);
    }
    std::optional<QString> hashPassword(const QString& password) override
    {
        return onHashPassword ? onHashPassword(password) : next.hashPassword(password);
    }

    bool isSyncRunning() override { return next.isSyncRunning(); }
    int getSyncUploadCount() override { return next.getSyncUploadCount(); }
    void checkSync() override { next.checkSync(); }
};

// Catches the end of the process and the offer of a newer version, while toasts and download
// questions go to the served shell.
class ShellOverride final : public ScreenOverride<MyShellInterface> {
public:
    // Lets a test note the exit code and live on. Once the hook returns, control goes back to the
    // caller, so the code after exitProcess() runs.
    std::function<void(int code)> onExitProcess;
    std::function<void(const QString& html)> onOfferNewerVersion;

    void exitProcess(int code) override { onExitProcess ? onExitProcess(code) : next.exitProcess(code); }
    void offerNewerVersion(const QString& html) override
    {
        // The html is passed by reference; a hook that keeps it should store a QString copy, which
        // is cheap because Qt shares the data.
        onOfferNewerVersion ? onOfferNewerVersion(html) : next.offerNewerVersion(html);
    }

    void toast(const QString& text, const QIcon& icon) override { next.toast(text, icon); }
    void askToDownload(const QString& kind) override { next.askToDownload(kind); }
};

} // namespace testsupport
