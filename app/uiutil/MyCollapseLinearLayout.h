#pragma once

#include "uiutilandroid/LinearLayout.h"

/// A section that a dialog can hide and show again with its contents unchanged.
class MyCollapseLinearLayout : public LinearLayout {
public:
    void expand() { setVisibility(VISIBLE); }
    void collapse() { setVisibility(GONE); }
};
