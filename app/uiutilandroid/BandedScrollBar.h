#pragma once

#include <QColor>
#include <QImage>
#include <QScrollBar>
#include <QString>
#include <QStyle>

/// A scroll bar painted in bands of rows. The raster painter hands every fill
/// taller than about a hundred rows to its thread pool, and waking the pool
/// costs a tall bar more than the fill: each chapter shown repaints it.
class BandedScrollBar : public QScrollBar {
public:
    explicit BandedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    /// Rows painted at a time: short enough to stay on this thread.
    static constexpr int kBandRows = 90;

    /// The program's look of a bar that lies on `background`: a track of that
    /// colour and a rounded thumb shaded off it (darker by day, lighter at
    /// night), `thickness` pixels across, without arrows.
    static QString styleSheet(const QColor& background, int thickness);
    /// The thumb's colour on that background.
    static QColor thumbColor(const QColor& background);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_band;
    /// The part held down, as the toolkit's bar keeps it for its look.
    QStyle::SubControl m_pressed = QStyle::SC_None;
    bool m_pressedOutside = false;
};
