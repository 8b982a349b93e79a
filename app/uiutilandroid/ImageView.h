#pragma once

#include "uiutilandroid/BoxFit.h"
#include "uiutilandroid/View.h"

#include <QIcon>
#include <QPointer>

/// A picture with its tint and fit. Instead of a picture it can hold a
/// ready widget made elsewhere, which is then shown as it is.
class ImageView : public View {
public:
    ImageView();

    QIcon image;
    /// Shown instead of the picture when set; reparented into the view's widget.
    QPointer<QWidget> readyControl;
    std::optional<QColor> tint;
    std::optional<BoxFit> fit;

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
