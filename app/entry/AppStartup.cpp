/*
 * Takes the program from the splash screen to the main application. splashTask() drops old
 * database state, waits for the paths, runs initAppPre() and then calls the splash's completion
 * callback. initAppPre() registers the panels and ends with restoreWindow(), which brings up the
 * window. A failure on the way is shown on the splash, and runMainApp() later replaces that splash
 * with the application object held in g_app.
 */
#include "entry/AppStartup.h"

#include "bible/MyBiblePanel.h"
#include "bubble/MyBubblePopupDialog.h"
#include "search/MyBibleSearchPanel.h"
#include "bookmark/MyBookmarkPanel.h"
#include "dict/MyDictPanel.h"
#include "highlight/MyHighlightPanel.h"
#include "mp3/MyImportMp3BibleActivity.h"
#include "db/MyDbFileModuleOpener.h"
#include "map/MyMapPanel.h"
#include "db/MySysDataDbSQL.h"
#include "dialogs/MyAboutDialog.h"
#include "dialogs/MyFeedbackDialog.h"
#include "entry/MyShellCommandsServices.h"
#include "entry/MyWindowListener.h"
#include "entry/Native.h"
#include "download/MyDownloadPanel.h"
#include "download/MyDownloadTask.h"
#include "entry/SplashApp.h"
#include "module/MyModule.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyInflection.h"
#include "prgutil/PlatformUtil.h"
#include "setting/MySettingsActivity.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyAppActivity.h"
#include "stackpanel/MyShellCommandsInterface.h"
#include "sync/MySyncDisplayThread.h"
#include "uiutil/MyBuildContext.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QCoreApplication>
#include <QLayout>

namespace {

std::unique_ptr<MyAppActivity> g_app;
std::unique_ptr<MyInflection> g_inflection;

} // namespace

// The splash is held by QPointer because it may be destroyed while the task is suspended; the
// casts below then give null and the callback or error text is skipped.
QCoro::Task<> AppStartup::splashTask(QPointer<QWidget> splash)
{
    try {
        // The data directory is resolved anew: nothing opened before may stay on an old one.
        AppUtil::releaseDatabases();
        MyDbUtil::releaseInstance();
        // Module files (Bibles, dictionaries, ...) open through the real readers.
        MyDbFileModuleOpener::install();
        // Must finish before initAppPre(), which builds the error log's path from the data
        // directory.
        co_await MyDbUtil::initPathsAsync();
        MyDownloadTask::removeLeftovers();
        co_await initAppPre(splash);
        auto* s = qobject_cast<SplashApp*>(splash.data());
        if (s && s->completion)
            s->completion();
    } catch (...) {
        const auto e = std::current_exception();
        if (auto* s = qobject_cast<SplashApp*>(splash.data())) {
            s->setErrorText(MyUtil::getExceptionMessage(e));
            MyUtil::printStackTrace(MyUtil::getExceptionMessage(e));
        }
        // The failure is reported on the splash screen, so the window must be seen.
        showWindowForError();
    }
}

void AppStartup::showWindowForError()
{
    // Does nothing when the window is already visible, so a failure after restoreWindow() has
    // shown it keeps its size.
    auto* window = Native::windowControl();
    if (!window || window->isVisible())
        return;
    try {
        window->waitUntilReadyToShow({QSizeF(1024, 700), true}, [window] {
            window->show();
            window->focus();
        });
    } catch (...) {
        MyUtil::printStackTrace(QStringLiteral("The window cannot be shown."));
    }
}

QCoro::Task<> AppStartup::initAppPre(QWidget* context)
{
    try {
        // The device details are optional: on failure the error is logged, the fields not yet set
        // stay as they were and the start goes on.
        if (auto* device = Native::deviceInfo()) {
            machineId = device->machineId();
            computerName = device->computerName();
        }
    } catch (const std::exception& e) {
        MyUtil::errorLog(e);
    }
    MyBuildContext::setCurrent(context);
    ++AppUIUtil::generation;
    AppUIUtil::resetPanels();
    MyBiblePanel::registerClasses();
    MyBibleSearchPanel::registerClasses();
    MyBubblePopupDialog::installHooks();
    MyDownloadPanel::registerClasses();
    MyMapPanel::registerClasses();
    MySettingsActivity::registerClasses();
    MyShellCommandsInterface::setInstance(&MyShellCommandsServices::get());
    MySyncDisplayThread::registerServices();
    MyDictPanel::registerClasses();
    MyBookmarkPanel::registerClasses();
    MyHighlightPanel::registerClasses();
    MyImportMp3BibleActivity::registerClasses();
    g_inflection = std::make_unique<MyInflection>();
    MyBookUtil::clearBookHashMap();
    MyUtil::setErrorLogName(MyDbUtil::getDataDirModePath() + QStringLiteral("/errorlog.txt"));
    AppUIUtil::initAppMain();
    restoreWindow();
    // Nothing is awaited here; this statement is what makes the function a coroutine, so that an
    // exception above reaches the caller through the awaited task.
    co_return;
}

void AppStartup::restoreWindow()
{
    auto* window = Native::windowControl();
    if (!window)
        throw MyException(QStringLiteral("No desktop window."));
    auto db = AppUtil::getSysDataDb();
    const bool maximized = db->getBoolProperty(QStringLiteral("WINDOW_ISMAXIMUM"), QStringLiteral("NO")).value_or(false);
    double width = db->getDoubleProperty(QStringLiteral("WINDOW_WIDTH"));
    double height = db->getDoubleProperty(QStringLiteral("WINDOW_HEIGHT"));
    double x = db->getDoubleProperty(QStringLiteral("WINDOW_X"));
    double y = db->getDoubleProperty(QStringLiteral("WINDOW_Y"));
    bool centre = false;
    // A stored width of 0 selects the first-start size of 1024 x 700, centred if x is 0 as well.
    // Otherwise negative positions are moved to 0: x = -8, y = 40 becomes 0, 40.
    if (width == 0) {
        width = 1024;
        height = 700;
        if (x == 0) {
            x = 0;
            y = 0;
            centre = true;
        }
    } else {
        if (x < 0)
            x = 0;
        if (y < 0)
            y = 0;
    }
    // Bounds kept from a larger display, or the first start's size on a small one, fit the display's free area.
    if (auto* display = Native::displayInfo()) {
        const QRectF fitted = MyWindowListener::fitOnDisplay(QRectF(x, y, width, height), centre, display->displays(),
                                                             display->cursorPosition());
        x = fitted.x();
        y = fitted.y();
        width = fitted.width();
        height = fitted.height();
    }
    SpecUtil::setLastScreenSize(static_cast<int>(width), static_cast<int>(height));
    // The callback may run after this function has returned, so it captures copies. A centred
    // window takes its size and place from the options alone.
    window->waitUntilReadyToShow({QSizeF(width, height), centre}, [=] {
        if (!centre) {
            window->setSize(QSizeF(width, height));
            window->setPosition(QPointF(x, y));
        }
        if (maximized)
            window->maximize();
        window->show();
        window->focus();
    });
    new MyWindowListener(window);
}

void AppStartup::runMainApp()
{
    // The context set in initAppPre() is the splash, which is deleted below; left in place, the
    // pointer would dangle.
    MyBuildContext::setCurrent(nullptr);
    auto* window = Native::windowControl();
    QWidget* parent = window ? window->contentParent() : nullptr;
    if (parent)
        for (auto* splash : parent->findChildren<SplashApp*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (parent->layout())
                parent->layout()->removeWidget(splash);
            splash->hide();
            // Deletion waits for the event loop, because this function may be running inside the
            // splash's own callback.
            splash->deleteLater();
        }
    // The old application is destroyed before the new one is built; the assignment alone would
    // construct the new one first.
    g_app.reset();
    g_app = std::make_unique<MyAppActivity>();
    g_app->run(parent);
}

void AppStartup::releaseMainApp() { g_app.reset(); }
