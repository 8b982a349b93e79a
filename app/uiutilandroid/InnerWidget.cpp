/*
 * Fills itself with a single control. The control is held through a QPointer, so one destroyed
 * elsewhere reads as null and the next sync empties the layout.
 */
#include "uiutilandroid/InnerWidget.h"

#include "uiutilandroid/ViewLayout.h"

InnerWidget::InnerWidget(QWidget* readyControl, ViewState* state, int layout_width, int layout_height,
                         QWidget* parent)
    : ViewWidget(state, nullptr, ViewWidgetParams::sized(layout_width, layout_height),
                 parent, Deferred{}),
      m_ready(readyControl)
{
    m_layout = new ViewLayout(ViewLayout::Mode::Fill, this);
    rebuild(true);
}

void InnerWidget::setReadyControl(QWidget* control)
{
    // InnerView calls this at every build, so an unchanged control must not cost a rebuild.
    if (m_ready == control)
        return;
    m_ready = control;
    rebuild(false);
}

void InnerWidget::syncContent(bool)
{
    if (m_ready)
        m_layout->setWidgets({m_ready.data()});
    else
        m_layout->setWidgets({});
}
