/*
 * Carries out what the text views ask of the rest of the app, such as toasts, download offers,
 * searches and map updates. Each request looks first for a callback in one shared hooks object,
 * which then replaces the default entirely; otherwise it goes to the app's panels and utilities.
 * The lookup is repeated at every call, so a callback set or removed later counts from the next
 * request on.
 */
#include "bible/MyBibleDictTextHooks.h"

#include "bible/MyBibleDictTextUtil.h"
#include "dict/MyDictPanelUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyMapSubPanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "util/MyUtil.h"

MyBibleDictTextHooks& myBibleDictTextHooks()
{
    // Made on the first call and kept until the program ends; callers get the object itself, so a
    // callback they set stays for everyone.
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
    // Every kind other than exactly "CROSSREF", even an empty one, leads to the dictionary offer.
    if (kind == QLatin1String("CROSSREF"))
        AppUIUtil::doYouLikeToDownloadCrossRefs();
    else
        AppUIUtil::doYouLikeToDownloadDictionaries();
}

// Nothing is returned: the composed text can reach the caller only through tap.
void myBibleDictComposeToolTip(MyTextInfo& tap, bool withLinks)
{
    if (auto& compose = myBibleDictTextHooks().composeToolTipText)
        compose(tap, withLinks);
    else
        MyBibleDictTextUtil::getToolTipText(tap, withLinks);
}

std::shared_ptr<MyDb> myBibleDictSuitableDict(const QString& kind, const QString& key)
{
    // The callback's answer is final; a null from it does not lead to the default search.
    if (auto& suitable = myBibleDictTextHooks().getSuitableDict)
        return suitable(kind, key);
    return MyDictPanelUtil::getSuitableDict(kind, key);
}

void myBibleDictSearchOperation(const QString& panel, const QString& operation, const QString& text)
{
    if (auto& hook = myBibleDictTextHooks().searchOperation) {
        hook(panel, operation, text);
        return;
    }
    MyPanels& panels = AppUIUtil::myPanels();
    // Any panel name but "BIBLE" means the dictionary search panel. An operation that matches none
    // of the three names below does nothing.
    const auto target = panel == QLatin1String("BIBLE") ? panels.bibleSearchPanel : panels.dictSearchPanel;
    if (!target)
        return;
    if (operation == QLatin1String("SEARCH_ALL"))
        target->operation_SEARCH_ALL(text);
    else if (operation == QLatin1String("SEARCH_IN_DICTS"))
        target->operation_SEARCH_IN_DICTS(text);
    else if (operation == QLatin1String("SEARCH_IN_BIBLES"))
        target->operation_SEARCH_IN_BIBLES(text);
}

void myBibleDictInitSearchResult(const std::shared_ptr<MyDb>& dict, const std::shared_ptr<MySearchDataStore>& rows,
                                 const QString& title, int selectedRow)
{
    if (auto& hook = myBibleDictTextHooks().initSearchResult) {
        hook(dict, rows, title, selectedRow);
        return;
    }
    if (const auto target = AppUIUtil::myPanels().dictSearchPanel)
        target->operation_INIT_SEARCH_RESULT(dict, rows, title, selectedRow);
}

void myBibleDictPassVerseToMap()
{
    if (auto& hook = myBibleDictTextHooks().passVerseToMap) {
        hook();
        return;
    }
    const auto panel = AppUIUtil::myPanels().mapPanel;
    if (!panel)
        return;
    const MySubPanelPtr sub = panel->getMyStackMapSubPanel();
    auto* map = dynamic_cast<MyMapSubPanelInterface*>(sub.get());
    // The cast gives null for a missing sub-panel as well as for one of another type, and a map
    // not yet built is left alone.
    if (map && map->isMapBuilt())
        MyUtil::launch(AppUIUtil::setMapOnlyOneChapterVerseParam(false));
}
