#pragma once

#include "uiutilandroid/Button.h"

/// A ready-styled text button: style "brown", white single-line text at the base font size.
class MyButtonBrown : public Button {
public:
    MyButtonBrown();
    void myButton2Init();
};
