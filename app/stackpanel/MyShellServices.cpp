/*
 * Carries out what the screens ask of the shell by passing each request on to MyUtil, AppUIUtil or
 * the Qt application. Callers reach it through instance(), which gives this object unless
 * setInstance has put another in its place.
 */
#include "stackpanel/MyShellServices.h"

#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyHomePageUtil.h"
#include "util/MyUtil.h"

#include <QCoreApplication>

namespace {

MyShellServices g_shellServices;
// Stays non-null, since setInstance turns null into the shell's own object.
MyShellInterface* g_shell = &g_shellServices;

} // namespace

MyShellInterface& MyShellInterface::instance() { return *g_shell; }

void MyShellInterface::setInstance(MyShellInterface* shell) { g_shell = shell ? shell : &g_shellServices; }

void MyShellServices::toast(const QString& text, const QIcon& icon) { MyUtil::myToast(text, true, icon); }

void MyShellServices::askToDownload(const QString& kind)
{
    if (kind == QLatin1String("CROSSREF"))
        AppUIUtil::doYouLikeToDownloadCrossRefs();
    else
        AppUIUtil::doYouLikeToDownloadDictionaries();
}

void MyShellServices::offerNewerVersion(const QString& html)
{
    // Only the Yes answer has an action: it opens the download page and, 1000 ms later, closes the
    // program's window. The No action is left empty.
    MyUtil::msgYesNo(
        MyUtil::fordit2(QStringLiteral("A newer version of Lumenverse program is available.")), html,
        [] {
            MyUtil::callInternetBrowser(MyHomePageUtil::getMyDownloadHomePage());
            AppUIUtil::postDelayed([] { AppUIUtil::windowClosing(true); }, 1000);
        },
        {}, MyUtil::fordit2(QStringLiteral("Download")), MyUtil::fordit2(QStringLiteral("Cancel")));
}

// exit() only tells the event loop to return with the code, so the statements after this call
// still run.
void MyShellServices::exitProcess(int code) { QCoreApplication::exit(code); }
