#pragma once

#include "uiutilandroid/ScrollViewA.h"

/// A ScrollViewA that scrolls sideways (toolbars, strips); a vertical mouse
/// wheel scrolls it too.
class HorizontalScrollView : public ScrollViewA {
public:
    HorizontalScrollView();
};
