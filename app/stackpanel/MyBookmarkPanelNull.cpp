/*
 * Keeps the pointer through which callers reach the verse-list services. It starts at the null
 * object, so instance() has something to return before any registration, and setInstance() swaps
 * the target for later calls.
 */
#include "stackpanel/MyBookmarkPanelNull.h"

#include "util/MyNullService.h"

namespace {

constexpr const char* kBookmarkPanelName = "MyBookmarkPanelInterface";

MyBookmarkPanelNull g_nullBookmark;
MyBookmarkPanelInterface* g_bookmarkPanel = &g_nullBookmark;

} // namespace

MyBookmarkPanelInterface& MyBookmarkPanelInterface::instance() { return *g_bookmarkPanel; }

// The pointer is borrowed: whoever registers a panel must pass null here before destroying it, or
// instance() would return a dangling reference.
void MyBookmarkPanelInterface::setInstance(MyBookmarkPanelInterface* panel)
{
    g_bookmarkPanel = panel ? panel : &g_nullBookmark;
}

void MyBookmarkPanelNull::showBookmarkAddDialog(std::shared_ptr<MyBookmarkListener2>, std::optional<VerseParam>,
                                                std::shared_ptr<MySearchDataStore>, int)
{
    MyNullService::notAvailable(kBookmarkPanelName, "showBookmarkAddDialog");
}

void MyBookmarkPanelNull::stopReading() { MyNullService::unserved(kBookmarkPanelName, "stopReading"); }
