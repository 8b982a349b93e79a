/*
 * Clears process-wide state through the reset function of each part. The startup timer stops first
 * and the main app goes next, before the panels, the build context, the databases and the cached
 * colours and night mode.
 */
#include "support/ProgramReset.h"

#include "entry/AppStartup.h"
#include "entry/StartupTimer.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "uiutil/MyBuildContext.h"

namespace testsupport {

void resetProgramState()
{
    StartupTimer::stop();
    AppStartup::releaseMainApp();
    AppUIUtil::resetForTests();
    MyPanelFactory::clear();
    MyBuildContext::setCurrent(nullptr);
    MyDbUtil::releaseInstance();
    AppUtil::releaseDatabases();
    FontProperty::clearProgramColorCache();
    SpecUtil::clearCachedNightMode();
}

} // namespace testsupport
