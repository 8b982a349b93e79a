#pragma once

#include "uiutilandroid/View.h"

/// A two-state choice with a label. The whole row reacts to a tap.
class CheckBox : public View {
public:
    CheckBox();

    /// Unset shows as not checked and lets the widget's checked option set it once.
    std::optional<bool> checked;
    std::optional<QString> text;
    /// Runs after the user changed the state; the owner reads checked.
    std::function<void()> onCheckedChanged;
    /// Label colour, also the colour of the mark.
    std::optional<QColor> color;

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
