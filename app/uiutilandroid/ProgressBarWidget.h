/*
 * Declares the widget that shows a ProgressBar through a child indicator, with options as fallback
 * for the view's settings.
 */
#pragma once

#include "uiutilandroid/ViewWidget.h"

class ProgressBar;
class ProgressIndicator;

/// The options of a ProgressBarWidget beside the common parameters.
struct ProgressBarWidgetOptions {
    std::optional<double> circularStrokeWidth;
    // Used while the view's own isCircular is unset; linear when both are.
    std::optional<bool> isCircular;
    std::optional<QColor> valueColor;
};

/// The widget of a ProgressBar.
class ProgressBarWidget : public ViewWidget {
    Q_OBJECT
public:
    using Options = ProgressBarWidgetOptions;

    ProgressBarWidget(ProgressBar* view, ViewState* state, ViewWidgetParams params = {}, Options options = {},
                      QWidget* parent = nullptr);
    ~ProgressBarWidget() noexcept override;

    ProgressBar* getProgressBar() const;
    ProgressIndicator* indicator() const { return m_indicator; }
    Options& options() { return m_options; }

protected:
    void syncContent(bool deep) override;

private:
    Options m_options;
    // Owned by this widget as its Qt child.
    ProgressIndicator* m_indicator = nullptr;
};
