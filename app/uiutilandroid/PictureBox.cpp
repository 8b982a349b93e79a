#include "uiutilandroid/PictureBox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void PictureBox::setPicture(const QIcon& icon, QSize size, BoxFit fit, const std::optional<QColor>& tint)
{
    const bool resized = size != m_size;
    m_icon = icon;
    m_size = size;
    m_fit = fit;
    m_tint = tint;
    if (resized)
        updateGeometry();
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (m_icon.isNull() || m_size.isEmpty())
        return;
    const QRect box(QPoint(0, 0), m_size);
    // A drawn (SVG) icon draws itself to tell its size, at the size asked:
    // the fits that only keep its proportions ask at the box, which the
    // paint below then takes from the icon's cache.
    const bool proportionsOnly = m_fit != BoxFit::None && m_fit != BoxFit::ScaleDown && m_fit != BoxFit::Fill;
    QSize natural = m_fit == BoxFit::Fill ? m_size : m_icon.actualSize(proportionsOnly ? m_size : QSize(1024, 1024));
    if (natural.isEmpty())
        natural = m_size;
    QSize target = m_size;
    switch (m_fit) {
    case BoxFit::Fill:
        break;
    case BoxFit::Contain:
        target = natural.scaled(m_size, Qt::KeepAspectRatio);
        break;
    case BoxFit::Cover:
        target = natural.scaled(m_size, Qt::KeepAspectRatioByExpanding);
        break;
    case BoxFit::FitWidth:
        target = QSize(m_size.width(), natural.height() * m_size.width() / qMax(1, natural.width()));
        break;
    case BoxFit::FitHeight:
        target = QSize(natural.width() * m_size.height() / qMax(1, natural.height()), m_size.height());
        break;
    case BoxFit::None:
        target = natural;
        break;
    case BoxFit::ScaleDown:
        target = natural.width() > m_size.width() || natural.height() > m_size.height()
            ? natural.scaled(m_size, Qt::KeepAspectRatio)
            : natural;
        break;
    }
    const qreal dpr = devicePixelRatioF();
    QPixmap pm = m_icon.pixmap(target, dpr);
    if (pm.size() != target * dpr)
        pm = pm.scaled(target * dpr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pm.setDevicePixelRatio(dpr);
    if (m_tint) {
        QPainter tp(&pm);
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(QRect(QPoint(0, 0), pm.size()), *m_tint);
    }
    QPainter p(this);
    p.setClipRect(box);
    // Centred in its box as the fits centre, which keeps the top left for exact sizes.
    const QPoint at((m_size.width() - target.width()) / 2, (m_size.height() - target.height()) / 2);
    p.drawPixmap(at, pm);
}
