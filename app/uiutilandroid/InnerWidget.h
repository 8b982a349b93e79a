/*
 * Declares a view widget whose whole content is one control, which can be swapped after
 * construction.
 */
#pragma once

#include "uiutilandroid/ViewWidget.h"

#include <QPointer>

class ViewLayout;

/// Shows a widget made elsewhere through the decoration chain.
class InnerWidget : public ViewWidget {
    Q_OBJECT
public:
    InnerWidget(QWidget* readyControl, ViewState* state = nullptr, int layout_width = -2, int layout_height = -2,
                QWidget* parent = nullptr);

    QWidget* readyControl() const { return m_ready.data(); }
    // Does nothing for the control already held; null empties the widget.
    void setReadyControl(QWidget* control);

protected:
    void syncContent(bool deep) override;

private:
    QPointer<QWidget> m_ready;
    ViewLayout* m_layout = nullptr;
};
