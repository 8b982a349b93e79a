#pragma once

#include <QPointer>
#include <QWidget>

/// The transient message bar at the bottom of a window: one at a time, shown
/// for a given time of the program clock or until the next one replaces it.
class MyMessageBar : public QWidget {
    Q_OBJECT
public:
    /// Shows the content (taken over) at the bottom of the context's window;
    /// a bar already showing is dismissed first.
    static MyMessageBar* showBar(QWidget* context, QWidget* content, qint64 durationMs);
    /// The bar showing now, or null.
    static MyMessageBar* current();
    static void dismissCurrent();

    QWidget* content() const { return m_content.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    MyMessageBar(QWidget* window, QWidget* content);
    void place();

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_content;
};
