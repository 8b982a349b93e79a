#pragma once

#include "uiutilandroid/View.h"

/// A running circular indicator without value.
class CircularProgress : public View {
public:
    CircularProgress();

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
