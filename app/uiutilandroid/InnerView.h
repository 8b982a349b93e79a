#pragma once

#include "uiutilandroid/View.h"

#include <QPointer>

/// A view holding a widget made elsewhere (the rich-text editor's toolbar).
/// Its own common fields are not drawn.
class InnerView : public View {
public:
    QPointer<QWidget> readyControl;

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
