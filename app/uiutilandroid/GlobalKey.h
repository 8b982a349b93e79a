#pragma once

#include <QPointer>
#include <QWidget>

/// Lets the program find a view's widget on screen: a widget built for a view
/// with a key registers itself here.
class GlobalKey {
public:
    /// The widget currently mounted for the key, or null.
    QWidget* currentWidget() const { return m_widget.data(); }
    void mount(QWidget* widget) { m_widget = widget; }

private:
    QPointer<QWidget> m_widget;
};
