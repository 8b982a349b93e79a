#include "stackpanel/MyShellServices.h"

#include "stackpanel/AppUIUtil.h"
#include "util/MyUtil.h"

namespace {

MyShellServices g_shellServices;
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
