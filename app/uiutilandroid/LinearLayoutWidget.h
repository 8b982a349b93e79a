#pragma once

#include "uiutilandroid/ViewWidget.h"

#include <QList>

class LinearLayout;
class ViewLayout;

/// The options of a LinearLayoutWidget beside the common parameters.
struct LinearLayoutWidgetOptions {
    /// A column when the view gives no orientation.
    bool isColumn = false;
    /// Enables the height guard.
    bool infiniteHeightIsNotAllowed = false;
    /// Given children win over the view's (borrowed widgets, reparented here).
    QList<QWidget*> children;
};

/// The widget of a LinearLayout, or a row or column built directly from
/// child widgets. It marks its children as placed in a row or a column
/// (which decides their flex shares) and guards against a column of
/// unbounded height.
class LinearLayoutWidget : public ViewWidget {
    Q_OBJECT
public:
    using Options = LinearLayoutWidgetOptions;

    LinearLayoutWidget(ViewState* state, LinearLayout* view, ViewWidgetParams params = {}, Options options = {},
                       QWidget* parent = nullptr);
    ~LinearLayoutWidget() noexcept override;

    LinearLayout* getLinearLayout() const;
    /// A column when the view's orientation is set and not 0; else the isColumn option.
    bool isColumnConstraint() const;
    /// Replaces the directly given children and rebuilds.
    void setChildren(const QList<QWidget*>& children);
    const Options& options() const { return m_options; }
    /// A child's layout gravity adopted as this layout's alignment.
    std::optional<QString> childGravity;

protected:
    void syncContent(bool deep) override;

private:
    Options m_options;
    ViewLayout* m_layout = nullptr;
    QWidget* m_placeholder = nullptr;
};
