#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

/// Keyboard focus of one control, kept by its view across rebuilds. The
/// widget that takes the focus attaches itself; a request made before that
/// is kept until it does.
class FocusNode : public QObject {
    Q_OBJECT
public:
    FocusNode();
    ~FocusNode() noexcept override;

    void attach(QWidget* widget);
    QWidget* widget() const { return m_widget.data(); }

    bool hasFocus() const;
    void requestFocus();
    void unfocus();
    /// Runs on every gain and loss of focus.
    void addListener(std::function<void()> listener);
    bool hasListeners() const { return !m_listeners.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_widget;
    bool m_pendingFocus = false;
    std::vector<std::function<void()>> m_listeners;
};
