// Drawer commands, download prompts, the newer-version check and the program's identity.
#include "stackpanel/AppUIUtil.h"

#include "db/MyDb.h"
#include "db/MySysDataDbSQL.h"
#include "history/MyHistoryDialog.h"
#include "navigationdrawer/MyNavigationDrawerManager.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/MyAppActivity.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyBubbleInterface.h"
#include "stackpanel/MyHomePageUtil.h"
#include "stackpanel/MyNavigator.h"
#include "stackpanel/MyShellCommandsInterface.h"
#include "stackpanel/MyShellInterface.h"
#include "stackpanel/MyStackMainPanel.h"
#include "stackpanel/MySyncInterface.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyBuildContext.h"
#include "util/MyUtil.h"
#include "util/MyUtilDate.h"

#include <QDateTime>

// Most commands here are thin: they pass the call to the drawer, the current main panel or a
// service interface, and do nothing when the drawer or panel is absent. The download prompts share
// one path: a question is posed after a delay, and a yes stores its choices in the static
// downloadStartParameters before the download screen is pushed, because that screen reads them
// while being built. The version check is a coroutine that keeps its last date in the system
// database and hands a usable answer to the shell. Failures in deferred work are caught inside the
// callback, since the caller has returned by then.
void AppUIUtil::toggleSlidingMenu()
{
    if (auto* drawer = MyNavigationDrawerManager::instance())
        drawer->toggleSlidingMenu();
}

// Resets the start parameters to their defaults first, so choices left by an earlier download
// question do not carry over.
void AppUIUtil::openDownloadWindow()
{
    downloadStartParameters = DownloadStartParameters();
    openDownloadWindow2();
}

// Opens the screen with downloadStartParameters as they stand, so a caller wanting its own choices
// must set them beforehand.
void AppUIUtil::openDownloadWindow2()
{
    try {
        AppUIUtil::postDelayed(
            [] {
                // The navigator is looked up when the timer fires, not when the command is given;
                // without one the request is dropped.
                if (auto* nav = MyNavigator::of(MyBuildContext::screen()))
                    nav->push(MyAppActivity::getNamedRoute(QStringLiteral("/download")));
            },
            200);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void AppUIUtil::openSettingsWindow()
{
    try {
        if (auto panel = getCurrentWindow()) {
            panel->openMySettingsActivity();
            // A panel can exist without a state, in which case there is nothing to redraw.
            if (panel->state)
                panel->state->redraw();
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void AppUIUtil::openBlogWindow() { MyShellCommandsInterface::instance().openBlogWindow(); }

void AppUIUtil::openBubbleHelpDialog() { MyBubbleInterface::instance().openBubbleHelpDialog(); }

void AppUIUtil::openUsersGuideWindow() { MyUtil::callInternetBrowser(MyHomePageUtil::getUsersGuidePage()); }

void AppUIUtil::openMyImportMp3BibleActivity()
{
    MyUtil::checkPermissionAsyncAndRun_READ_MEDIA_AUDIO(
        [] {
            // The callback needs its own catch, and it asks for the current panel itself, so it
            // acts on the one in front when it runs.
            try {
                if (auto panel = getCurrentWindow()) {
                    panel->openMyImportMp3BibleActivity();
                    if (panel->state)
                        panel->state->redraw();
                }
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        },
        {});
}

void AppUIUtil::syncChooser()
{
    const QString email = MySyncInterface::instance().getAccountEmail();
    QString title = MyUtil::fordit2(QStringLiteral("Please_select_an_operation"));
    // The account is shown in the title only when there is one, as in "title  (account)".
    if (!email.isEmpty())
        title += QStringLiteral("  (") + email + QStringLiteral(")");
    auto alert = std::make_shared<MyAlert>(title);
    // Wraps a button's action so that it runs through runGuarded. The action is moved into the
    // returned closure, which therefore owns it and does not depend on this function's locals
    // after it returns.
    const auto guardedAction = [](std::function<void()> action) {
        return [action = std::move(action)] { MyUtil::runGuarded(action); };
    };
    // The start dialog is passed to the login dialog as a follow-up callback, not opened alongside
    // it.
    alert->addButton(MyUtil::fordit2(QStringLiteral("Login_data")), guardedAction([] {
                         MySyncInterface::instance().openLoginDialog(
                             [] { MySyncInterface::instance().openSyncStartDialog(false); });
                     }));
    alert->addButton(MyUtil::fordit2(QStringLiteral("Settings")),
                     guardedAction([] { MySyncInterface::instance().openSyncSettingsDialog(); }));
    alert->addButton(MyUtil::fordit2(QStringLiteral("Start_synchronization")),
                     guardedAction([] { MySyncInterface::instance().startSync(false); }));
    alert->addCancelButton();
    alert->show();
}

namespace {

// Poses a yes/no question after 300 ms. Both arguments are captured by value because the timer and
// the answer come after this call has ended.
void askToDownload(const QString& text, DownloadStartParameters params)
{
    AppUIUtil::postDelayed(
        [text, params] {
            MyUtil::msgYesNo(QString(), text,
                             [params] {
                                 try {
                                     // Only a yes overwrites the shared parameters.
                                     // openDownloadWindow2 must follow, as openDownloadWindow
                                     // would reset them to the defaults.
                                     AppUIUtil::downloadStartParameters = params;
                                     AppUIUtil::openDownloadWindow2();
                                 } catch (...) {
                                     MyUtil::msgError(std::current_exception());
                                 }
                             },
                             {});
        },
        300);
}

// Base choices for a question: everything off, and the caller then switches on its own kind.
DownloadStartParameters questionParameters(const QString& category)
{
    DownloadStartParameters p;
    p.category = category;
    p.ask = false;
    // Bibles are added to any question while the list of Bible codes is empty: the map question
    // then asks for maps and Bibles, otherwise for maps alone.
    p.bibles = MyDbUtil::getInstance()->bibleCodeV.empty();
    p.dictionaries = false;
    p.crossReferences = false;
    p.wordTranslations = false;
    p.maps = false;
    return p;
}

} // namespace

void AppUIUtil::doYouLikeToDownloadMaps()
{
    auto p = questionParameters(QStringLiteral("MAP"));
    p.maps = true;
    askToDownload(MyUtil::fordit2(QStringLiteral("Would_you_like_to_download_Bible_map_modules_")), p);
}

void AppUIUtil::doYouLikeToDownloadBibles()
{
    auto p = questionParameters(QStringLiteral("BIBLE"));
    // Set regardless of the base value, which is false once a Bible is present.
    p.bibles = true;
    askToDownload(MyUtil::fordit2(QStringLiteral("Would_you_like_to_download_Bible_translations_")), p);
}

void AppUIUtil::doYouLikeToDownloadCrossRefs()
{
    auto p = questionParameters(QStringLiteral("CROSSREF"));
    p.crossReferences = true;
    askToDownload(MyUtil::fordit2(QStringLiteral("Cross_reference_module_hasn_t_been_installed")) + QStringLiteral("\n\n")
                      + MyUtil::fordit2(QStringLiteral("Would_you_like_to_download_cross_reference_modules_")),
                  p);
}

void AppUIUtil::doYouLikeToDownloadDictionaries()
{
    auto p = questionParameters(QStringLiteral("DICT"));
    p.dictionaries = true;
    askToDownload(MyUtil::fordit2(QStringLiteral("Would_you_like_to_download_dictionaries_")), p);
}

void AppUIUtil::openWindowHistoryDialog()
{
    auto dialog = std::make_shared<MyHistoryDialog>();
    // The history is assigned before the dialog is laid out and shown, so both steps find it in
    // place.
    dialog->history = getWindowHistory();
    dialog->setDesignedDialog();
    dialog->show();
}

// ---- Versions and module messages ----

QCoro::Task<> AppUIUtil::checkNewerVersion()
{
    auto db = AppUtil::getSysDataDb();
    const QDateTime today = Date();
    const QString lastCheck = db->getProperty(QStringLiteral("LASTCHECK"), QString());
    // With no stored date, the first run only records today and sends no request, so the first
    // real check comes a week later.
    if (lastCheck.isEmpty()) {
        db->setDbParameter(QStringLiteral("LASTCHECK"), MyUtilDate::covertInstallDateToString(today));
        co_return;
    }
    // A difference of 6 days ends here, 7 goes on. A stored date that cannot be parsed also goes
    // on, and is replaced after a successful request.
    if (const auto last = MyUtilDate::covertStringToInstallDate(lastCheck);
        last && MyUtilDate::getDateDiffInDay(*last, today) < 7)
        co_return;
    // This code both selects the site root and is sent as prglang; hostlang carries the locale's
    // language separately.
    const QString lang = MyLanguageUtil::getCurLanguageCode();
    // The values are encoded: the language codes and the identifier come from the system.
    const QString request = QStringLiteral("checkversion.php?ver=") + MyUtil::getURLEncoded(getProgramVersion())
        + QStringLiteral("&hostlang=") + MyUtil::getURLEncoded(MyLanguageUtil::getLocaleLanguage())
        + QStringLiteral("&prglang=") + MyUtil::getURLEncoded(lang) + QStringLiteral("&pc=")
        + MyUtil::getURLEncoded(MyUtil::getHostName2() + QStringLiteral(".")
                                + db->getProperty(QStringLiteral("RANDOM"), QString()));
    const QString url = MyHomePageUtil::getSiteRoot(lang) + QStringLiteral("/") + request;
    QString answer;
    bool ok = true;
    try {
        answer = co_await MyUtil::getHttpUrlData(url);
    } catch (...) {
        // Offline or the site away: the next start asks again.
        ok = false;
    }
    if (!ok)
        co_return;
    // The date is noted once the request succeeds, before the answer is judged, so an answer
    // without news also starts a new 7-day wait.
    try {
        AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("LASTCHECK"), MyUtilDate::covertInstallDateToString(today));
    } catch (...) {
        // An unnoted check only means that the next start checks again.
    }
    answer = answer.trimmed();
    // An answer under 20 characters or without a named anchor is taken as no news and ends the
    // check silently.
    if (answer.size() < 20 || !answer.contains(QLatin1String("<a name")))
        co_return;
    // A bare fragment is wrapped into a full page; an answer already starting with the html tag is
    // passed on unchanged.
    if (!answer.startsWith(QLatin1String("<html>")))
        answer = QStringLiteral("<html><body>") + answer + QStringLiteral("</body></html>");
    MyShellInterface::instance().offerNewerVersion(answer);
}

void AppUIUtil::displayDownloadMessage()
{
    const QString code = MyBiblePanelInterface::instance().getSelectedBible();
    // With no Bible selected a null pointer is passed, which showDbMessageDialog ignores.
    showDbMessageDialog(code.isEmpty() ? nullptr : MyDbUtil::getBibleDb(code));
    // With no Bible codes at all, the download screen is opened with default parameters, posted
    // rather than called directly from here.
    if (MyDbUtil::getInstance()->bibleCodeV.empty())
        MyUtil::post([] { MyUtil::runGuarded([&] { openDownloadWindow(); }); });
}

// The flag kept on the module makes a second call for the same object return early.
void AppUIUtil::showDbMessageDialog(const std::shared_ptr<MyDb>& db)
{
    if (!db || db->isModuleMessageDisplayed())
        return;
    // The module's message is not shown: it is marked handled for this run.
    db->setModuleMessageWasDisplayed();
}

// ---- Program identity ----

QString AppUIUtil::getProgramVersionFull() { return QStringLiteral(LUMENVERSE_VERSION); }

// Drops a zero third part by fixed position: in "9.5.0" the two characters from index 3 are ".0",
// giving "9.5", while "9.5.2" stays whole.
QString AppUIUtil::getProgramVersion()
{
    const QString v = getProgramVersionFull();
    return v.mid(3, 2) == QLatin1String(".0") ? v.left(3) : v;
}

QString AppUIUtil::getAuthorStr() { return QStringLiteral("The Lumenverse developers"); }
