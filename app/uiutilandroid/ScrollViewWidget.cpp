#include "uiutilandroid/ScrollViewWidget.h"

#include "uiutilandroid/BandedScrollBar.h"
#include "uiutilandroid/ScrollController.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/ViewHooks.h"
#include "uiutilandroid/ViewLayout.h"
#include "util/LegacyExtensions.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// A style sheet set again, even unchanged, polishes the bar anew: every
// chapter shown at night would pay for it.
void setBarSheet(QScrollBar* bar, const QString& sheet)
{
    if (bar->styleSheet() != sheet)
        bar->setStyleSheet(sheet);
}

// The cue at an end of a sideways strip that goes on past that end, as a desktop toolbar's
// overflow arrow: a chevron on the strip's own colour; a click brings the hidden part in.
class MoreArrow : public QWidget {
public:
    MoreArrow(bool forward, QWidget* parent, std::function<void()> onClick)
        : QWidget(parent), m_forward(forward), m_onClick(std::move(onClick))
    {
        setObjectName(forward ? QStringLiteral("scrollMoreForward") : QStringLiteral("scrollMoreBack"));
        setCursor(Qt::PointingHandCursor);
        hide();
    }
    static constexpr int kWidth = 18;
    /// The strip's background and the chevron's colour.
    QColor ground;
    QColor ink;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        QColor back = ground;
        back.setAlpha(235);
        p.fillRect(rect(), back);
        QPen pen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        const double cx = width() / 2.0;
        const double cy = height() / 2.0;
        const double d = m_forward ? 3.5 : -3.5;
        QPainterPath chevron;
        chevron.moveTo(cx - d, cy - 7);
        chevron.lineTo(cx + d, cy);
        chevron.lineTo(cx - d, cy + 7);
        p.drawPath(chevron);
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        if (rect().contains(e->position().toPoint()) && m_onClick)
            m_onClick();
    }
    // The wheel goes on to the strip beneath.
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }

private:
    bool m_forward;
    std::function<void()> m_onClick;
};

} // namespace

// The scroll area proper: sizes its content to the viewport and, when
// horizontal, turns a vertical wheel into sideways scrolling.
class ScrollViewWidget::Area : public QScrollArea {
public:
    explicit Area(ScrollViewWidget* owner) : QScrollArea(owner), m_owner(owner)
    {
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBar(new BandedScrollBar(Qt::Vertical, this));
        setHorizontalScrollBar(new BandedScrollBar(Qt::Horizontal, this));
        setWidgetResizable(false);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
    }

    void fitContent()
    {
        QWidget* c = widget();
        if (!c)
            return;
        if (QLayout* l = c->layout())
            l->activate();
        const QSize vp = viewport()->size();
        if (m_owner->isVertical()) {
            const int w = vp.width();
            int h = c->hasHeightForWidth() ? c->heightForWidth(w) : ViewLayout::boundedHint(c).height();
            h = qMax(h, c->minimumHeight());
            if (c->size() != QSize(w, h))
                c->resize(w, h);
        } else {
            const int w = qMax(ViewLayout::boundedHint(c).width(), c->minimumWidth());
            if (c->size() != QSize(w, vp.height()))
                c->resize(w, vp.height());
        }
    }

    QSize sizeHint() const override
    {
        QSize s = widget() ? ViewLayout::boundedHint(widget()) : QSize(0, 0);
        if (m_owner->isVertical() && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            s.rwidth() += verticalScrollBar()->sizeHint().width();
        if (!m_owner->isVertical() && horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
            s.rheight() += horizontalScrollBar()->sizeHint().height();
        return s;
    }
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    // A box that grows with its wrapped content up to a height is as tall as the content is at
    // the width it gets: the hint, taken at the content's own width, fell short of that and put a
    // bar beside a text that fits.
    bool hasHeightForWidth() const override
    {
        const ScrollViewA* v = m_owner->getScrollView();
        return v && v->vertical && v->maxHeight && widget() && widget()->hasHeightForWidth();
    }
    int heightForWidth(int width) const override { return widget()->heightForWidth(width); }

    bool wheelTranslation = false;

    /// Shows an arrow at each end past which a sideways strip goes on.
    void placeMoreArrows()
    {
        if (m_owner->isVertical() || !wheelTranslation) {
            for (MoreArrow* a : {m_back, m_forward})
                if (a)
                    a->hide();
            return;
        }
        if (!m_back) {
            // A step is the strip's width less the arrows and one button's room, so the button
            // cut at the edge shows whole after it.
            const auto step = [this](int sign) {
                const int page = qMax(viewport()->width() - 2 * MoreArrow::kWidth - 48, viewport()->width() / 2);
                animateTo(sign * page);
            };
            m_back = new MoreArrow(false, this, [step] { step(-1); });
            m_forward = new MoreArrow(true, this, [step] { step(1); });
            QScrollBar* bar = horizontalScrollBar();
            connect(bar, &QScrollBar::valueChanged, this, [this] { placeMoreArrows(); });
            connect(bar, &QScrollBar::rangeChanged, this, [this] { placeMoreArrows(); });
        }
        const QRect vp = viewport()->geometry();
        const QScrollBar* bar = horizontalScrollBar();
        const QColor ground = m_owner->getBackgroundColor().value_or(
            ViewWidget::programBackgroundColor().value_or(palette().color(QPalette::Window)));
        const QColor ink = ViewWidget::programForegroundColor().value_or(palette().color(QPalette::WindowText));
        const auto place = [&](MoreArrow* a, bool shown, int x) {
            a->ground = ground;
            a->ink = ink;
            a->setGeometry(x, vp.y(), MoreArrow::kWidth, vp.height());
            a->setVisible(shown);
            if (shown) {
                a->raise();
                a->update();
            }
        };
        place(m_back, bar->value() > bar->minimum(), vp.x());
        place(m_forward, bar->value() < bar->maximum(), vp.x() + vp.width() - MoreArrow::kWidth);
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QScrollArea::resizeEvent(e);
        fitContent();
        placeMoreArrows();
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == widget() && e->type() == QEvent::LayoutRequest)
            QMetaObject::invokeMethod(this, [this] { fitContent(); }, Qt::QueuedConnection);
        return QScrollArea::eventFilter(o, e);
    }

    void wheelEvent(QWheelEvent* e) override
    {
        if (!wheelTranslation) {
            QScrollArea::wheelEvent(e);
            return;
        }
        const int delta = e->pixelDelta().isNull() ? -e->angleDelta().y() / 2 : -e->pixelDelta().y();
        if (delta == 0) {
            QScrollArea::wheelEvent(e);
            return;
        }
        animateTo(delta);
        e->accept();
    }

private:
    /// Moves the strip by `delta` pixels past where it is or is already heading.
    void animateTo(int delta)
    {
        QScrollBar* bar = horizontalScrollBar();
        const int from = m_anim && m_anim->state() == QAbstractAnimation::Running ? m_anim->endValue().toInt()
                                                                                   : bar->value();
        if (m_anim)
            m_anim->stop();
        auto* anim = new QPropertyAnimation(bar, "value", this);
        m_anim = anim;
        anim->setStartValue(bar->value());
        anim->setEndValue(qBound(bar->minimum(), from + delta, bar->maximum()));
        anim->setDuration(100);
        anim->setEasingCurve(QEasingCurve::OutQuad); // 1 - (1 - t)^2
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }

    ScrollViewWidget* m_owner;
    QPointer<QPropertyAnimation> m_anim;
    QPointer<MoreArrow> m_back;
    QPointer<MoreArrow> m_forward;
};

ScrollViewWidget::ScrollViewWidget(ViewState* state, ScrollViewA* view, ViewWidgetParams params, Options options,
                                   QWidget* parent)
    : ViewWidget(state, view, std::move(params), parent, Deferred{}), m_options(std::move(options))
{
    setBuildOptions(BuildOptions::of(true, true, false));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_area = new Area(this);
    outer->addWidget(m_area);
    m_holder = new QWidget;
    m_holder->setObjectName(QStringLiteral("scrollContent"));
    m_holderLayout = new ViewLayout(ViewLayout::Mode::Column, m_holder);
    m_holderLayout->setStretchChildren(true);
    m_area->setWidget(m_holder);
    // The scroll area fills its content with the toolkit's light window colour:
    // the views' own day or night backgrounds must show through.
    m_holder->setAutoFillBackground(false);
    rebuild(true);
}

ScrollViewWidget::~ScrollViewWidget() noexcept
{
    if (ScrollViewA* v = getScrollView(); v && v->scrollController)
        v->scrollController->detach(m_area);
}

ScrollViewA* ScrollViewWidget::getScrollView() const { return static_cast<ScrollViewA*>(view()); }

bool ScrollViewWidget::isVertical() const { return !getScrollView() || getScrollView()->vertical; }

ScrollPhysics ScrollViewWidget::physics() const
{
    if (ScrollViewA* v = getScrollView(); v && v->scrollPhysics)
        return *v->scrollPhysics;
    return m_options.scrollPhysics.value_or(ScrollPhysics::Bouncing);
}

QAbstractScrollArea* ScrollViewWidget::scrollArea() const { return m_area; }

void ScrollViewWidget::updateContentSize() { m_area->fitContent(); }

void ScrollViewWidget::syncContent(bool deep)
{
    ScrollViewA* v = getScrollView();
    const bool vertical = isVertical();
    if (vertical && getHeightConstraint() == -2) {
        params().layout_height = -1;
        needHeight = true;
    }

    QList<QWidget*> children;
    if (v) {
        if (deep) {
            for (ViewWidget* w : View::getChildrenWidget(state(), v->children))
                children.append(w);
        } else {
            for (const auto& c : v->children.list)
                if (c)
                    children.append(c->ensureBuilt(state()));
        }
    } else {
        children = m_options.children;
    }

    for (QWidget* c : children) {
        auto* child = qobject_cast<ViewWidget*>(c);
        if (!child)
            continue;
        child->parentIsScrollView = true;
        if (child->needWidth && !hasWidth())
            needWidth = true;
        if (child->getHeightConstraint() == -1 || child->needHeight) {
            ViewHooks::notice(QStringLiteral("??????******  parentIsScrollView && height == MATCH_PARENT (e.g. "
                                             "ScrollView+Stack+Position)  id:")
                              + child->id().value_or(QStringLiteral("?")));
            child->params().layout_height = 150;
            if (child->view() && child->view()->layout_height.value_or(-2) != 0)
                child->view()->layout_height = 150;
            child->params().backgroundColor = pinkAccent();
            child->rebuild(false);
            child->needHeight = false;
        }
    }

    m_singleChild = children.size() == 1;
    m_area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const bool alwaysShown = m_singleChild && m_options.isScrollBarAlwaysShown.value_or(false);
    m_area->setHorizontalScrollBarPolicy(!vertical && alwaysShown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QScrollBar* bar = vertical ? m_area->verticalScrollBar() : m_area->horizontalScrollBar();
    // The bar lies on the view's own background where it has one (the
    // drawer's menu colour), else on the program's.
    const std::optional<QColor> barGround = getBackgroundColor() ? getBackgroundColor() : programBackgroundColor();
    if (alwaysShown && barGround) {
        // A wide draggable bar with rounded ends in the program's colours.
        setBarSheet(bar, BandedScrollBar::styleSheet(*barGround, 16));
    } else if (barGround && (isTextColorNightMode() || getBackgroundColor())) {
        // The toolkit's light bar would stand as a bright strip beside the text at night.
        setBarSheet(bar, BandedScrollBar::styleSheet(*barGround, 12));
    } else {
        setBarSheet(bar, QString());
    }
    m_area->wheelTranslation = !vertical && m_singleChild;
    m_area->placeMoreArrows();
    // A row that scrolls sideways (a toolbar) is no stop of its own: its
    // buttons take the focus and bring themselves into view.
    m_area->setFocusPolicy(vertical ? Qt::StrongFocus : Qt::NoFocus);
    const EdgeInsets inner = m_singleChild ? m_options.scrollInnerPadding.value_or(EdgeInsets{}) : EdgeInsets{};
    layout()->setContentsMargins(inner.toMargins());

    m_holderLayout->setMode(vertical ? ViewLayout::Mode::Column : ViewLayout::Mode::Row);
    m_holderLayout->setWidgets(children);
    if (v && v->scrollController)
        v->scrollController->attach(m_area, vertical ? Qt::Vertical : Qt::Horizontal);
    m_area->updateGeometry();
    m_area->fitContent();
}
