#include "bible/MyBibleDictTextHooks.h"

#include "stackpanel/AppUIUtil.h"
#include "util/MyUtil.h"

MyBibleDictTextHooks& myBibleDictTextHooks()
{
    static MyBibleDictTextHooks hooks;
    return hooks;
}

void myBibleDictToast(const QString& text, const QIcon& icon)
{
    if (auto& toast = myBibleDictTextHooks().toast)
        toast(text, icon);
    else
        MyUtil::myToast(text, true, icon);
}

void myBibleDictAskToDownload(const QString& kind)
{
    if (auto& ask = myBibleDictTextHooks().askToDownload) {
        ask(kind);
        return;
    }
    if (kind == QLatin1String("CROSSREF"))
        AppUIUtil::doYouLikeToDownloadCrossRefs();
    else
        AppUIUtil::doYouLikeToDownloadDictionaries();
}
