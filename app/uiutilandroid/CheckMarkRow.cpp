/*
 * Draws a box or round mark and places a label beside it, the whole row being one button.
 * sizeHint, heightForWidth and resizeEvent share one sum, mark plus padding plus gap, and must
 * keep it equal, or the label would wrap at another width than the one measured. A click does not
 * change the mark here; paintEvent shows what the last setMark stored.
 */
#include "uiutilandroid/CheckMarkRow.h"

#include "uiutilandroid/TextLabel.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kPad = 4; // room around the mark for the press tint
}

CheckMarkRow::CheckMarkRow(Shape shape, QWidget* parent) : QAbstractButton(parent), m_shape(shape)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    m_label = new TextLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    QSizePolicy p = sizePolicy();
    // Parent layouts ask for heightForWidth only with this flag set; a wrapped label would
    // otherwise get too little height.
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

void CheckMarkRow::setMark(bool on, const QColor& fill, const QColor& tick)
{
    m_on = on;
    m_fill = fill;
    m_tick = tick;
    update();
}

void CheckMarkRow::setLabelExpanding(bool expanding)
{
    m_expanding = expanding;
    updateGeometry();
}

QSize CheckMarkRow::sizeHint() const
{
    const QSize l = m_label->sizeHint();
    const int markBox = kMarkSize + 2 * kPad;
    return QSize(markBox + kGap + l.width(), qMax(markBox, l.height()));
}

int CheckMarkRow::heightForWidth(int width) const
{
    const int markBox = kMarkSize + 2 * kPad;
    return qMax(markBox, m_label->heightForWidth(qMax(1, width - markBox - kGap)));
}

void CheckMarkRow::resizeEvent(QResizeEvent*)
{
    const int markBox = kMarkSize + 2 * kPad;
    const int room = qMax(0, width() - markBox - kGap);
    // With room for 200, a label wishing for 80 gets 80, one wishing for 300 gets 200 and may
    // wrap.
    const int w = m_expanding ? room : qMin(room, m_label->sizeHint().width());
    const int h = m_label->heightForWidth(qMax(1, w));
    // Centres the label, but never above the top edge when it is taller than the row.
    m_label->setGeometry(markBox + kGap, qMax(0, (height() - h) / 2), w, h);
}

void CheckMarkRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int markBox = kMarkSize + 2 * kPad;
    const QRectF area(0, (height() - markBox) / 2.0, markBox, markBox);
    if (isEnabled() && (isDown() || underMouse() || hasFocus())) {
        QColor tint = m_fill;
        tint.setAlphaF(isDown() ? 0.25 : 0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(area);
    }
    // Inset by 5 on each side, the mark comes out 2 pixels smaller than kMarkSize.
    const QRectF mark = area.adjusted(kPad + 1, kPad + 1, -kPad - 1, -kPad - 1);
    QColor fill = m_fill;
    if (!isEnabled())
        fill.setAlphaF(fill.alphaF() * 0.4);
    if (m_shape == Shape::Box) {
        if (m_on) {
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(mark, 2, 2);
            QPainterPath tick;
            tick.moveTo(mark.left() + mark.width() * 0.22, mark.top() + mark.height() * 0.52);
            tick.lineTo(mark.left() + mark.width() * 0.42, mark.top() + mark.height() * 0.72);
            tick.lineTo(mark.left() + mark.width() * 0.78, mark.top() + mark.height() * 0.30);
            p.setPen(QPen(m_tick, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        } else {
            p.setPen(QPen(fill, 2));
            p.setBrush(Qt::NoBrush);
            // The pen is 2 wide and straddles its path; the inset of 1 keeps the outline's outer
            // edge level with the filled box.
            p.drawRoundedRect(mark.adjusted(1, 1, -1, -1), 2, 2);
        }
    } else {
        p.setPen(QPen(fill, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(mark.adjusted(1, 1, -1, -1));
        if (m_on) {
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            // These are radii, so the dot is half as wide as the mark.
            p.drawEllipse(mark.center(), mark.width() / 4, mark.height() / 4);
        }
    }
}
