/*
 * Stacks the given widgets and passes their size needs upward: a child that needs width or height
 * makes the frame need it too, unless the frame has its own size on that axis.
 */
#include "uiutilandroid/FrameLayoutWidget.h"

#include "uiutilandroid/ViewLayout.h"

FrameLayoutWidget::FrameLayoutWidget(const QList<QWidget*>& children, ViewState* state, QWidget* parent)
    : ViewWidget(state, nullptr, ViewWidgetParams::sized(-1, -1), parent, Deferred{}),
      m_children(children)
{
    m_layout = new ViewLayout(ViewLayout::Mode::Stack, this);
    rebuild(true);
}

void FrameLayoutWidget::setChildren(const QList<QWidget*>& children)
{
    m_children = children;
    rebuild(false);
}

void FrameLayoutWidget::syncContent(bool)
{
    for (QWidget* c : m_children) {
        auto* child = qobject_cast<ViewWidget*>(c);
        if (!child)
            continue;
        child->parentIsStack = true;
        if (child->needWidth && !hasWidth())
            needWidth = true;
        if (child->needHeight && !hasHeight())
            needHeight = true;
        // Gravity needs spare room to place a child in, so it asks for both axes. A frame with its
        // own width but no height then sets only needHeight.
        if (child->params().layout_gravity) {
            if (!hasWidth())
                needWidth = true;
            if (!hasHeight())
                needHeight = true;
        }
    }
    m_layout->setWidgets(m_children);
}
