/*
 * Shows either the view's ready control or a PictureBox, and the ready control wins. The
 * PictureBox is made at the first sync that needs it, then hidden rather than deleted when a ready
 * control takes over.
 */
#include "uiutilandroid/ImageViewWidget.h"

#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/PictureBox.h"
#include "uiutilandroid/ViewHooks.h"
#include "uiutilandroid/ViewLayout.h"

ImageViewWidget::ImageViewWidget(ViewState* state, ImageView* view, ViewWidgetParams params, Options options,
                                 QWidget* parent)
    : ViewWidget(state, view, std::move(params), parent, Deferred{}), m_options(std::move(options))
{
    m_layout = new ViewLayout(ViewLayout::Mode::Stack, this);
    rebuild(true);
}

ImageViewWidget::~ImageViewWidget() noexcept = default;

ImageView* ImageViewWidget::getImageView() const { return static_cast<ImageView*>(view()); }

QSize ImageViewWidget::pictureSize(double w, double h)
{
    // A negative value means no fixed size on that axis: (100, -1) gives 100 by 32. Zero counts as
    // fixed and stays 0; fractions are cut off.
    return QSize(w >= 0 ? int(w) : 32, h >= 0 ? int(h) : 32);
}

void ImageViewWidget::syncContent(bool)
{
    ImageView* v = getImageView();
    if (v && v->readyControl) {
        if (m_picture)
            m_picture->hide();
        m_layout->setWidgets({v->readyControl.data()});
        return;
    }
    if (!m_picture)
        m_picture = new PictureBox(this);
    QIcon image = v && !v->image.isNull() ? v->image : m_options.image;
    if (image.isNull())
        image = ViewHooks::assetImage(QStringLiteral("icon_empty.png"));
    std::optional<QColor> tint;
    // A background colour doubles as the tint when the view sets none: the view's own first, then
    // the one in the parameters.
    if (v && v->tint)
        tint = v->tint;
    else if (v && v->backgroundColor)
        tint = v->backgroundColor;
    else
        tint = params().backgroundColor;
    const BoxFit fit = v && v->fit ? *v->fit : m_options.fit.value_or(BoxFit::Cover);
    const QSize size = pictureSize(getWidthConstraint(), getHeightConstraint());
    m_picture->setPicture(image, size, fit, tint);
    m_picture->setFixedSize(size);
    m_layout->setWidgets({m_picture});
}
