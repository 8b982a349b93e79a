/*
 * Wraps one QToolButton, made in the constructor and updated at each sync. The sync resolves
 * picture, tint and size afresh, with the view's values ahead of the options. A click first passes
 * the enabled check, then its callback goes to state_setState.
 */
#include "uiutilandroid/ImageButtonWidget.h"

#include "uiutilandroid/FocusNode.h"
#include "uiutilandroid/ImageButton.h"
#include "uiutilandroid/ImageViewWidget.h"
#include "uiutilandroid/ViewLayout.h"

#include <QPainter>
#include <QToolButton>

ImageButtonWidget::ImageButtonWidget(ViewState* state, ImageButton* view, ViewWidgetParams params,
                                     Options options, QWidget* parent)
    : ViewWidget(state, view, std::move(params), parent, Deferred{}), m_options(std::move(options))
{
    // Layout and button are made before the rebuild, because syncContent uses both without a null
    // check.
    m_layout = new ViewLayout(ViewLayout::Mode::Stack, this);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("imageButton"));
    m_button->setAutoRaise(true);
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; border: none; }"));
    connect(m_button, &QToolButton::clicked, this, &ImageButtonWidget::clicked);
    takeKeyboardOf(m_button);
    rebuild(true);
}

ImageButtonWidget::~ImageButtonWidget() noexcept = default;

ImageButton* ImageButtonWidget::getImageButton() const { return static_cast<ImageButton*>(view()); }

QIcon ImageButtonWidget::crossIcon()
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(36, 36));
    p.drawLine(QPointF(36, 12), QPointF(12, 36));
    return QIcon(pm);
}

void ImageButtonWidget::clicked()
{
    // The button's own enabled state dates from the last sync, so the view is asked again at the
    // click.
    if (!isViewEnabled())
        return;
    if (auto cb = getOnClicked())
        state_setState(cb);
}

void ImageButtonWidget::syncContent(bool)
{
    ImageButton* v = getImageButton();
    // An empty icon counts as unset: the view's picture comes first, then the options', then the
    // cross.
    QIcon image = v && !v->image.isNull() ? v->image : m_options.image;
    const std::optional<QColor> tint = v && v->tint ? v->tint : m_options.tint;
    QSize size = ImageViewWidget::pictureSize(getWidthConstraint(), getHeightConstraint());
    // A given size holds the padding, which lies around the picture.
    {
        const EdgeInsets pad = getPaddingEdgeInsets().value_or(EdgeInsets{});
        // With a fixed width of 48 and padding of 8 on both sides the picture is 32 wide. A width
        // of 10 would give -6, which is raised to 1. An axis without a fixed size keeps its 32,
        // and the padding is not taken off.
        if (getWidthConstraint() >= 0)
            size.setWidth(qMax(1, size.width() - (pad.left + pad.right)));
        if (getHeightConstraint() >= 0)
            size.setHeight(qMax(1, size.height() - (pad.top + pad.bottom)));
    }
    if (image.isNull())
        image = crossIcon();
    m_button->setIcon(QIcon(tintedPixmap(image, size, tint)));
    m_button->setIconSize(size);
    m_button->setFixedSize(size);
    m_button->setToolTip(v && v->tooltipText ? *v->tooltipText : QString());
    m_button->setEnabled(isViewEnabled());
    // Attaching the same button again does nothing; the first time, it fulfils a focus request
    // made before the widget existed.
    if (v)
        v->focusNode->attach(m_button);
    m_layout->setWidgets({m_button});
}
