#pragma once

#include "stackpanel/MyBiblePanelInterface.h"

/// The Bible panel's stand-in while there is none: each call is logged, a
/// question gets the answer of a panel that shows nothing.
class MyBiblePanelNull : public MyBiblePanelInterface {
public:
    void beforeClick() override;
    bool isUserScrolling() override;
    void checkScrollVisibleObject() override;
};
