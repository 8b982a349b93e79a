#pragma once

#include "uiutilandroid/StyledSpan.h"
#include "uiutilandroid/View.h"

#include <QIcon>

class FocusNode;

/// A push button: its label (plain or styled), a named colour style, text
/// size and colour, line limit, images left and right of the label and a
/// keyboard focus node.
class Button : public View {
public:
    Button();
    ~Button() noexcept override;

    std::optional<QString> text;
    std::shared_ptr<const StyledSpan> textSpanned;
    /// A colour style ("blue", "flat", ...), compared without case.
    std::optional<QString> buttonStyle;
    /// 0 or less: not set.
    double fontSize = 0;
    std::optional<QColor> color;
    std::optional<int> maxLines;
    QIcon drawableLeft;
    QIcon drawableRight;
    /// Kept for the owner; never drawn.
    QIcon drawableTop;
    QIcon drawableBottom;
    std::optional<QColor> drawableTint;
    std::unique_ptr<FocusNode> focusNode;

    void setTextSize(int size);
    /// One line (an ellipsis ends a longer label).
    void setSingleLine();
    void setCompoundDrawablesWithIntrinsicBounds(const QIcon& left, const QIcon& right);
    /// Runs onClickListener at once, without refresh or error guard.
    void performClick();

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
