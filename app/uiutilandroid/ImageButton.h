#pragma once

#include "uiutilandroid/View.h"

#include <QIcon>

class FocusNode;

/// A clickable picture with a tooltip and keyboard focus.
class ImageButton : public View {
public:
    ImageButton();
    ~ImageButton() noexcept override;

    QIcon image;
    std::optional<QColor> tint;
    std::optional<QString> tooltipText;
    std::unique_ptr<FocusNode> focusNode;

    /// Runs onClickListener at once, without refresh or error guard.
    void performClick();

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
