#pragma once

#include "uiutilandroid/ViewWidget.h"

class CheckBox;
class CheckMarkRow;

/// The options of a CheckBoxWidget beside the common parameters.
struct CheckBoxWidgetOptions {
    /// Sets the view's state once, while the view's own state is unset.
    std::optional<bool> checked;
    std::optional<QString> text;
    std::optional<QColor> color;
    std::optional<double> fontSize;
    std::optional<int> maxLines;
};

/// The widget of a CheckBox: mark and label in one tappable row that takes
/// its parent's width unless given another.
class CheckBoxWidget : public ViewWidget {
    Q_OBJECT
public:
    using Options = CheckBoxWidgetOptions;

    CheckBoxWidget(CheckBox* view, ViewState* state, ViewWidgetParams params = {}, Options options = {},
                   QWidget* parent = nullptr);
    ~CheckBoxWidget() noexcept override;

    CheckBox* getCheckBox() const;
    CheckMarkRow* row() const { return m_row; }
    Options& options() { return m_options; }

    /// The tick: brightened to the bright third on a dark colour, else darkened.
    static QColor markColor(const QColor& label);
    /// The box: the label colour when checked, 30 darker when not.
    static QColor boxColor(const QColor& label, bool checked);

protected:
    void syncContent(bool deep) override;

private:
    void tapped();

    Options m_options;
    CheckMarkRow* m_row = nullptr;
};
