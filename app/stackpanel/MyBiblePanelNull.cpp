#include "stackpanel/MyBiblePanelNull.h"

#include "util/MyNullService.h"

namespace {

constexpr const char* kBiblePanelName = "MyBiblePanelInterface";

MyBiblePanelNull g_nullBible;
MyBiblePanelInterface* g_biblePanel = &g_nullBible;

} // namespace

MyBiblePanelInterface& MyBiblePanelInterface::instance() { return *g_biblePanel; }

void MyBiblePanelInterface::setInstance(MyBiblePanelInterface* panel)
{
    g_biblePanel = panel ? panel : &g_nullBible;
}

void MyBiblePanelNull::beforeClick() { MyNullService::unserved(kBiblePanelName, "beforeClick"); }

bool MyBiblePanelNull::isUserScrolling()
{
    MyNullService::unserved(kBiblePanelName, "isUserScrolling");
    return false;
}

void MyBiblePanelNull::checkScrollVisibleObject()
{
    MyNullService::unserved(kBiblePanelName, "checkScrollVisibleObject");
}
