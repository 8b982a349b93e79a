#pragma once

#include "stackpanel/MyMapPanelInterface.h"

/// The map panel's stand-in while there is none: no map follows the verse;
/// the call is logged.
class MyMapPanelNull : public MyMapPanelInterface {
public:
    void passVerseToMap() override;
    void initMapToolbar() override;
};
