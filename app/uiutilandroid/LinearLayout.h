#pragma once

#include "uiutilandroid/View.h"

/// A row or a column of child views: the main container of every screen.
class LinearLayout : public View {
public:
    static constexpr int HORIZONTAL = 0;
    static constexpr int VERTICAL = 1;

    LinearLayout();

    /// 0: a row; any other value: a column; none: the widget's isColumn decides.
    std::optional<int> orientation;
    ViewList children;

    /// Applies the params to the view first, when given, then appends it.
    void addView(std::shared_ptr<View> view, const std::optional<LayoutParams>& params = std::nullopt);
    /// Raises a range error outside the list.
    std::shared_ptr<View> getChildAt(int position) const;
    int getChildCount() const { return children.size(); }
    /// A new empty list; whoever holds the old one keeps its views.
    void removeAllViews();
    void setOrientation(int code);

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
