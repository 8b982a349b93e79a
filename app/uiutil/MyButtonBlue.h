#pragma once

#include "uiutilandroid/Button.h"

/// A ready-styled text button: style "lightblue", white single-line text at the base font size.
class MyButtonBlue : public Button {
public:
    MyButtonBlue();
    void myButtonInit();
};
