#pragma once

#include "uiutilandroid/ViewWidget.h"

class ViewLayout;

/// A stack of child widgets filling its parent, each later child over the
/// earlier ones, placed by its layout gravity.
class FrameLayoutWidget : public ViewWidget {
    Q_OBJECT
public:
    FrameLayoutWidget(const QList<QWidget*>& children, ViewState* state, QWidget* parent = nullptr);

    void setChildren(const QList<QWidget*>& children);
    const QList<QWidget*>& children() const { return m_children; }

protected:
    void syncContent(bool deep) override;

private:
    QList<QWidget*> m_children;
    ViewLayout* m_layout = nullptr;
};
