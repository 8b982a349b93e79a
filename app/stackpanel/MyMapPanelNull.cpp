/*
 * Holds the map service pointer, which names a logging null object until setInstance() replaces
 * it. Passing null there brings the null object back, and must happen before a registered map is
 * destroyed.
 */
#include "stackpanel/MyMapPanelNull.h"

#include "util/MyNullService.h"

namespace {

MyMapPanelNull g_nullMap;
MyMapPanelInterface* g_map = &g_nullMap;

} // namespace

MyMapPanelInterface& MyMapPanelInterface::instance() { return *g_map; }

void MyMapPanelInterface::setInstance(MyMapPanelInterface* map) { g_map = map ? map : &g_nullMap; }

void MyMapPanelNull::passVerseToMap() { MyNullService::unserved("MyMapPanelInterface", "passVerseToMap"); }

void MyMapPanelNull::initMapToolbar() { MyNullService::unserved("MyMapPanelInterface", "initMapToolbar"); }
