#pragma once

#include "uiutilandroid/View.h"

/// A linear or circular progress indicator; the track colour is the view's background.
class ProgressBar : public View {
public:
    ProgressBar();

    std::optional<bool> isCircular;
    /// The fraction done, 0 to 1; unset shows a running indicator.
    std::optional<double> value;
    std::optional<QColor> valueColor;

    /// Makes the indicator linear (running while value is unset).
    void setIndeterminate();

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
