#pragma once

#include "uiutilandroid/ImageButton.h"

/// One square action of a quick pop-up: 54 by 54 with 8 of inner spacing.
/// The owner sets its icon, tooltip and click action.
class MyQuickActionItemView : public ImageButton {
public:
    MyQuickActionItemView();
    ~MyQuickActionItemView() noexcept override;
};
