/*
 * Forwards focus calls to the widget attached at the moment and watches that widget's focus events
 * through an event filter. A request made with no widget is kept as a single flag, which attach
 * turns into a real setFocus and unfocus cancels.
 */
#include "uiutilandroid/FocusNode.h"

#include "util/MyUtil.h"

#include <QEvent>

FocusNode::FocusNode() = default;
FocusNode::~FocusNode() noexcept = default;

void FocusNode::attach(QWidget* widget)
{
    if (m_widget == widget)
        return;
    if (m_widget)
        m_widget->removeEventFilter(this);
    m_widget = widget;
    if (!widget)
        return;
    widget->installEventFilter(this);
    if (m_pendingFocus) {
        // Cleared first, since setFocus can run the listeners before it returns.
        m_pendingFocus = false;
        widget->setFocus(Qt::OtherFocusReason);
    }
}

bool FocusNode::hasFocus() const { return m_widget && m_widget->hasFocus(); }

void FocusNode::requestFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
    else
        m_pendingFocus = true;
}

void FocusNode::unfocus()
{
    m_pendingFocus = false;
    if (m_widget && m_widget->hasFocus())
        m_widget->clearFocus();
}

void FocusNode::addListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }

bool FocusNode::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Iterates over a copy, so a listener that adds another cannot invalidate the loop; the
        // new one first runs at the next focus event.
        const auto listeners = m_listeners;
        for (const auto& l : listeners) {
            try {
                l();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
