/*
 * Runs the main window: start-up, switching between panels, the split view beside the Bible,
 * program-wide commands and saving at the close. Panels live in one registry under codes such as
 * BIBLE or MAP. selectPanel creates a panel if needed, setMainPanelContentView puts it on screen
 * and updates currentPanelName, and selectPanelPlus then fills it. initAppMain has to come before
 * initAppMain2, which relies on the splitType it reads. startUpFlag holds back the window history
 * during start-up, and initComplete decides whether windowClosing saves anything.
 */
#include "stackpanel/AppUIUtil.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/LegacyExtensions.h"
#include "bible/MyBibleTranslationChooserDialog.h"
#include "bible/MyBibleTranslationParallelChooserDialog.h"

#include "db/MyDictDb.h"
#include "db/MySysDataDbSQL.h"
#include "history/MyHistory.h"
#include "navigationdrawer/MyNavigationDrawerManager.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "search/MySearchParam.h"
#include "stackpanel/MyAppActivity.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyBookmarkPanelInterface.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "stackpanel/MyHighlightToolInterface.h"
#include "stackpanel/MyMapPanelInterface.h"
#include "stackpanel/MyMapSubPanelInterface.h"
#include "stackpanel/MyNavigator.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MySearchPanelInterface.h"
#include "stackpanel/MyShellCommandsInterface.h"
#include "stackpanel/MyShellInterface.h"
#include "stackpanel/MyStackMainPanel.h"
#include "stackpanel/MySyncInterface.h"
#include "uiutil/MyBuildContext.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutilandroid/LinearLayout.h"
#include "util/MyUtil.h"
#include "util/MyUtilConvert.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

// The registry stays null until myPanels or resetPanels fills it, and it is emptied again when the
// application object ends.
std::unique_ptr<MyPanels>& panelsSlot()
{
    static std::unique_ptr<MyPanels> panels;
    return panels;
}

// Both histories are made on first request and dropped when the databases close, so they should be
// fetched through their getters and not kept for long.
std::shared_ptr<MyHistory> g_windowHistory;
std::shared_ptr<MyHistory> g_searchHistory;
bool g_closeListenerAdded = false;

void addCloseListener()
{
    // Registered once per process: without the flag each call of a history getter would add
    // another listener.
    if (g_closeListenerAdded)
        return;
    g_closeListenerAdded = true;
    MyDbUtil::addCloseDatabasesListener([] { AppUIUtil::dropHistories(); });
}

/// Runs one step; a failure is shown and the next step runs.
template <class F>
void guarded(F&& step, const std::function<void()>& onFailure = {})
{
    try {
        step();
    } catch (...) {
        // The correction runs before the message, so the state is already consistent while the
        // user reads it.
        if (onFailure)
            onFailure();
        MyUtil::msgError(std::current_exception());
    }
}

void redrawState(const std::shared_ptr<MyStackMainPanel>& panel)
{
    if (panel && panel->state && panel->state->isMounted())
        panel->state->redraw();
}

void exitProcess(int code) { MyShellInterface::instance().exitProcess(code); }

} // namespace

namespace {

// The panels own widgets: they must go while the application object still
// runs, not among the static destructors after it.
void releasePanelsWithApplication()
{
    static QCoreApplication* registered = nullptr;
    // Without an application object there is nothing to tie the release to, so a later call tries
    // again. The remembered pointer keeps repeated calls from adding a second routine for the same
    // object.
    if (!QCoreApplication::instance() || registered == QCoreApplication::instance())
        return;
    registered = QCoreApplication::instance();
    qAddPostRoutine([] {
        // Cleared so that a new application object registers again, even if it lands at the same
        // address.
        registered = nullptr;
        // splitPanel shares ownership of a panel in the registry; if it stayed set, that panel
        // would outlive the reset on the next line.
        AppUIUtil::splitPanel.reset();
        panelsSlot().reset();
    });
}

} // namespace

MyPanels& AppUIUtil::myPanels()
{
    if (!panelsSlot()) {
        releasePanelsWithApplication();
        panelsSlot() = std::make_unique<MyPanels>();
    }
    return *panelsSlot();
}

void AppUIUtil::resetPanels()
{
    releasePanelsWithApplication();
    panelsSlot() = std::make_unique<MyPanels>();
}

void AppUIUtil::postDelayed(std::function<void()> callback, qint64 ms)
{
    // The callback remembers the generation it was posted in. One posted in generation 0 does
    // nothing if resetForTests has raised the counter to 1 before it fires, so delayed work cannot
    // touch the state of the next run.
    const int run = generation;
    MyUtil::postDelayed(
        [run, callback = std::move(callback)] {
            if (run == generation && callback)
                callback();
        },
        ms);
}

void AppUIUtil::resetForTests()
{
    // Raised first, so that callbacks still waiting from the old run are dropped.
    ++generation;
    resetPanels();
    // What the subsystems hand over at registration goes with the shell.
    MyBookmarkPanelInterface::setInstance(nullptr);
    MySyncInterface::setInstance(nullptr);
    MyShellCommandsInterface::setInstance(nullptr);
    for (const auto& [name, listener] : MyBiblePanelInterface::chapterListeners())
        MyBiblePanelInterface::removeChapterListener(name);
    currentPanelName.clear();
    splitType.clear();
    splitPanel.reset();
    startUpFlag.reset();
    initComplete = false;
    programTextColor.reset();
    programBackgroundColor.reset();
    ViewWidget::setProgramColors(std::nullopt, std::nullopt);
    defaultFontSize = 16;
    downloadStartParameters = DownloadStartParameters();
    pendingMapVerse.reset();
    dropHistories();
    MyNavigationDrawerManager::releaseInstance();
}

// ---- Start-up ----

void AppUIUtil::initAppMain()
{
    // Both names are cleared before the store is read: if reading fails, the program starts with
    // no split view.
    currentPanelName = QString();
    splitType = QString();
    guarded([] { initSysProperties(); });
    guarded([] {
        auto db = AppUtil::getSysDataDb();
        // Only an empty setting gets the default; a stored choice stays as it is.
        if (MyUtil::isEmpty(db->getProperty(QStringLiteral("TOOLBARBUTTONSVISIBILITY"))))
            db->setDbParameter(QStringLiteral("TOOLBARBUTTONSVISIBILITY"), QStringLiteral("MY"));
        splitType = db->getProperty(QStringLiteral("MAINSPLITWINDOWTYPE"));
    });
    MyTitleStackLayout::colorizeStatusBar();
}

// Puts back the translation used last. The stored value is either a plain code or tab-separated
// fields with a leading field before the codes; the first code decides whether the whole selection
// can still be used.
void AppUIUtil::restoreBibleSelection()
{
    auto db = AppUtil::getSysDataDb();
    QString selection = db->getProperty(QStringLiteral("LAST_BIBLE_TYPE"));
    if (selection.isEmpty() || selection == QLatin1String("null"))
        selection = MyBiblePanelInterface::instance().getDefaultBible();
    if (selection.isEmpty())
        return;
    // A value with slashes and a leading 0, 1 or 2 is brought to the tab form: "1/A/B" becomes
    // "1", "A" and "B" with tabs between. A plain code that contains a slash but starts otherwise
    // is left alone.
    if (!selection.contains(QLatin1Char('\t')) && selection.contains(QLatin1Char('/'))
        && (selection.startsWith(QLatin1Char('0')) || selection.startsWith(QLatin1Char('1'))
            || selection.startsWith(QLatin1Char('2'))))
        selection.replace(QLatin1Char('/'), QLatin1Char('\t'));
    QString first = selection;
    if (selection.contains(QLatin1Char('\t'))) {
        // Field 0 is not a code, so the check below uses field 1: "A" in the example above. A
        // selection without tabs is checked as a whole.
        const QStringList fields = selection.split(QLatin1Char('\t'));
        if (fields.size() >= 2)
            first = fields.at(1);
    }
    auto* registry = MyDbUtil::getInstance();
    // When the first code is no longer installed, the entire selection gives way to the first
    // installed translation, including any parallel ones. With no translations installed the
    // stored selection is kept.
    if (!registry->bibleCodeV.contains(first) && !registry->bibleCodeV.empty())
        selection = registry->bibleCodeV.get(0);
    if (!selection.isEmpty())
        MyBiblePanelInterface::instance().setSelectedBible(selection);
}

// The second half of start-up, run after initAppMain. The panels come first, then the Bible
// selection and its chapter, then the first switch of panels; checks that can wait are posted with
// a delay. A step that fails is shown, and the following ones still run.
QCoro::Task<> AppUIUtil::initAppMain2()
{
    defaultFontSize = SpecUtil::getIconFontSize();
    // Clears the split view when a basic panel cannot be made, so the first switch does not try to
    // show a pair that is incomplete.
    const auto splitOff = [] { splitType = QString(); };
    try {
        guarded([] { initBiblePanel(); }, splitOff);
        guarded([] { myPanels().dictPanel = MyPanelFactory::createPanel(QStringLiteral("MyDictPanel")); }, splitOff);
        guarded([] { myPanels().bibleSearchPanel = MyPanelFactory::createPanel(QStringLiteral("MyBibleSearchPanel")); },
                splitOff);
        guarded([] {
            if (auto map = myPanels().mapPanel) {
                // The exception serves only to reach the guard around this step: it is shown, and
                // start-up goes on with the split setting unchanged.
                if (!map->getMyStackMapSubPanel())
                    throw std::runtime_error("The map panel has no map sub-panel.");
                MyMapPanelInterface::instance().initMapToolbar();
            }
        });
        // Comes before the chapter is filled in the next step, so the text is loaded with the
        // restored translation selected.
        guarded([] { restoreBibleSelection(); });
        guarded([] {
            auto bible = myPanels().biblePanel;
            if (!bible || !bible->getMyStackBibleSubPanel())
                throw std::runtime_error("The Bible panel has no Bible sub-panel.");
            MyBiblePanelInterface::instance().fillBibleWithOneChapterWithLast();
        });
        guarded([] {
            auto db = AppUtil::getSysDataDb();
            // Each dictionary setting is paired with the language it must have: true asks for
            // Hebrew, false for Greek.
            for (const auto& [key, hebrew] : {std::pair{QStringLiteral("DICTIONARY_SELECTION_HEBREW1"), true},
                                              std::pair{QStringLiteral("DICTIONARY_SELECTION_GREEK1"), false}}) {
                const QString code = db->getProperty(key);
                if (code.isEmpty())
                    continue;
                auto dict = std::dynamic_pointer_cast<MyDictDb>(MyDbUtil::getDictDb(code));
                // Clears a setting only when the dictionary was found and has the wrong language.
                // A code whose dictionary cannot be found stays stored.
                if (dict && !(hebrew ? dict->isHebrew() : dict->isGreek()))
                    db->setDbParameter(key, QString());
            }
        });
        // While this is false, addWindowHistory records nothing, so the switch made by the program
        // itself does not show up as a step of the user.
        startUpFlag = false;
        // A plain try block, because guarded only calls a function and returns: it could not catch
        // a failure that arises after the wait.
        try {
            co_await selectBiblePanel();
            // Runs after the switch, which has put the split panel in place; this call then fills
            // it.
            splitWindowMenuPlus();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
        // Set after a failed switch too, since otherwise the history would stay off for the whole
        // session.
        startUpFlag = true;
        guarded([] {
            SpecUtil::clearFlagFullScreen();
            const QString keep = AppUtil::getSysDataDb()->getProperty(QStringLiteral("KEEP_SCREEN_ON"), QStringLiteral("false"));
            if (MyUtilConvert::stringToBoolean(keep))
                SpecUtil::addFlagKeepScreenOn();
            else
                SpecUtil::clearFlagKeepScreenOn();
        });
        guarded([] { displayDownloadMessage(); });
        // From here on windowClosing saves the session. Closing earlier writes nothing, so a start
        // that was cut short does not replace the stored position.
        initComplete = true;
        // Without any Bible installed neither this check nor the news check below is started.
        if (!MyDbUtil::getInstance()->bibleDbV.empty())
            AppUIUtil::postDelayed(
                [] {
                    MyUtil::launch([]() -> QCoro::Task<> {
                        try {
                            co_await checkNewerVersion();
                        } catch (...) {
                            // The version check is a courtesy: offline or a bad answer says nothing.
                        }
                    });
                },
                1000);
        guarded([] {
            if (!MyDbUtil::getInstance()->bibleDbV.empty())
                AppUIUtil::postDelayed(
                    [] {
                        try {
                            MyShellCommandsInterface::instance().startBlogCheck();
                        } catch (...) {
                            // The news check is a courtesy: offline or a bad feed says nothing.
                        }
                    },
                    2000);
        });
        guarded([] { MyNavigationDrawerManager::createInstance(); });
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    // Stands outside the try block, so it is posted even when start-up broke off. The inner guard
    // is needed because the outer one has long returned when the callback runs.
    guarded([] { AppUIUtil::postDelayed([] { guarded([] { MySyncInterface::instance().checkSync(); }); }, 1000); });
}

// ---- Shutdown ----

void AppUIUtil::windowClosing(bool exit)
{
    // Nothing is saved before start-up has completed, as the panels may not yet hold the position
    // of the last session.
    if (initComplete) {
        // Each step on its own: a failure of one must not lose what the others save (the note above all).
        const auto step = [](const std::function<void()>& f) {
            // Unlike guarded, this also shows the message as a toast.
            try {
                f();
            } catch (...) {
                const auto e = std::current_exception();
                MyUtil::msgError(e);
                MyUtil::myToast(MyUtil::getExceptionMessage(e));
            }
        };
        step([] {
            // Without a Bible panel or a current verse the step returns, and the position stored
            // earlier stays in place.
            if (!myPanels().biblePanel)
                return;
            const auto verse = MyBiblePanelInterface::instance().getCurrentVerse();
            if (!verse)
                return;
            auto db = AppUtil::getSysDataDb();
            db->setDbParameter(QStringLiteral("LAST_BOOK"), QString::number(verse->book));
            db->setDbParameter(QStringLiteral("LAST_CHAPTER"), QString::number(verse->chapter));
            db->setDbParameter(QStringLiteral("LAST_VERSE"), QString::number(verse->verse));
            // restoreBibleSelection reads this value at the next start.
            db->setDbParameter(QStringLiteral("LAST_BIBLE_TYPE"),
                               MyBiblePanelInterface::instance().getSelectedParallelType());
        });
        step([] {
            if (myPanels().dictPanel || myPanels().notePanel)
                MyDictPanelInterface::instance().addOpenEntriesToLastUsed();
        });
        step([] {
            if (myPanels().notePanel)
                MyDictPanelInterface::instance().saveNoteContent(false);
        });
        step([] { MyBiblePanelInterface::instance().saveLastUsedBibles(); });
        step([] { saveSysProperties(); });
    }
    // A caller that passes false, as askRestart does, gets the saving alone and ends the process
    // itself.
    if (exit)
        exitProcess(0);
}

void AppUIUtil::saveSysProperties()
{
    // Takes a getter and not the history, so that a failure while fetching it is caught as well
    // and the other histories are still written.
    const auto write = [](const std::function<std::shared_ptr<MyHistory>()>& get) {
        guarded([&] {
            if (!get)
                return;
            auto h = get();
            // An unchanged history is not written again. The window history is not among those
            // saved here.
            if (h && h->changed)
                h->writeXML();
        });
    };
    write([] { return MyBiblePanelInterface::instance().getBibleHistory(); });
    write([] { return getBibleSearchHistory(); });
    write([] { return MyDictPanelInterface::instance().getLastDictHistory(); });
}

// ---- Histories ----

std::shared_ptr<MyHistory> AppUIUtil::getWindowHistory()
{
    addCloseListener();
    if (!g_windowHistory) {
        // The first failure is shown and the construction tried once more; a second failure goes
        // on to the caller.
        try {
            g_windowHistory = std::make_shared<MyHistory>(0);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
            g_windowHistory = std::make_shared<MyHistory>(0);
        }
    }
    return g_windowHistory;
}

std::shared_ptr<MyHistory> AppUIUtil::getBibleSearchHistory()
{
    addCloseListener();
    if (!g_searchHistory) {
        // Stored before it is read: if reading fails, the empty history stays in use and later
        // calls do not repeat the attempt and its message.
        g_searchHistory = std::make_shared<MyHistory>(3);
        guarded([] { g_searchHistory->readXML(); });
    }
    return g_searchHistory;
}

void AppUIUtil::dropHistories()
{
    // Whoever still holds a shared pointer keeps the old history, while the next call of a getter
    // makes a new one.
    g_windowHistory.reset();
    g_searchHistory.reset();
}

void AppUIUtil::addWindowHistory(const VerseParam& verse)
{
    // The flag has no value before initAppMain2 and is false during its first switch; both count
    // as no recording.
    if (startUpFlag.value_or(false))
        getWindowHistory()->addHistoryVerseParam(verse, true);
}

void AppUIUtil::addWindowHistory(const std::shared_ptr<MySearchParam>& search)
{
    if (search && startUpFlag.value_or(false))
        getWindowHistory()->addHistoryMySearchParam(search);
}

void AppUIUtil::addWindowHistory(const QString& windowName)
{
    // Tests for null, not for empty: currentPanelName is null until the first switch, and there is
    // no earlier window to record then.
    if (!windowName.isNull() && startUpFlag.value_or(false))
        getWindowHistory()->addWindowHistory(windowName);
}

// ---- Panel switching ----

void AppUIUtil::initPanel(const QString& code)
{
    // An unknown code has no slot, and a filled slot is kept, so calling this again for the same
    // code never replaces a panel.
    auto* slot = myPanels().slot(code);
    if (!slot || *slot)
        return;
    *slot = MyPanelFactory::createPanel(MyPanels::panelClassOf(code));
}

// The switch all the select methods go through. The code is taken by value because the coroutine
// goes on after a wait, when the caller's string may be gone. The callback runs at the end even if
// the panel was already showing.
QCoro::Task<> AppUIUtil::selectPanel(QString code, std::function<void()> then, bool force)
{
    if (code != QLatin1String("SEARCH"))
        MyAppActivity::forgetPanelBeforeFind();
    initPanel(code);
    panelChangingCloseOperations();
    // In a split view currentPanelName stays BIBLE, so choosing the panel beside it always runs
    // the full switch, while choosing BIBLE again does nothing unless forced.
    if (currentPanelName != code || force) {
        co_await setMainPanelContentView(code);
        selectPanelPlus(code);
    }
    if (then)
        then();
}

QCoro::Task<> AppUIUtil::selectBiblePanel(std::function<void()> then, bool force)
{
    return selectPanel(QStringLiteral("BIBLE"), std::move(then), force);
}
QCoro::Task<> AppUIUtil::selectBibleSearchPanel(std::function<void()> then, bool force)
{
    return selectPanel(QStringLiteral("SEARCH"), std::move(then), force);
}
QCoro::Task<> AppUIUtil::selectDictSearchPanel(std::function<void()> then, bool force)
{
    return selectPanel(QStringLiteral("DICTSEARCH"), std::move(then), force);
}
QCoro::Task<> AppUIUtil::selectDictPanel(std::function<void()> then, bool force)
{
    return selectPanel(QStringLiteral("DICT"), std::move(then), force);
}
QCoro::Task<> AppUIUtil::selectNotePanel(std::function<void()> then, bool force)
{
    return selectPanel(QStringLiteral("NOTE"), std::move(then), force);
}
QCoro::Task<> AppUIUtil::selectMapPanel(std::function<void()> then, bool force)
{
    return selectPanel(QStringLiteral("MAP"), std::move(then), force);
}
QCoro::Task<> AppUIUtil::selectBookmarkPanel(std::function<void()> then, bool force)
{
    return selectPanel(QStringLiteral("BOOKMARK"), std::move(then), force);
}
QCoro::Task<> AppUIUtil::selectHighlightPanel(std::function<void()> then, bool force)
{
    return selectPanel(QStringLiteral("HIGHLIGHT"), std::move(then), force);
}

namespace {

QLineEdit* shownSearchField()
{
    QWidget* window = MyBuildContext::current() ? MyBuildContext::current()->window() : nullptr;
    if (!window)
        return nullptr;
    // The name can sit on the line edit itself or on a widget around it, so both are tried. Hidden
    // fields are skipped, since several pages may carry the same name.
    for (QWidget* w : window->findChildren<QWidget*>(QStringLiteral("searchEditText")))
        if (w->isVisible())
            if (auto* line = qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w) : w->findChild<QLineEdit*>())
                return line;
    return nullptr;
}

bool focusShownSearchField()
{
    QLineEdit* line = shownSearchField();
    if (!line)
        return false;
    line->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it.
    line->selectAll();
    return true;
}

// The panel's widgets come into place over the next turns of the event loop
// (a map leaving the panel hands its focus on as it goes): try until the field
// is shown and keeps the focus.
void focusSearchFieldOnceShown(int triesLeft)
{
    // Starts with 20 tries left: the first runs at the next turn of the event loop, the other
    // twenty follow 25 ms apart, so it gives up after about half a second.
    MyUtil::postDelayed(
        [triesLeft] {
            // Focus is asked for and then checked, because another widget may still hold it or the
            // window may not accept it yet; in that case the next try follows.
            if (focusShownSearchField() && shownSearchField()->hasFocus())
                return;
            if (triesLeft > 0)
                focusSearchFieldOnceShown(triesLeft - 1);
        },
        triesLeft == 20 ? 0 : 25);
}

} // namespace

void AppUIUtil::focusSearchField()
{
    // With the field already on screen, no switch of panels is needed.
    if (focusShownSearchField())
        return;
    // A result page lies over the field: back to the search page, as its back arrow goes.
    if (auto panel = myPanels().bibleSearchPanel)
        while (panel->getStackSubPanelCount() > 1)
            panel->goBack();
    // The field may not exist until the switch has finished, so the tries begin in the callback.
    selectPanelByCode(QStringLiteral("SEARCH"), [] { focusSearchFieldOnceShown(20); });
}

void AppUIUtil::selectPanelByCode(const QString& code, std::function<void()> then, bool force)
{
    // Returns without waiting for the switch to finish. Work that needs the new panel belongs in
    // the callback.
    MyUtil::launch([code, then, force]() -> QCoro::Task<> { co_await selectPanel(code, then, force); });
}

// Fills a panel that has been put on screen: opens its root sub-panel the first time, carries out
// a pending refresh, and activates the top sub-panel. It must follow setMainPanelContentView, and
// splitWindowMenuPlus uses it for the panel beside the Bible.
void AppUIUtil::selectPanelPlus(const QString& code)
{
    auto panel = myPanels().get(code);
    if (!panel)
        return;
    // The map goes its own way and returns early: mapTask builds its content later, so the steps
    // below do not apply to it.
    if (code == QLatin1String("MAP")) {
        panel->fillTitleStackLayout();
        // Runs to its first wait here; the switch does not wait for the rest.
        MyUtil::post([] { MyUtil::launch([]() -> QCoro::Task<> { co_await mapTask(); }); });
        redrawState(panel);
        return;
    }
    bool justOpened = false;
    const QString root = MyPanels::rootSubPanelOf(code);
    if (!panel->getSubPanel(root)) {
        // Dictionaries and notes open the same kind of list; the flag tells it to show the notes.
        if (code == QLatin1String("DICT") || code == QLatin1String("NOTE"))
            panel->openMyStackDictDbListSubPanel(code == QLatin1String("NOTE"));
        else
            panel->openSubPanel(root);
        justOpened = true;
    }
    if (code != QLatin1String("BIBLE"))
        panel->fillTitleStackLayout();
    if (panel->refreshPending) {
        // The mark is cleared only after the refresh, so if that throws the panel is still due at
        // the next switch.
        panel->checkRefreshPanel();
        panel->refreshPending = false;
    }
    if ((code == QLatin1String("DICT") || code == QLatin1String("DICTSEARCH"))
        && MyDbUtil::getInstance()->dictCodeV.size() < 3)
        doYouLikeToDownloadDictionaries();
    // A sub-panel opened just above is not activated a second time; only one that was there before
    // is woken again.
    if (!justOpened)
        if (auto top = panel->getLastStackSubPanel())
            top->activateSubPanel();
    redrawState(panel);
}

void AppUIUtil::splitWindowMenuPlus()
{
    // An empty or unknown split type has no panel class, and the Bible cannot stand beside itself.
    if (MyPanels::panelClassOf(splitType).isEmpty() || splitType == QLatin1String("BIBLE"))
        return;
    selectPanelPlus(splitType);
}

QCoro::Task<> AppUIUtil::setMainPanelContentView(QString code)
{
    // Every arrangement rests on the Bible panel, so without it nothing changes, not even
    // currentPanelName.
    if (!myPanels().biblePanel)
        co_return;
    splitPanel.reset();
    // getLastMainPanel works from currentPanelName and splitType, so the old panel has to be found
    // and put to rest before either changes below.
    if (auto last = getLastMainPanel())
        if (auto top = last->getLastStackSubPanel())
            co_await top->deactivateSubPanel();
    // In a split view the chosen panel goes beside the Bible and does not replace it. With DICT
    // beside it and MAP chosen, splitType becomes MAP and is stored, the code turns into BIBLE,
    // and the branch below sets splitPanel to the map.
    if (!splitType.isEmpty() && code != QLatin1String("BIBLE")) {
        splitType = code;
        AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("MAINSPLITWINDOWTYPE"), code);
        code = QStringLiteral("BIBLE");
    }
    auto bible = myPanels().biblePanel;
    if (code == QLatin1String("BIBLE")) {
        if (splitType.isEmpty()) {
            co_await popUntilBiblePanel();
        } else if (myPanels().slot(splitType)) {
            initPanel(splitType);
            splitPanel = myPanels().get(splitType);
        }
        // The build context is pointed at the Bible page, since no other page lies over it in this
        // arrangement.
        if (bible->state && bible->state->page)
            MyBuildContext::setCurrent(bible->state->page);
        redrawState(bible);
    } else {
        // Everything above the Bible is taken off before the new page is pushed, so pages do not
        // pile up with each switch.
        co_await popUntilBiblePanel();
        if (myPanels().slot(code)) {
            initPanel(code);
            if (auto* nav = MyNavigator::of(MyBuildContext::screen()))
                nav->push(MyAppActivity::getNamedRoute(MyPanels::routeOf(code)));
        }
    }
    // Records the panel being left and then the new one, so the old name has to be read before it
    // is overwritten.
    addWindowHistory(currentPanelName);
    addWindowHistory(code);
    currentPanelName = code;
}

QCoro::Task<> AppUIUtil::popUntilBiblePanel()
{
    // The panel on top is put to rest and its dismissal awaited before the navigator removes what
    // is left above the Bible.
    auto current = getCurrentWindow();
    if (current && current != myPanels().biblePanel) {
        current->deactivateLastSubPanel();
        co_await current->dismiss();
    }
    if (auto* nav = MyNavigator::of(MyBuildContext::screen()))
        nav->popUntil(QStringLiteral("/bible"));
}

std::shared_ptr<MyStackMainPanel> AppUIUtil::getCurrentWindow() { return myPanels().get(currentPanelName); }

std::shared_ptr<MyStackMainPanel> AppUIUtil::getLastMainPanel()
{
    // In a split view the panel beside the Bible counts as the last one: with BIBLE current and
    // DICT as split type, this gives the dictionary panel.
    if (currentPanelName == QLatin1String("BIBLE"))
        return splitType.isEmpty() ? myPanels().biblePanel : myPanels().get(splitType);
    return myPanels().get(currentPanelName);
}

std::shared_ptr<MyStackSubPanelInterface> AppUIUtil::getLastMainSubPanel()
{
    auto panel = getLastMainPanel();
    return panel ? panel->getLastStackSubPanel() : nullptr;
}

void AppUIUtil::panelChangingCloseOperations()
{
    if (MyAppActivity::current() && myPanels().biblePanel)
        MyBiblePanelInterface::instance().closeBiblePopups();
}

void AppUIUtil::refreshPanels()
{
    // The map is not in this list, so it is not refreshed from here.
    for (const QString& code : {QStringLiteral("BIBLE"), QStringLiteral("SEARCH"), QStringLiteral("DICTSEARCH"),
                                QStringLiteral("BOOKMARK"), QStringLiteral("HIGHLIGHT"), QStringLiteral("DICT"),
                                QStringLiteral("NOTE")})
        if (auto p = myPanels().get(code))
            p->checkRefreshPanel();
}

void AppUIUtil::closeHighlight()
{
    if (myPanels().biblePanel)
        MyHighlightToolInterface::instance().closeHighlight();
}

// ---- Split view and toolbars ----

namespace {

bool visibilitySetting(const QString& key)
{
    QString value = AppUtil::getSysDataDb()->getProperty(key, QStringLiteral("DEF"));
    // DEF means the default, which is to show the toolbar. The comparison ignores case, so "yes"
    // shows it too, while any other value, an empty one included, hides it.
    if (value == QLatin1String("DEF"))
        value = QStringLiteral("YES");
    return value.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool AppUIUtil::getPanelToolbarVisibility() { return visibilitySetting(QStringLiteral("PANEL_TOOLBAR_VISIBILITY")); }

bool AppUIUtil::getBibleToolbarVisibility() { return visibilitySetting(QStringLiteral("BIBLE_TOOLBAR_VISIBILITY")); }

namespace {

MyMapSubPanelInterface* mapSubPanel()
{
    auto map = AppUIUtil::myPanels().mapPanel;
    // Null when there is no map panel, no sub-panel, or one of another type. The pointer is only
    // borrowed, so a caller that waits must hold the sub-panel itself.
    return map ? dynamic_cast<MyMapSubPanelInterface*>(map->getMyStackMapSubPanel().get()) : nullptr;
}

} // namespace

void AppUIUtil::setToolbarButtonsVisibility()
{
    if (auto* map = mapSubPanel())
        map->toolbarVisibility();
}

// Shows the current verse's chapter on the map, or keeps the verse for later when the map is not
// on screen.
QCoro::Task<> AppUIUtil::setMapOnlyOneChapterVerseParam(bool flag)
{
    const std::optional<VerseParam> verse = MyBiblePanelInterface::instance().getCurrentVerse();
    if (!verse)
        co_return;
    auto* map = mapSubPanel();
    // The map is on screen either as the current panel or as the one beside the Bible, where
    // currentPanelName says BIBLE.
    const bool onScreen = splitType == QLatin1String("MAP") || currentPanelName == QLatin1String("MAP");
    if (!map || !onScreen) {
        // mapTask hands this verse over when the map is next opened. A later verse replaces it, so
        // only the newest is kept.
        pendingMapVerse = verse;
        co_return;
    }
    // Keep the sub-panel alive across the wait.
    const MySubPanelPtr keep = myPanels().mapPanel->getMyStackMapSubPanel();
    co_await map->setMapOnlyOneChapterVerseParam(*verse, flag);
}

void AppUIUtil::followChapterOnMap()
{
    // A map that is not built yet needs no call, as mapTask sets the chapter right after building
    // it.
    if (auto* map = mapSubPanel(); map && map->isMapBuilt())
        MyUtil::launch(setMapOnlyOneChapterVerseParam(true));
}

void AppUIUtil::bibleChapterChanged()
{
    // A copy: a listener may register another one.
    const auto listeners = MyBiblePanelInterface::chapterListeners();
    // Each listener is guarded on its own, so one that fails does not keep the others from hearing
    // of the change.
    for (const auto& [name, listener] : listeners)
        if (listener)
            guarded(listener);
}

QCoro::Task<> AppUIUtil::mapTask()
{
    try {
        auto panel = myPanels().mapPanel;
        // Held by shared pointer for the whole coroutine, so the sub-panel stays alive across the
        // waits below.
        const MySubPanelPtr sub = panel ? panel->getMyStackMapSubPanel() : nullptr;
        auto* map = dynamic_cast<MyMapSubPanelInterface*>(sub.get());
        if (map) {
            // The tree is built once; the chapter is set straight after it, since
            // followChapterOnMap passes over a map that is not built.
            if (!map->isMapBuilt()) {
                co_await map->initTree();
                co_await setMapOnlyOneChapterVerseParam(true);
            }
            // The starting view applies only to a map without a position, so coming back to it
            // keeps the place and zoom the user left.
            if (!map->isMapPositioned()) {
                map->setZoom(6);
                map->setMapPosition2(QPoint(9400, 6400));
                map->invalidate();
            }
            if (pendingMapVerse) {
                // Copied because the shared value can change during the wait. It is cleared only
                // after the call succeeds, so a failure leaves the verse pending.
                const VerseParam verse = *pendingMapVerse;
                co_await map->setMapOnlyOneChapterVerseParam(verse, true);
                pendingMapVerse.reset();
            }
        }
        const auto& codes = MyDbUtil::getInstance()->mapCodeV;
        bool bibleMaps = false;
        for (const QString& c : codes.list)
            bibleMaps = bibleMaps || c == QLatin1String("BibleMaps");
        // The download is offered when fewer than two maps are installed, when the relief tiles
        // are missing, or when BibleMaps is not among the maps. Without a map sub-panel the relief
        // test is left out.
        if (codes.size() < 2 || (map && !map->hasReliefTileSource()) || !bibleMaps)
            doYouLikeToDownloadMaps();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// ---- Program-wide panel commands ----

void AppUIUtil::setNightMode(bool on)
{
    // The order matters: the cached colours go and the new mode is set before any colour is read,
    // as the lines below would otherwise pick up those of the old mode.
    FontProperty::clearProgramColorCache();
    SpecUtil::setCachedNightMode(on);
    AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("NIGHTMODE"), on ? QStringLiteral("Y") : QStringLiteral("N"));
    programTextColor = FontProperty::getProgramForeground();
    programBackgroundColor = FontProperty::getProgramBackground();
    // Text without a colour of its own follows the day or night colours.
    ViewWidget::setProgramColors(LegacyExtensions::toColor(*programTextColor), LegacyExtensions::toColor(*programBackgroundColor));
    if (auto* app = MyAppActivity::current())
        app->applyScrollBarColors();
    // Bookmarks are also marked for a refresh, which selectPanelPlus carries out when that panel
    // is next chosen.
    if (auto b = myPanels().bookmarkPanel)
        b->refreshPending = true;
    // Includes the map, which refreshPanels leaves out. Panels not yet created are skipped.
    for (const QString& code : {QStringLiteral("BIBLE"), QStringLiteral("DICT"), QStringLiteral("SEARCH"),
                                QStringLiteral("DICTSEARCH"), QStringLiteral("BOOKMARK"), QStringLiteral("HIGHLIGHT"),
                                QStringLiteral("NOTE"), QStringLiteral("MAP")})
        if (auto p = myPanels().get(code)) {
            p->changeNightMode();
            redrawState(p);
        }
    if (splitPanel)
        redrawState(splitPanel);
}

void AppUIUtil::stopScroll()
{
    MyBiblePanelInterface::instance().stopScroll();
    MyDictPanelInterface::instance().stopScroll();
}

void AppUIUtil::stopReading()
{
    // Asks all four to stop, so the caller need not know which of them is reading.
    MyBiblePanelInterface::instance().stopReading();
    MySearchPanelInterface::instance().stopReading();
    MyDictPanelInterface::instance().stopReading();
    MyBookmarkPanelInterface::instance().stopReading();
}

void AppUIUtil::openMyBibleTranslationChooserDialog(std::shared_ptr<MyBibleTranslationParallelChooserListener> listener,
                                                    const QString& selection, bool offerParallel,
                                                    bool listMultiSelections)
{
    MyBibleTranslationChooserDialog::openMyBibleTranslationChooserDialog(std::move(listener), selection, offerParallel,
                                                                         listMultiSelections);
}

void AppUIUtil::openMyBibleTranslationParallelChooserDialog(
    std::shared_ptr<MyBibleTranslationParallelChooserListener> listener, const QString& code)
{
    MyBibleTranslationParallelChooserDialog::open(std::move(listener), code);
}
