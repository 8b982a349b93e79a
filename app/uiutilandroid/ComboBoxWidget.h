#pragma once

#include "uiutilandroid/ViewWidget.h"

class ComboBox;
class QComboBox;

/// The options of a ComboBoxWidget beside the common parameters.
struct ComboBoxWidgetOptions {
    std::optional<double> fontSize;
};

/// The widget of a ComboBox: a full-width drop-down on an underline,
/// followed by a gap of 10 pixels.
class ComboBoxWidget : public ViewWidget {
    Q_OBJECT
public:
    using Options = ComboBoxWidgetOptions;

    ComboBoxWidget(ComboBox* view, ViewState* state, ViewWidgetParams params = {}, Options options = {},
                   QWidget* parent = nullptr);
    ~ComboBoxWidget() noexcept override;

    ComboBox* getComboBox() const;
    QComboBox* comboBox() const { return m_combo; }
    Options& options() { return m_options; }

protected:
    void syncContent(bool deep) override;

private:
    class Box;
    void picked(int index);

    Options m_options;
    Box* m_box = nullptr;
    QComboBox* m_combo = nullptr;
    bool m_filling = false;
};
