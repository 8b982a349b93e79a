/*
 * Paints progress as a filled strip or an arc, and animates it while no fraction is set. The
 * setters store what paintEvent reads and ask for a repaint, while a looping animation supplies
 * the phase of the running forms. Setting the value, showing and hiding all go through
 * updateAnimation, so that no ticks are spent on a hidden or determinate indicator.
 */
#include "uiutilandroid/ProgressIndicator.h"

#include <QPainter>
#include <QVariantAnimation>

ProgressIndicator::ProgressIndicator(QWidget* parent) : QWidget(parent)
{
    m_anim = new QVariantAnimation(this);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(1500);
    // -1 repeats without end; each pass takes 1.5 seconds.
    m_anim->setLoopCount(-1);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toDouble();
        update();
    });
}

ProgressIndicator::~ProgressIndicator() noexcept = default;

void ProgressIndicator::setCircular(bool circular)
{
    if (circular == m_circular)
        return;
    m_circular = circular;
    // The size hint depends on the shape, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void ProgressIndicator::setValue(std::optional<double> fraction)
{
    if (fraction)
        fraction = qBound(0.0, *fraction, 1.0);
    m_value = fraction;
    updateAnimation();
    update();
}

void ProgressIndicator::setTrackColor(std::optional<QColor> colour)
{
    m_track = colour;
    update();
}

void ProgressIndicator::setValueColor(std::optional<QColor> colour)
{
    m_valueColor = colour;
    update();
}

void ProgressIndicator::setStrokeWidth(double width)
{
    m_stroke = width;
    update();
}

QSize ProgressIndicator::sizeHint() const { return m_circular ? QSize(36, 36) : QSize(100, 4); }

void ProgressIndicator::updateAnimation()
{
    const bool run = isRunning() && isVisible();
    if (run && m_anim->state() != QAbstractAnimation::Running)
        m_anim->start();
    else if (!run && m_anim->state() == QAbstractAnimation::Running)
        m_anim->stop();
}

void ProgressIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateAnimation();
}

void ProgressIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateAnimation();
}

void ProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor done = m_valueColor.value_or(palette().color(QPalette::Highlight));
    // Without a track colour the strip uses the value colour at a quarter of full opacity; the
    // circle draws no track at all.
    QColor track = m_track.value_or(done);
    if (!m_track)
        track.setAlphaF(0.25);
    if (!m_circular) {
        const QRectF r = rect();
        p.fillRect(r, track);
        if (m_value) {
            p.fillRect(QRectF(r.left(), r.top(), r.width() * *m_value, r.height()), done);
        } else {
            // A block of 40% of the width enters at the left and leaves at the right. At width 100
            // it is 40 wide, and x runs from -40 over 30 at half phase to 100.
            const double w = r.width() * 0.4;
            const double x = -w + (r.width() + w) * m_phase;
            p.fillRect(QRectF(x, r.top(), w, r.height()).intersected(r), done);
        }
        return;
    }
    // The pen is centred on the outline, so the circle shrinks by one stroke: 36 pixels with
    // stroke 4 give a side of 32, inset by 2.
    const double side = qMin(width(), height()) - m_stroke;
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    if (m_track) {
        p.setPen(QPen(track, m_stroke));
        p.drawEllipse(circle);
    }
    p.setPen(QPen(done, m_stroke, Qt::SolidLine, Qt::FlatCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. 90 * 16 is the
    // top and a negative span runs clockwise: 0.25 gives -1440, a quarter turn. The running form
    // turns a three-quarter arc clockwise once per pass.
    if (m_value)
        p.drawArc(circle, 90 * 16, int(-360 * 16 * *m_value));
    else
        p.drawArc(circle, int(90 * 16 - 360 * 16 * m_phase), -270 * 16);
}
