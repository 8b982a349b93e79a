#pragma once

#include "uiutilandroid/View.h"

class FocusNode;

/// A horizontal slider over 0 to max, used for the playing position.
class SeekBar : public View {
public:
    SeekBar();
    ~SeekBar() noexcept override;

    std::unique_ptr<FocusNode> focusNode;
    /// Runs while the user moves the slider, with fractional positions; set before use.
    std::function<void(double value)> onSeekBarChange;
    std::optional<QColor> activeColor;
    std::optional<QColor> inactiveColor;
    std::optional<QColor> thumbColor;
    int progress = 0;
    int max = 0;

    /// Whether the slider has the focus: the user drags it or has just dragged it.
    bool isPressed() const;

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
