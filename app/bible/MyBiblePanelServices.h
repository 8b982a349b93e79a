#pragma once

#include "stackpanel/MyBiblePanelInterface.h"

/// The Bible subsystem's side of MyBiblePanelInterface: each call goes to the
/// registry's Bible panel and its Bible sub-panel, and does what a panel that
/// is not there would (nothing, or answers none) while they are missing.
class MyBiblePanelServices final : public MyBiblePanelInterface {
public:
    /// The one object the shell hands out.
    static MyBiblePanelServices& get();

    void beforeClick() override;
    bool isUserScrolling() override;
    void checkScrollVisibleObject() override;
};
