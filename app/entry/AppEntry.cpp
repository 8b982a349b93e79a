/*
 * Prepares the process for its first screen: it stores the host's registry, sends uncaught
 * failures to MyUtil and puts a splash widget, which is given runMainApp() as a callback, into the
 * host's window, returning 1 without a window control and 0 once the splash is started.
 */
#include "entry/AppStartup.h"
#include "entry/GlobalErrorHandler.h"
#include "entry/Native.h"
#include "entry/SplashApp.h"
#include "entry/StartupTimer.h"

#include "util/MyUtil.h"

#include <QVBoxLayout>

// Called once by the host after it registered its services.
extern "C" Q_DECL_EXPORT int lumenverse_app_main(native::Registry* registry)
{
    StartupTimer::start();
    Native::setRegistry(registry);
    GlobalErrorHandler::install();
    GlobalErrorHandler::setReporter([](const QString& title, const QString& message, const std::exception* e) {
        if (e)
            MyUtil::msgError(*e);
        else
            MyUtil::msgError(title, std::make_exception_ptr(std::runtime_error(message.toStdString())));
    });

    auto* window = Native::windowControl();
    if (!window)
        return 1;
    try {
        window->ensureInitialized();
        window->setTitle(QStringLiteral("Lumenverse"));
    } catch (const std::exception& e) {
        MyUtil::errorLog(e);
    }

    QWidget* parent = window->contentParent();
    // A widget holds only one layout, so one that is already there is reused.
    auto* layout = parent->layout();
    if (!layout) {
        layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    auto* splash = new SplashApp([] { AppStartup::runMainApp(); }, parent);
    layout->addWidget(splash);
    splash->start();
    return 0;
}
