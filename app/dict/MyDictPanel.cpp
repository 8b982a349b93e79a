/*
 * Implements the panels of the dictionary and note windows and connects them with the rest of the
 * program. registerClasses installs the panel and sub-panel factories, a Bible chapter listener,
 * the service object behind MyDictPanelInterface and a rule for trimming the history; releaseHooks
 * takes back the last three. Services that work on a registered panel look it up at each call and
 * cope with there being none. A commentary follows the Bible through followBibleChapter, called by
 * the chapter listener and when the title bar is filled. The bubble and translate switches live in
 * MyDictPanelUtil and are also stored in the system database.
 */
#include "dict/MyDictPanel.h"

#include "dict/MyDictChooserDialog.h"
#include "dict/MyDictPanelUtil.h"
#include "dict/MyNoteAddDialog.h"
#include "dict/MyStackDictDbListSubPanel.h"
#include "dict/MyStackDictItemSubPanel.h"
#include "dict/MyStackNoteItemEditSubPanel.h"

#include "bible/MyBibleDictTextEdit.h"
#include "bible/MyBibleDictTextUtilToolTip.h"
#include "bible/MyScrollUtil.h"
#include "db/MyDb.h"
#include "db/MyDictDb.h"
#include "db/MyDictDbFile.h"
#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "highlight/MyHighlight.h"
#include "history/MyHistory.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "util/MyReturn.h"
#include "util/MyUtil.h"

namespace dict_panel_detail {

// Gives null when nothing is registered under the code or the panel is of another class, so
// callers have to test the result.
MyDictPanel* registryPanel(const char* code)
{
    return dynamic_cast<MyDictPanel*>(AppUIUtil::myPanels().get(QString::fromLatin1(code)).get());
}

// With note set this looks for the note editor, otherwise for the entry view. The result is null
// when the panel has no such sub-panel or it is of another class.
std::shared_ptr<MyStackDictItemSubPanel> entryOf(const MyStackMainPanel& panel, bool note)
{
    try {
        return std::dynamic_pointer_cast<MyStackDictItemSubPanel>(note ? panel.getMyStackNoteItemEditSubPanel()
                                                                       : panel.getMyStackDictItemSubPanel());
    } catch (...) {
        // A failure while looking counts as none.
        return nullptr;
    }
}

void storeSwitch(const char* key, bool on)
{
    AppUtil::getSysDataDb()->setDbParameter(QString::fromLatin1(key), on ? QStringLiteral("YES") : QStringLiteral("NO"));
}

/// Opens the note editor of the note window on an entry of a user database.
void editInNotePanel(const QString& moduleCode, int itemId)
{
    // The panel and the database are looked up inside the callback, so it works on what is
    // registered when it runs. If either is missing, no editor opens. The callback has its own
    // handler because it may run after this function has returned.
    MyUtil::launch(AppUIUtil::selectNotePanel([moduleCode, itemId] {
        try {
            auto note = AppUIUtil::myPanels().notePanel;
            auto db = MyDbUtil::getDictDb(moduleCode);
            if (note && db)
                note->operation_DICT_EDIT(db, itemId, 0);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }));
}

/// The dictionary subsystem's side of MyDictPanelInterface.
class DictPanelServices final : public MyDictPanelInterface {
public:
    static DictPanelServices& get()
    {
        // The one instance lives until the program ends, so the pointer that registerClasses hands
        // to setInstance stays valid until releaseHooks clears it.
        static DictPanelServices services;
        return services;
    }
    void editCommentary(int itemId) override { editInNotePanel(QStringLiteral("MyCommentary"), itemId); }
    void chooseDictionary(std::function<void(const QString& code)> chosen) override
    {
        MyDictChooserDialog::open(std::make_shared<MyDictChooserDialogListener2>(std::move(chosen)), {});
    }
    bool displaySwitch(const QString& name) override;
    void notifyEditTextChanged(const std::shared_ptr<MyStackSubPanelInterface>& panel) override
    {
        if (auto* entry = dynamic_cast<MyStackDictItemSubPanel*>(panel.get()))
            entry->notifyEditTextChanged();
    }
    std::shared_ptr<MyHistory> getLastDictHistory() override { return MyDictPanelUtil::getLastDictHistory(); }
    void addOpenEntriesToLastUsed() override
    {
        // Up to four entries are added: the entry view and the note editor of each of the two
        // windows. Those that are not there are skipped.
        for (const char* code : {"DICT", "NOTE"})
            if (auto* panel = registryPanel(code))
                for (bool note : {false, true})
                    if (auto entry = entryOf(*panel, note))
                        MyDictPanelUtil::addLastUsedDictType(entry->getDictParamWithSelectedPos());
    }
    void saveNoteContent(bool force) override
    {
        if (auto* panel = registryPanel("NOTE"))
            panel->saveContent(force);
    }
    void showNoteAddDialog(std::shared_ptr<MyDictDbSQL> noteDb, int rowId, std::function<void(int)> onSaved) override
    {
        MyNoteAddDialog::open(std::move(noteDb), rowId, std::move(onSaved));
    }
    void stopScroll() override
    {
        for (const char* code : {"DICT", "NOTE"})
            if (auto* panel = registryPanel(code))
                panel->stopScroll();
    }
    void stopReading() override
    {
        for (const char* code : {"DICT", "NOTE"})
            if (auto* panel = registryPanel(code))
                panel->stopReading();
    }
    std::shared_ptr<MyDictPanelUtil> dictPanelUtil() override
    {
        auto* panel = registryPanel("DICT");
        return panel ? panel->myDictPanelUtil : nullptr;
    }
};

// Both switches are read from the dictionary window's panel, so they count as off while that panel
// does not exist. An unknown name gives false as well.
bool DictPanelServices::displaySwitch(const QString& name)
{
    auto* panel = registryPanel("DICT");
    if (!panel)
        return false;
    if (name == QLatin1String("DISPLAY_DICT_BUBBLE"))
        return panel->myDictPanelUtil->isDictBubble;
    if (name == QLatin1String("DISPLAY_DICT_TRANSLATE"))
        return panel->myDictPanelUtil->isDictTranslate;
    return false;
}

} // namespace dict_panel_detail

namespace dpd = dict_panel_detail;

MyDictPanel::MyDictPanel() : myDictPanelUtil(std::make_shared<MyDictPanelUtil>()) {}

MyDictPanel::~MyDictPanel() noexcept = default;

// Has to run before the factory is asked for one of these panels or sub-panels, since it is what
// makes their names known there.
void MyDictPanel::registerClasses()
{
    MyDictPanelUtil::releaseLastDictHistory();
    // Wraps a constructor so that the first panel made for a code also fills its registry slot. A
    // filled slot is left alone: a second "DICT" panel is returned to its caller, while
    // registryPanel goes on finding the first.
    const auto makePanel = [](const char* code, auto make) {
        return [code, make]() -> std::shared_ptr<MyStackMainPanel> {
            auto panel = make();
            auto* slot = AppUIUtil::myPanels().slot(QString::fromLatin1(code));
            if (slot && !*slot)
                *slot = panel;
            return panel;
        };
    };
    MyPanelFactory::registerPanel(QStringLiteral("MyDictPanel"),
                                  makePanel("DICT", [] { return std::make_shared<MyDictPanel>(); }));
    MyPanelFactory::registerPanel(QStringLiteral("MyNotePanel"),
                                  makePanel("NOTE", [] { return std::make_shared<MyNotePanel>(); }));
    MyPanelFactory::registerSubPanel(QStringLiteral("MyStackDictDbListSubPanel"),
                                     [](MyStackMainPanel* panel, const QVariantList& args) -> MySubPanelPtr {
                                         // Without arguments the list opens in dictionary mode.
                                         const bool noteMode = !args.isEmpty() && args.first().toBool();
                                         return std::make_shared<MyStackDictDbListSubPanel>(panel, noteMode);
                                     });
    MyPanelFactory::registerSubPanel(QStringLiteral("MyStackDictItemSubPanel"),
                                     [](MyStackMainPanel* panel, const QVariantList&) -> MySubPanelPtr {
                                         return std::make_shared<MyStackDictItemSubPanel>(panel);
                                     });
    MyPanelFactory::registerSubPanel(QStringLiteral("MyStackNoteItemEditSubPanel"),
                                     [](MyStackMainPanel* panel, const QVariantList&) -> MySubPanelPtr {
                                         return std::make_shared<MyStackNoteItemEditSubPanel>(panel);
                                     });

    // The commentary follows the Bible panel's chapter, beside it in the split view too.
    MyBiblePanelInterface::addChapterListener(QStringLiteral("DICT"), [] {
        // Passing true makes the commentary look up the verse again even when the chapter has
        // stayed the same.
        if (auto* panel = dpd::registryPanel("DICT"))
            panel->followBibleChapter(true);
    });
    MyDictPanelInterface::setInstance(&dpd::DictPanelServices::get());
    // Only the entries of module-file dictionaries that are no e-book may be trimmed early.
    MyHistory::setTrimmableDictSource([](const QString& code) {
        auto db = MyDbUtil::getDictDb(code);
        // The cast gives null for an unknown code and for a database not kept as a module file, so
        // the entries of both are never reported as trimmable.
        auto* file = dynamic_cast<MyDictDbFile*>(db.get());
        return file && !file->isEbook();
    });
}

// Undoes the hooks of registerClasses, but leaves the panel and sub-panel factories registered.
void MyDictPanel::releaseHooks()
{
    MyDictPanelInterface::setInstance(nullptr);
    MyBiblePanelInterface::removeChapterListener(QStringLiteral("DICT"));
    MyHistory::setTrimmableDictSource(nullptr);
    MyDictPanelUtil::releaseLastDictHistory();
}

QWidget* MyDictPanel::build(MyStackMainState* screenState)
{
    if (!currentSubPanel)
        if (auto* registry = dpd::registryPanel("DICT"))
            registry->openMyStackDictDbListSubPanel(false);
    return MyStackMainPanel::build(screenState);
}

QString MyDictPanel::windowTitleText() const
{
    return MyUtil::fordit2("Dictionary") + QStringLiteral("/") + MyUtil::fordit2("Commentary") + QStringLiteral("/") +
           MyUtil::fordit2("E_book");
}

void MyDictPanel::fillTitleStackLayout()
{
    if (titleBar)
        titleBar->titleLogoButton->setMyTooltipText(AppUIUtil::getProgramNameStr() + QStringLiteral("  v") +
                                                    AppUIUtil::getProgramVersion() + QStringLiteral(" - ") +
                                                    windowTitleText());
    if (currentSubPanel)
        currentSubPanel->fillStackSubPanelTitleLayout();
    setTitleLayoutIcons();
    // Called without verseToo, so refilling the title bar does not move a commentary that already
    // shows the Bible's current chapter.
    followBibleChapter();
}

void MyDictPanel::checkRefreshPanel()
{
    // The last-used rows are renewed before the base class refreshes the panel.
    if (auto list = std::dynamic_pointer_cast<MyStackDictDbListSubPanel>(getMyStackDictDbListSubPanel()))
        list->refreshLastUsed();
    MyStackMainPanel::checkRefreshPanel();
}

void MyDictPanel::stopScroll()
{
    if (auto entry = dpd::entryOf(*this, false))
        entry->myScrollUtil->stopScroll();
}

void MyDictPanel::stopReading()
{
    // Goes through both the entry view and the note editor, since either may have reading pending.
    for (bool note : {false, true})
        if (auto entry = dpd::entryOf(*this, note))
            entry->operation_closePending();
}

void MyDictPanel::saveContent(bool force)
{
    // Does nothing when no note editor is open.
    if (auto editor = dpd::entryOf(*this, true))
        editor->saveContent(force);
}

// Moves an open commentary entry to the Bible's current verse. Nothing happens unless the entry
// view shows an entry of a commentary and the Bible panel gives a verse with a book number of at
// least 1. Failures are shown here and do not reach the chapter listener or the title bar code
// that called.
void MyDictPanel::followBibleChapter(bool verseToo)
{
    try {
        auto entry = dpd::entryOf(*this, false);
        if (!entry)
            return;
        auto* dict = dynamic_cast<MyDictDb*>(entry->getSelectedDict().get());
        if (!dict || !dict->isCommentary() || entry->myDictParam.entryId < 0)
            return;
        const auto verse = MyBiblePanelInterface::instance().getCurrentVerse();
        if (!verse || verse->book < 1)
            return;
        // Say the Bible is at book 1, chapter 3, verse 16 and the entry belongs to verse 1 of that
        // chapter. Without verseToo the entry stays; with it, verse 16 is looked up. From chapter
        // 4 on, the lookup is made in both cases, and also when the entry has no verse of its own.
        const auto shown = dict->getCommentaryVerseParam(int(entry->myDictParam.entryId));
        if (!verseToo && shown && shown->book == verse->book && shown->chapter == verse->chapter)
            return;
        const int id = dict->lookupDictID(verse->getVerseParamText(), true);
        // A negative id means that the commentary has nothing for the verse, and the old entry
        // then stays. An unchanged id is skipped so that the entry on show is not filled again.
        if (id >= 0 && id != entry->myDictParam.entryId)
            entry->fillDictWithThisId2(id, dict->getDictModuleCode(), nullptr, 0);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Returns true only when an entry was put on display. False covers a database that is no
// commentary, a missing Bible verse and a verse without an entry, so the caller can open the
// module in another way.
bool MyDictPanel::showCommentaryAtBibleVerse(const std::shared_ptr<MyDb>& db)
{
    auto* dict = dynamic_cast<MyDictDb*>(db.get());
    if (!dict || !dict->isCommentary())
        return false;
    const auto verse = MyBiblePanelInterface::instance().getCurrentVerse();
    if (!verse || verse->book < 1)
        return false;
    const int id = dict->lookupDictID(verse->getVerseParamText(), true);
    if (id < 0)
        return false;
    operation_DICT_DISPLAY(db, id, nullptr, 0);
    return true;
}

// Bubble and translate exclude each other, so switching one on switches the other off. Starting
// with translate on, this leaves the bubble stored as "YES" and translate as "NO". The OFF methods
// never switch anything on, so the two ON methods cannot call each other in a loop.
void MyDictPanel::operation_DISPLAY_DICT_BUBBLE_ON()
{
    myDictPanelUtil->isDictBubble = true;
    dpd::storeSwitch("DISPLAY_DICT_BUBBLE", true);
    if (myDictPanelUtil->isDictTranslate)
        operation_DISPLAY_DICT_TRANSLATE_OFF();
}

void MyDictPanel::operation_DISPLAY_DICT_BUBBLE_OFF()
{
    myDictPanelUtil->isDictBubble = false;
    dpd::storeSwitch("DISPLAY_DICT_BUBBLE", false);
}

// The mirror image of switching the bubble on; a change to one of the two has to be made in the
// other, or both switches could end up on.
void MyDictPanel::operation_DISPLAY_DICT_TRANSLATE_ON()
{
    myDictPanelUtil->isDictTranslate = true;
    dpd::storeSwitch("DISPLAY_DICT_TRANSLATE", true);
    if (myDictPanelUtil->isDictBubble)
        operation_DISPLAY_DICT_BUBBLE_OFF();
}

void MyDictPanel::operation_DISPLAY_DICT_TRANSLATE_OFF()
{
    myDictPanelUtil->isDictTranslate = false;
    dpd::storeSwitch("DISPLAY_DICT_TRANSLATE", false);
}

// Writes "NO" for both switches, whatever their state was.
void MyDictPanel::operation_DISPLAY_DICT_BUBBLE_ALL_OFF()
{
    operation_DISPLAY_DICT_BUBBLE_OFF();
    operation_DISPLAY_DICT_TRANSLATE_OFF();
}

// ---- The note window ----

MyNotePanel::MyNotePanel()
{
    // The notes, the commentary and the user dictionaries; verse lists and highlights have windows of their own.
    followUserData(
        [](const QString& database) {
            return database != MyHighlight::bookmarkDbCode() && database != MyHighlight::highlightDbCode();
        },
        QStringLiteral("NOTE"));
}

QWidget* MyNotePanel::build(MyStackMainState* screenState)
{
    // The list is opened in note mode, and only when no sub-panel is there yet, so building the
    // window again keeps what the user had open.
    if (!currentSubPanel)
        openMyStackDictDbListSubPanel(true);
    return MyStackMainPanel::build(screenState);
}

QString MyNotePanel::windowTitleText() const { return MyUtil::fordit2("Note"); }

// The save has to come first, because saveContent finds the editor through the panel and would
// miss it once its sub-panel is closed. It is done whichever sub-panel the index names.
void MyNotePanel::closeStackSubPanel(int index)
{
    saveContent(false);
    MyStackMainPanel::closeStackSubPanel(index);
}
