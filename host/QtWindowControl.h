/*
 * Declares the window service, which steers a MainHostWindow it does not own and repeats its
 * signals to the application.
 */
#pragma once

#include "entry/NativeServices.h"

class MainHostWindow;

/// Window control over the host's main window.
class QtWindowControl : public native::WindowControl {
    Q_OBJECT
public:
    explicit QtWindowControl(MainHostWindow& window);
    ~QtWindowControl() noexcept override;

    void ensureInitialized() override;
    // Applies the options, then runs the action before returning; an empty action is skipped.
    void waitUntilReadyToShow(const Options& options, const std::function<void()>& action) override;
    void setSize(const QSizeF& size) override;
    void setPosition(const QPointF& position) override;
    void maximize() override;
    bool isMaximized() const override;
    void setFullScreen(bool on) override;
    bool isFullScreen() const override;
    void show() override;
    void focus() override;
    bool isVisible() const override;
    void setTitle(const QString& title) override;
    QPointF position() const override;
    QRectF bounds() const override;
    // The returned widget belongs to the window, so callers must not delete it.
    QWidget* contentParent() override;
    void close() override;

private:
    void center();

    // The Host destroys the window before this object, so the destructor must not touch it.
    MainHostWindow& m_window;
};
