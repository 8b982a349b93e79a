#include "uiutilandroid/BandedScrollBar.h"

#include <QPaintEvent>
#include <QPainter>

BandedScrollBar::BandedScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

void BandedScrollBar::paintEvent(QPaintEvent* event)
{
    if (m_inBand) {
        QScrollBar::paintEvent(event);
        return;
    }
    // Each band is the toolkit's own painting of those rows (pressed and
    // hovered parts included), confined to them: a style may set its own
    // clip, which would undo a painter's.
    const qreal ratio = devicePixelRatioF();
    QPainter painter(this);
    const QRect area = event->rect();
    for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
        const QRect band(area.left(), top, area.width(), qMin(kBandRows, area.bottom() - top + 1));
        const QSize pixels = (QSizeF(band.size()) * ratio).toSize();
        if (m_band.size() != pixels) {
            m_band = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_band.setDevicePixelRatio(ratio);
        }
        m_band.fill(Qt::transparent);
        m_inBand = true;
        render(&m_band, QPoint(), QRegion(band), QWidget::RenderFlags());
        m_inBand = false;
        painter.drawImage(band.topLeft(), m_band);
    }
}
