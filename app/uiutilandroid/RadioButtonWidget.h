#pragma once

#include "uiutilandroid/ViewWidget.h"

class CheckMarkRow;
class RadioButton;

/// The options of a RadioButtonWidget beside the common parameters.
struct RadioButtonWidgetOptions {
    /// Yes selects the button once, while its state is unset.
    std::optional<bool> checked;
    std::optional<QString> text;
    std::optional<double> fontSize;
    bool expandingText = true;
};

/// The widget of a RadioButton. The button must belong to a group.
class RadioButtonWidget : public ViewWidget {
    Q_OBJECT
public:
    using Options = RadioButtonWidgetOptions;

    RadioButtonWidget(RadioButton* view, ViewState* state, ViewWidgetParams params = {}, Options options = {},
                      QWidget* parent = nullptr);
    ~RadioButtonWidget() noexcept override;

    RadioButton* getRadioButton() const;
    CheckMarkRow* row() const { return m_row; }
    Options& options() { return m_options; }

protected:
    void syncContent(bool deep) override;

private:
    void tapped();

    Options m_options;
    CheckMarkRow* m_row = nullptr;
};
