#pragma once

#include "uiutilandroid/Button.h"

/// A ready-styled text button: style "cream", white single-line text at the base font size.
class MyButtonCream : public Button {
public:
    MyButtonCream();
    void myButton2Init();
};
