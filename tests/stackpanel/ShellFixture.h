#pragma once
// A fresh program start for shell tests: fake services with an empty
// documents folder, errors collected instead of shown, the process ended by
// a recorder, and every process-wide value of the shell forgotten afterwards.

#include "db/MySysDataDbSQL.h"
#include "entry/AppStartup.h"
#include "entry/Native.h"
#include "entry/StartupTimer.h"
#include "navigationdrawer/MyNavigationDrawerManager.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "support/FakeNativeServices.h"
#include "support/ProgramReset.h"
#include "uiutil/MyBuildContext.h"
#include "util/MyUtil.h"
#include "support/ScreenOverrides.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

extern "C" int lumenverse_app_main(native::Registry* registry);

class ShellFixture {
public:
    ShellFixture()
    {
        reset();
        MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
        MyLanguageUtil::clearCurLanguageCode();
        MyUtil::setErrorPresenter([this](const QString& title, const QString& message, bool) {
            errors << title + QStringLiteral("|") + message;
        });
        installExitRecorder();
    }
    ~ShellFixture()
    {
        reset();
        MyUtil::setErrorPresenter(nullptr);
        MyUtil::setErrorLogName(QString());
        MyLanguageUtil::setSettingStore({});
        MyLanguageUtil::clearCurLanguageCode();
    }
    ShellFixture(const ShellFixture&) = delete;
    ShellFixture& operator=(const ShellFixture&) = delete;

    void installExitRecorder()
    {
        shell.onExitProcess = [this](int code) { exitCodes << code; };
    }

    /// The system database of the fresh data directory, opened before the start.
    std::shared_ptr<MySysDataDbSQL> seedDb()
    {
        MyDbUtil::initPaths();
        return AppUtil::getSysDataDb();
    }

    int start() { return lumenverse_app_main(&services.registry); }

    /// The started program's window, shown and active, so keys reach its focus.
    QWidget* showWindow()
    {
        QWidget* window = services.windowControl.contentParent();
        window->resize(1000, 700);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        return window;
    }

    static void processEvents(int times = 3)
    {
        for (int i = 0; i < times; ++i)
            QCoreApplication::processEvents();
    }

    static void reset() { testsupport::resetProgramState(); }

    FakeNativeServices services;
    testsupport::ShellOverride shell;
    QStringList errors;
    QList<int> exitCodes;
};
