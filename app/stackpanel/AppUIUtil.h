#pragma once

#include "bible/VerseParam.h"
#include "util/Date.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class MyBibleDb;
class MyBibleTranslationParallelChooserListener;
class MyBookmarkListener2;
class MyDb;
class MyDbSQL;
class MyDictDbSQL;
class MyHistory;
class MySearchDataStore;
class MySearching;
class MyPanels;
class MySearchParam;
class MyStackMainPanel;
class MyStackSubPanelInterface;

/// The download screen's start parameters, read when the screen is built.
struct DownloadStartParameters {
    QString category = QStringLiteral("BIBLE");
    bool ask = true;
    bool bibles = true;
    bool dictionaries = true;
    bool crossReferences = true;
    bool wordTranslations = false;
    bool maps = false;
};

/// The application shell's static services: start-up, panel switching, the
/// split view, the window-closing routine, the histories, the drawer
/// commands and the program-wide panel commands.
class AppUIUtil {
public:
    // ---- Process-wide values ----
    static inline QString currentPanelName;
    static inline QString splitType;
    static inline std::shared_ptr<MyStackMainPanel> splitPanel;
    /// Unset before the second initialisation; false while it selects its panels.
    static inline std::optional<bool> startUpFlag;
    static inline bool initComplete = false;
    static inline std::optional<quint32> programTextColor;
    static inline std::optional<quint32> programBackgroundColor;
    static inline double defaultFontSize = 16;
    static inline DownloadStartParameters downloadStartParameters;
    static inline std::optional<VerseParam> pendingMapVerse;

    /// Runs the callback after ms unless the shell was reset meanwhile.
    static void postDelayed(std::function<void()> callback, qint64 ms);
    /// Counts resets of the shell; delayed tasks of an earlier run do nothing.
    static inline int generation = 0;

    /// The registry of the main panels (an empty one on the first read).
    static MyPanels& myPanels();
    /// Replaces the registry by a new empty one.
    static void resetPanels();
    /// Forgets every process-wide value of the shell (between tests).
    static void resetForTests();

    // ---- Start-up ----
    static void initAppMain();
    static QCoro::Task<> initAppMain2();
    /// Step 4 of the second initialisation.
    static void restoreBibleSelection();
    /// Brings the stored settings and the highlight data to the running version.
    static void initSysProperties();
    /// Duplicate module rows of a highlight database merged into the newest (step 3.3).
    static void removeDuplicateModules(MyDbSQL& db);
    /// The highlight colours of versions up to 8.4.0 mapped to the new ones (step 3.4).
    static void remapHighlightColors(MyDbSQL& db);

    // ---- Shutdown ----
    static void windowClosing(bool exit);
    static void saveSysProperties();

    // ---- Histories ----
    static std::shared_ptr<MyHistory> getWindowHistory();
    static std::shared_ptr<MyHistory> getBibleSearchHistory();
    /// Drops the histories (the module registry closes its modules).
    static void dropHistories();
    static void addWindowHistory(const VerseParam& verse);
    static void addWindowHistory(const std::shared_ptr<MySearchParam>& search);
    static void addWindowHistory(const QString& windowName);

    // ---- Panel switching ----
    static QCoro::Task<> selectBiblePanel(std::function<void()> then = {}, bool force = false);
    static QCoro::Task<> selectBibleSearchPanel(std::function<void()> then = {}, bool force = false);
    static QCoro::Task<> selectDictSearchPanel(std::function<void()> then = {}, bool force = false);
    static QCoro::Task<> selectDictPanel(std::function<void()> then = {}, bool force = false);
    static QCoro::Task<> selectNotePanel(std::function<void()> then = {}, bool force = false);
    static QCoro::Task<> selectMapPanel(std::function<void()> then = {}, bool force = false);
    static QCoro::Task<> selectBookmarkPanel(std::function<void()> then = {}, bool force = false);
    static QCoro::Task<> selectHighlightPanel(std::function<void()> then = {}, bool force = false);
    /// Ctrl+F: the Bible search field gets the keys, with its text selected; the search
    /// panel is opened at its first page when the field is not on screen.
    static void focusSearchField();
    /// The selector of a panel code, started from an event (failures go to msgError).
    static void selectPanelByCode(const QString& code, std::function<void()> then = {}, bool force = false);
    static QCoro::Task<> selectPanel(QString code, std::function<void()> then, bool force);
    /// The after-step of a code's panel.
    static void selectPanelPlus(const QString& code);
    static void selectBiblePanelPlus() { selectPanelPlus(QStringLiteral("BIBLE")); }
    static void splitWindowMenuPlus();
    /// Creates the panel of a code when its registry slot is empty.
    static void initPanel(const QString& code);
    static void initBiblePanel() { initPanel(QStringLiteral("BIBLE")); }
    static QCoro::Task<> setMainPanelContentView(QString code);
    static QCoro::Task<> popUntilBiblePanel();
    static std::shared_ptr<MyStackMainPanel> getCurrentWindow();
    static std::shared_ptr<MyStackMainPanel> getLastMainPanel();
    static std::shared_ptr<MyStackSubPanelInterface> getLastMainSubPanel();
    static void panelChangingCloseOperations();
    static void refreshPanels();
    static void closeHighlight();

    // ---- Split view and toolbars ----
    static bool getPanelToolbarVisibility();
    static bool getBibleToolbarVisibility();
    /// The map sub-panel re-applies its toolbar buttons' visibility (when the map panel exists).
    static void setToolbarButtonsVisibility();
    /// Hands the Bible panel's verse to the map when the map is on screen,
    /// else keeps it pending for the map's next showing.
    static QCoro::Task<> setMapOnlyOneChapterVerseParam(bool flag);
    /// After the Bible panel filled a chapter: the map follows it once its layers are built.
    static void followChapterOnMap();
    /// After the Bible panel filled a chapter: every chapter listener is told,
    /// each on its own so one failing does not keep the others behind.
    static void bibleChapterChanged();
    /// Builds the map on its first showing, places it and hands it the pending verse.
    static QCoro::Task<> mapTask();

    // ---- Program-wide panel commands ----
    static void setNightMode(bool on);
    static void stopScroll();
    static void stopReading();

    // ---- Drawer and its commands ----
    static void toggleSlidingMenu();
    static void openDownloadWindow();
    static void openDownloadWindow2();
    static void openSettingsWindow();
    static void openBlogWindow();
    static void openBubbleHelpDialog();
    static void openUsersGuideWindow();
    static void openMyImportMp3BibleActivity();
    /// The translation chooser on the first code of the selection string.
    static void openMyBibleTranslationChooserDialog(std::shared_ptr<MyBibleTranslationParallelChooserListener> listener,
                                                    const QString& selection, bool offerParallel,
                                                    bool listMultiSelections);
    /// The parallel translation chooser for a code, shown modally.
    static void openMyBibleTranslationParallelChooserDialog(
        std::shared_ptr<MyBibleTranslationParallelChooserListener> listener, const QString& code);
    static void syncChooser();
    static void doYouLikeToDownloadMaps();
    /// Asks, where a command needs a Bible and none is installed, whether to download one.
    static void doYouLikeToDownloadBibles();
    static void doYouLikeToDownloadCrossRefs();
    static void doYouLikeToDownloadDictionaries();
    /// Opens the history dialog on the window history.
    static void openWindowHistoryDialog();

    // ---- Versions and module messages ----
    static QCoro::Task<> checkNewerVersion();
    static void displayDownloadMessage();
    static void showDbMessageDialog(const std::shared_ptr<MyDb>& db);

    // ---- Program identity ----
    /// The running version, "9.5.0".
    static QString getProgramVersionFull();
    /// The display version: "9.5".
    static QString getProgramVersion();
    static QString getProgramNameStr() { return QStringLiteral("Lumenverse"); }
    static QString getAuthorStr();
};
