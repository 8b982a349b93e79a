#pragma once

#include <QImage>
#include <QScrollBar>

/// A scroll bar painted in bands of rows. The raster painter hands every fill
/// taller than about a hundred rows to its thread pool, and waking the pool
/// costs a tall bar more than the fill: each chapter shown repaints it.
class BandedScrollBar : public QScrollBar {
public:
    explicit BandedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    /// Rows painted at a time: short enough to stay on this thread.
    static constexpr int kBandRows = 90;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_band;
    bool m_inBand = false;
};
