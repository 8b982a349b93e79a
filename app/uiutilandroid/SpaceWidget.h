#pragma once

#include "uiutilandroid/ViewWidget.h"

/// A full-width gap of 20 pixels (in a column).
class SpaceWidget : public ViewWidget {
    Q_OBJECT
public:
    explicit SpaceWidget(ViewState* state, QWidget* parent = nullptr);
};
