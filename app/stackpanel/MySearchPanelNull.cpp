/*
 * Answers for the search panel until setInstance hands over another service, and holds the pointer
 * through which instance() reaches whichever one is current. A call here goes to MyNullService as
 * unserved or as not available; searchAll alone does real work, when the registry already holds a
 * Bible search panel.
 */
#include "stackpanel/MySearchPanelNull.h"

#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "util/MyNullService.h"

namespace {

constexpr const char* kSearchPanelName = "MySearchPanelInterface";

MySearchPanelNull g_nullSearch;
// Starts at the null object and is never set to null, so instance() can dereference it without a
// test.
MySearchPanelInterface* g_searchPanel = &g_nullSearch;

} // namespace

MySearchPanelInterface& MySearchPanelInterface::instance() { return *g_searchPanel; }

void MySearchPanelInterface::setInstance(MySearchPanelInterface* panel)
{
    // The pointer is only borrowed: whoever set a service must call this with null before
    // destroying it.
    g_searchPanel = panel ? panel : &g_nullSearch;
}

void MySearchPanelNull::searchAll(const QString& text)
{
    // The local shared_ptr keeps the panel alive during the search, even if the registry slot is
    // emptied meanwhile.
    if (const auto panel = AppUIUtil::myPanels().bibleSearchPanel) {
        MyNullService::unserved(kSearchPanelName, "searchAll");
        panel->operation_SEARCH_ALL(text);
        return;
    }
    MyNullService::notAvailable(kSearchPanelName, "searchAll");
}

void MySearchPanelNull::showSearchResults(std::shared_ptr<MyBibleDb>, std::shared_ptr<MySearchDataStore>,
                                          const QString&)
{
    MyNullService::notAvailable(kSearchPanelName, "showSearchResults");
}

void MySearchPanelNull::searchOperation(const QString&, const QString&, const QString&)
{
    MyNullService::notAvailable(kSearchPanelName, "searchOperation");
}

void MySearchPanelNull::initSearchResult(std::shared_ptr<MyDb>, std::shared_ptr<MySearchDataStore>, const QString&, int)
{
    MyNullService::notAvailable(kSearchPanelName, "initSearchResult");
}

void MySearchPanelNull::bibleSelectionChanged()
{
    // Nothing names the Bible's translations without a search panel; no user asked for anything.
    MyNullService::unserved(kSearchPanelName, "bibleSelectionChanged");
}

void MySearchPanelNull::addToResultList(const std::shared_ptr<MyHistory>&, int)
{
    MyNullService::notAvailable(kSearchPanelName, "addToResultList");
}

// Takes the unserved path like bibleSelectionChanged, since without a search panel no result list
// is being read.
void MySearchPanelNull::stopReading() { MyNullService::unserved(kSearchPanelName, "stopReading"); }
