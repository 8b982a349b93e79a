#pragma once

#include "uiutilandroid/ViewWidget.h"

#include <QPointer>

class MyClockTimer;
class MyMapInternalPanel;
class ProgressIndicator;

/// The surface the map paints on and the hands on it: drag pans, the wheel
/// and a double click zoom about the pointer, a long press or a right click
/// on a label opens the place's pop-up. With the keyboard focus the arrows
/// pan and plus and minus zoom about the centre.
class MyMapCanvas : public QWidget {
    Q_OBJECT
public:
    MyMapCanvas(MyMapInternalPanel* view, QWidget* parent);
    ~MyMapCanvas() noexcept override;

    static constexpr int kLongPressMs = 500;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MyMapInternalPanel* view() const;
    /// Hands the canvas's size to the view and loads the tiles of the new size.
    void takeSize();

    std::weak_ptr<View> m_view;
    std::unique_ptr<MyClockTimer> m_longPress;
    QPointF m_pressPosition;
    bool m_pressed = false;
    bool m_dragging = false;
};

/// The widget of the map view: the canvas, with a progress circle while the
/// tiles of a new size are loaded.
class MyMapInternalPanelWidget : public ViewWidget {
    Q_OBJECT
public:
    MyMapInternalPanelWidget(MyMapInternalPanel* view, ViewState* state);
    ~MyMapInternalPanelWidget() noexcept override;

    void repaintMap();
    MyMapCanvas* canvas() const { return m_canvas; }
    /// Shows the progress circle until the running preparation ends.
    void showProgress(bool on);

protected:
    void syncContent(bool deep) override;

private:
    MyMapCanvas* m_canvas = nullptr;
    ProgressIndicator* m_progress = nullptr;
};
