#include "uiutil/MyModalRoute.h"
#include "uiutil/MyMessageBar.h"

#include "uiutil/SlideTransitionRouteBuilder.h"

#include "uiutilandroid/EditText.h"
#include "uiutilandroid/EditTextWidget.h"
#include "uiutilandroid/FocusNavigation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>

#include <algorithm>

namespace {

QList<QPointer<MyModalRoute>>& openRoutes()
{
    static QList<QPointer<MyModalRoute>> routes;
    return routes;
}

void pruneRoutes()
{
    auto& routes = openRoutes();
    routes.erase(std::remove_if(routes.begin(), routes.end(),
                                [](const QPointer<MyModalRoute>& r) { return !r || r->isPopped(); }),
                 routes.end());
}

constexpr int kTransitionMs = SlideTransitionRouteBuilder::kDialogTransitionMs;

// Layers and other overlays of a window (pop-ups, bars, toasts) share one
// stack. An overlay shown before a layer opened belongs under it even when it
// raises itself later (a bar that re-places itself on a change); one shown
// while the layer was open belongs over it (a pop-up opened from the dialog).
constexpr char kShownAt[] = "modalLayerShownAt";
quint64 g_openSerial = 0;

class LayerStacking : public QObject {
public:
    static void ensure()
    {
        static QPointer<LayerStacking> instance;
        if (!instance && qApp) {
            instance = new LayerStacking;
            instance->setParent(qApp);
            qApp->installEventFilter(instance);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::ZOrderChange) || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        QWidget* window = w->parentWidget();
        if (!window || !window->isWindow() || qobject_cast<MyModalRoute*>(w))
            return false;
        if (type == QEvent::Show) {
            // The window coming back from being minimised shows its children again: no new place.
            if (!event->spontaneous())
                w->setProperty(kShownAt, g_openSerial);
            return false;
        }
        const quint64 shownAt = w->property(kShownAt).toULongLong();
        for (MyModalRoute* route : MyModalRoute::routesOf(window))
            if (route->openSerial() > shownAt)
                route->raise();
        // A message says what just happened: the layers it came before do not hide it (its own
        // raise puts the layers opened after it back on top).
        if (MyMessageBar* bar = MyMessageBar::current(); bar && bar != w && bar->parentWidget() == window)
            bar->raise();
        return false;
    }
};

// The dimming moves to the layer on top: the others repaint without theirs.
void repaintRoutesOf(QWidget* window)
{
    for (const auto& r : openRoutes())
        if (r && r->window() == window)
            r->update();
}

} // namespace

MyModalRoute::MyModalRoute(QWidget* context) : QWidget(context ? context->window() : nullptr)
{
    m_window = context ? context->window() : nullptr;
    setObjectName(QStringLiteral("modalRoute"));
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    if (m_window) {
        m_window->installEventFilter(this);
        setGeometry(m_window->rect());
    }
}

MyModalRoute::~MyModalRoute() noexcept
{
    if (m_window)
        m_window->removeEventFilter(this);
    // A layer that goes with its window still counts as closed for its owner.
    if (!m_popped) {
        m_popped = true;
        pruneRoutes();
        repaintRoutesOf(m_window);
        if (auto popped = std::move(onPopped)) {
            try {
                popped(PopReason::Code);
            } catch (...) {
                // The layer is closed already; its owner's failure must not undo that.
            }
        }
    }
    // The page's widgets refer to the views that keepAlive holds: they go first.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void MyModalRoute::setPage(QWidget* page)
{
    if (m_page == page)
        return;
    if (m_page) {
        m_page->removeEventFilter(this);
        m_page->setParent(nullptr);
    }
    m_page = page;
    if (page) {
        page->setParent(this);
        page->installEventFilter(this);
        page->show();
        placePage();
    }
}

QWidget* MyModalRoute::takePage()
{
    QWidget* page = m_page.data();
    if (page) {
        page->removeEventFilter(this);
        page->hide();
        page->setParent(nullptr);
    }
    m_page = nullptr;
    return page;
}

void MyModalRoute::setPageAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment ? alignment : Qt::AlignCenter;
    placePage();
}

void MyModalRoute::setPageAnchor(QWidget* control)
{
    m_anchor = control;
    placePage();
}

void MyModalRoute::open()
{
    LayerStacking::ensure();
    m_openSerial = ++g_openSerial;
    pruneRoutes();
    openRoutes().append(this);
    repaintRoutesOf(m_window);
    m_previousFocus = QApplication::focusWidget();
    if (m_window)
        setGeometry(m_window->rect());
    raise();
    show();
    // A page that asks for text takes the keys at once; else the layer holds
    // them, so nothing behind the barrier is typed into.
    QWidget* target = firstTextField();
    (target ? target : this)->setFocus(Qt::OtherFocusReason);

    auto* slide = new QVariantAnimation(this);
    slide->setStartValue(0.0);
    slide->setEndValue(1.0);
    slide->setDuration(kTransitionMs);
    if (transition == Transition::GrowFromCentre) {
        m_slideOffset = 0;
        m_pageScale = 0;
        slide->setEasingCurve(QEasingCurve::OutCubic);
        connect(slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_pageScale = v.toDouble();
            placePage();
            update();
        });
        // Stopped early too (the layer closed while the page grew).
        connect(slide, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
            if (state != QAbstractAnimation::Stopped)
                return;
            m_pageScale = 1;
            placePage();
            update();
        });
    } else {
        m_slideOffset = 1;
        connect(slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_slideOffset = SlideTransitionRouteBuilder::getTransitionsBuilder(v.toDouble()).y();
            placePage();
        });
    }
    m_slide = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    placePage();
}

void MyModalRoute::pop(PopReason reason)
{
    if (m_popped)
        return;
    m_popped = true;
    if (m_slide)
        m_slide->stop();
    pruneRoutes();
    hide();
    repaintRoutesOf(m_window);
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    // The close may come from a handler inside the page: the widgets go later.
    deleteLater();
    // keepAlive goes with the widget: the dialog may be running one of its own handlers.
    auto popped = std::move(onPopped);
    onPopped = nullptr;
    onWindowResized = nullptr;
    if (popped)
        popped(reason);
}

QWidget* MyModalRoute::firstTextField() const
{
    if (!m_page)
        return nullptr;
    for (QWidget* w = m_page->nextInFocusChain(); w && w != m_page; w = w->nextInFocusChain())
        if (m_page->isAncestorOf(w) && FocusNavigation::isKeyboardFocusable(w) && w->testAttribute(Qt::WA_InputMethodEnabled))
            return w;
    return nullptr;
}

bool MyModalRoute::focusNextPrevChild(bool next)
{
    // From the layer itself too (nothing of the page focused yet): the
    // window's own traversal would walk on to the screen behind the barrier.
    QWidget* from = QApplication::focusWidget();
    if (!from || (from != this && !isAncestorOf(from)))
        from = this;
    FocusNavigation::focusNextInScope(from, next);
    return true;
}

bool MyModalRoute::isCurrent() const { return !m_popped && topRoute(m_window) == this; }

QList<MyModalRoute*> MyModalRoute::routesOf(QWidget* window)
{
    pruneRoutes();
    QList<MyModalRoute*> out;
    for (const auto& r : openRoutes())
        if (r && r->m_window == window)
            out.append(r.data());
    return out;
}

MyModalRoute* MyModalRoute::topRoute(QWidget* window)
{
    const auto routes = routesOf(window);
    return routes.isEmpty() ? nullptr : routes.last();
}

MyModalRoute* MyModalRoute::routeOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* r = qobject_cast<const MyModalRoute*>(w))
            return r->isPopped() ? nullptr : const_cast<MyModalRoute*>(r);
    return nullptr;
}

QColor MyModalRoute::barrierColor() { return QColor(0, 0, 0, 0x8A); }

QRect MyModalRoute::pageRect() const
{
    if (!m_page)
        return {};
    const QRect area = rect();
    QSize hint = m_page->sizeHint();
    int w = std::clamp(std::max(hint.width(), minimumPageWidth), m_page->minimumWidth(), m_page->maximumWidth());
    w = std::min(w, area.width());
    int h = m_page->hasHeightForWidth() ? m_page->heightForWidth(w) : hint.height();
    if (h < 0)
        h = hint.height();
    h = std::clamp(h, m_page->minimumHeight(), m_page->maximumHeight());
    const bool grown = growOnly && m_grown.isValid();
    if (grown) {
        w = std::max(w, m_grown.width());
        h = std::max(h, m_grown.height());
    }
    w = std::min(w, area.width());
    h = std::min(h, area.height());
    int x = area.left() + (area.width() - w) / 2;
    int y = area.top() + (area.height() - h) / 2;
    // A centred page that grows keeps its top edge, so the controls above the
    // growing part stay under the pointer; it moves up only to stay inside.
    if (grown && !(m_alignment & (Qt::AlignTop | Qt::AlignBottom)))
        y = std::clamp(m_grownTop, area.top(), std::max(area.top(), area.bottom() + 1 - h));
    if (m_alignment & Qt::AlignLeft)
        x = area.left();
    else if (m_alignment & Qt::AlignRight)
        x = area.right() + 1 - w;
    if (m_alignment & Qt::AlignTop)
        y = area.top();
    else if (m_alignment & Qt::AlignBottom)
        y = area.bottom() + 1 - h;
    if (m_anchor && m_anchor->isVisible() && m_anchor->window() == window() && m_alignment != Qt::AlignCenter) {
        const QRect at(mapFromGlobal(m_anchor->mapToGlobal(QPoint(0, 0))), m_anchor->size());
        if (m_alignment & Qt::AlignLeft)
            x = at.left();
        else if (m_alignment & Qt::AlignRight)
            x = at.right() + 1 - w;
        else
            x = at.center().x() - w / 2;
        if (m_alignment & Qt::AlignBottom)
            y = at.top() - h;
        else
            y = at.bottom() + 1;
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - w));
        y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - h));
    }
    y += int(m_slideOffset * h);
    return QRect(x, y, w, h);
}

void MyModalRoute::placePage()
{
    if (!m_page || m_placing)
        return;
    m_placing = true;
    QRect r = pageRect();
    // While it grows the layer paints a scaled picture of the page; the page
    // itself waits outside the layer at its full size, so it is not laid out anew.
    if (m_pageScale < 1)
        r.moveTop(height() + r.height());
    else if (growOnly) {
        m_grown = r.size();
        m_grownTop = r.top() - int(m_slideOffset * r.height());
    }
    if (m_page->geometry() != r)
        m_page->setGeometry(r);
    m_placing = false;
}

bool MyModalRoute::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        setGeometry(m_window->rect());
        m_grown = {};
        if (onWindowResized && !m_popped)
            onWindowResized();
        placePage();
    } else if (watched == m_page && event->type() == QEvent::LayoutRequest) {
        placePage();
    } else if (watched == m_window && event->type() == QEvent::KeyPress && isCurrent()) {
        // With nothing focused (a text field gave up its keyboard) keys go to the
        // window, whose own traversal would walk on to the screen behind the barrier.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool back = key->key() == Qt::Key_Backtab
            || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if ((key->key() == Qt::Key_Tab || back) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            focusNextPrevChild(!back);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MyModalRoute::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only the top layer dims, and it dims everything under it, the dialogs
    // below included: each chooser opened from a dialog would darken the
    // window once more, and a lower dialog left bright looks like part of the
    // one on top.
    const QList<MyModalRoute*> routes = routesOf(m_window);
    if (routes.isEmpty() || routes.last() == this || !routes.contains(this))
        p.fillRect(rect(), barrierColor());
    if (m_pageScale >= 1 || !m_page || m_pageScale <= 0)
        return;
    const QRect target = pageRect();
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(target.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    m_page->render(&picture);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(QRectF(target).center());
    p.scale(m_pageScale, m_pageScale);
    p.translate(-QRectF(target).center());
    p.drawPixmap(target.topLeft(), picture);
}

void MyModalRoute::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_page && (m_pageScale < 1 ? pageRect() : m_page->geometry()).contains(event->position().toPoint()))
        return;
    if (barrierDismissible)
        pop(PopReason::Barrier);
}

bool MyModalRoute::returnReachesDefault(QWidget* from, QWidget* now)
{
    for (QWidget* w = from; w; w = w->parentWidget()) {
        if (auto* field = qobject_cast<EditTextWidget*>(w)) {
            // A field that submits by itself has used the key already.
            const EditText* v = field->getEditText();
            if (v && v->onSubmit)
                return false;
            break;
        }
        if (qobject_cast<MyModalRoute*>(w))
            break;
    }
    // A field that moves on to the next one on Return (a form's fields in turn) has used it too;
    // from the last one Return confirms.
    return now == from || !now || !now->testAttribute(Qt::WA_InputMethodEnabled);
}

void MyModalRoute::keyPressEvent(QKeyEvent* event)
{
    if (onKeyPressed && isCurrent() && onKeyPressed(event)) {
        event->accept();
        return;
    }
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier && isCurrent()) {
        event->accept();
        QWidget* from = m_returnFrom ? m_returnFrom.data() : QApplication::focusWidget();
        m_returnFrom = nullptr;
        if (event->isAutoRepeat() || !defaultButton || !returnReachesDefault(from, QApplication::focusWidget()))
            return;
        QAbstractButton* button = defaultButton();
        if (button && button->isVisible() && button->isEnabled())
            button->click();
        return;
    }
    // Down or Up while the layer itself holds the keys (a menu just opened) reaches its first
    // or last row, ringed as a Tab would; the rows walk on from there.
    if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && mods == Qt::NoModifier && isCurrent() &&
        QApplication::focusWidget() == this) {
        event->accept();
        focusNextPrevChild(event->key() == Qt::Key_Down);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (barrierDismissible && isCurrent())
            pop(PopReason::Back);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MyModalRoute::event(QEvent* event)
{
    // Escape and Return reach the layer even while a control inside the page has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Where Return was pressed: a field may move the focus on before the key reaches the layer.
            if (key->key() != Qt::Key_Escape)
                m_returnFrom = QApplication::focusWidget();
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::Resize)
        placePage();
    return QWidget::event(event);
}
