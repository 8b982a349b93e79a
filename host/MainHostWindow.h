#pragma once

#include <QMainWindow>

/// The one window of the program. It stays hidden, whatever asks it to show,
/// until the application library releases it through the window control.
class MainHostWindow : public QMainWindow {
    Q_OBJECT
public:
    MainHostWindow();
    ~MainHostWindow() noexcept override;

    /// From now on show requests take effect.
    void allowShow();
    bool isShowAllowed() const { return m_showAllowed; }
    void setVisible(bool visible) override;
    /// Brings the shown window before the others (a later start of the program
    /// asked for it); a window still hidden at launch stays hidden.
    void bringToFront();

Q_SIGNALS:
    void moved();
    void resized();
    void maximized();
    void unmaximized();
    void closing();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_showAllowed = false;
    bool m_wasMaximized = false;
};
