#include "uiutilandroid/BandedScrollBar.h"

#include "util/LegacyExtensions.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>

BandedScrollBar::BandedScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

QColor BandedScrollBar::thumbColor(const QColor& background) { return LegacyExtensions::darkerOrBrighter(background); }

QString BandedScrollBar::styleSheet(const QColor& background, int thickness)
{
    // The track is painted in the background itself: left to the style, a
    // light day track came out darker than the thumb on it.
    return QStringLiteral("QScrollBar { background: %1; border: none; } "
                          "QScrollBar:vertical { width: %3px; } QScrollBar:horizontal { height: %3px; } "
                          "QScrollBar::handle { background: %2; border-radius: %4px; min-height: 30px; min-width: 30px; } "
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; } "
                          "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(background.name(), thumbColor(background).name())
        .arg(thickness)
        .arg(thickness / 2);
}

void BandedScrollBar::paintEvent(QPaintEvent* event)
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_All;
    // The held and hovered parts look as the toolkit's own bar shows them.
    if (m_pressed != QStyle::SC_None) {
        opt.activeSubControls = m_pressed;
        if (!m_pressedOutside)
            opt.state |= QStyle::State_Sunken;
    } else if (underMouse()) {
        opt.activeSubControls =
            style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, mapFromGlobal(QCursor::pos()), this);
    }
    // Each band is painted into an image of its own rows: a style may set
    // its own clip, which would undo a painter's.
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
        {
            QPainter bandPainter(&m_band);
            bandPainter.translate(-band.topLeft());
            style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &bandPainter, this);
        }
        painter.drawImage(band.topLeft(), m_band);
    }
}

void BandedScrollBar::mousePressEvent(QMouseEvent* event)
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    m_pressed = event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton
                    ? style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, event->position().toPoint(), this)
                    : QStyle::SC_None;
    m_pressedOutside = false;
    QScrollBar::mousePressEvent(event);
}

void BandedScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    QScrollBar::mouseMoveEvent(event);
    // A held arrow or page area looks raised while the pointer is off it; the
    // slider stays held wherever the pointer goes.
    if (m_pressed == QStyle::SC_None || m_pressed == QStyle::SC_ScrollBarSlider)
        return;
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const bool outside =
        !style()->subControlRect(QStyle::CC_ScrollBar, &opt, m_pressed, this).contains(event->position().toPoint());
    if (outside != m_pressedOutside) {
        m_pressedOutside = outside;
        update();
    }
}

void BandedScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollBar::mouseReleaseEvent(event);
    if (!(event->buttons() & (Qt::LeftButton | Qt::MiddleButton))) {
        m_pressed = QStyle::SC_None;
        update();
    }
}
