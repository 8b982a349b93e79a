#pragma once

#include "uiutilandroid/ViewWidget.h"

class CircularProgress;
class ProgressIndicator;

/// The widget of a CircularProgress: a running circle whose track is the
/// background colour.
class CircularProgressWidget : public ViewWidget {
    Q_OBJECT
public:
    CircularProgressWidget(CircularProgress* view, ViewState* state, ViewWidgetParams params = {},
                           QWidget* parent = nullptr);
    ~CircularProgressWidget() noexcept override;

    ProgressIndicator* indicator() const { return m_indicator; }

protected:
    void syncContent(bool deep) override;

private:
    ProgressIndicator* m_indicator = nullptr;
};
