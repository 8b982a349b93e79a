/*
 * Builds and runs the box around a view's content. It merges the View's values with the control's
 * parameters, turns the result into insets, size limits, mask, badge and visibility, paints it,
 * and maps mouse and keyboard input to the view's callbacks. rebuild drives the first part in a
 * fixed order, and syncDecoration stores what paintEvent and the input handlers read until the
 * next sync. Callbacks leave through state_setState, so that a ViewState can queue a refresh; they
 * may destroy the view, so they come last in their handlers. Detached widgets can be taken again
 * from a shared list of spares.
 */
#include "uiutilandroid/ViewWidget.h"

#include "uiutilandroid/GlobalKey.h"
#include "uiutilandroid/View.h"
#include "uiutilandroid/ViewHooks.h"
#include "uiutilandroid/ViewState.h"
#include "util/MyClockTimer.h"
#include "util/MyColor.h"
#include "util/MyUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
// Shared by the whole program. The setters further down only store the values: widgets that
// already exist are neither rebuilt nor repainted by them.
double g_defaultTextSize = 14;
std::optional<QColor> g_foreground;
std::optional<QColor> g_background;

// The toolkit's own hover and highlight tints where the view gives none.
const QColor kDefaultHover(0, 0, 0, 10);
// Translucent, so the background painted before it still shows: alpha 0x66 is 102 of 255, or 40
// percent.
const QColor kDefaultHighlight(0xBC, 0xBC, 0xBC, 0x66);
constexpr int kTapLongPressMs = 500;
constexpr int kTooltipWaitMs = 500;

// Tests whether the view's value is set, not what it is: a view value of 0 or false still replaces
// the control's parameter.
template <class T>
std::optional<T> pick(const std::optional<T>& viewValue, const std::optional<T>& param)
{
    return viewValue ? viewValue : param;
}

// Runs clockwise from the end of the top-left corner. Qt counts arc angles counterclockwise from
// three o'clock, hence the sweep of -90 at each corner. With a 100 wide rectangle from x = 0, tl =
// 10 and tr = 20, the top line goes from 10 to 80 and the next arc lies in a 40 pixel square
// starting at x = 60. The radii are not limited here.
QPainterPath roundedPath(const QRectF& r, double tl, double tr, double br, double bl)
{
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    // A radius of 0 needs no arc: the two edges already meet in the corner point.
    if (tr > 0)
        p.arcTo(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr, 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        p.arcTo(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        p.arcTo(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        p.arcTo(r.left(), r.top(), 2 * tl, 2 * tl, 180, -90);
    p.closeSubpath();
    return p;
}

// The ring around the tap widget that has the keyboard focus; above the
// widget's content, which may paint over the widget itself.
/// The width of the focus frame's line along the box's edge.
constexpr int kFocusFrameWidth = 2;

class FocusFrame : public QWidget {
public:
    // The frame covers the whole box, so it must let the mouse through to the widget below and
    // must not become a focus stop itself.
    explicit FocusFrame(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("focusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Highlight), kFocusFrameWidth));
        p.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its path; moving the path in by 1 keeps the whole line
        // inside the frame widget, where it is not cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
};

// Name of the dynamic property that marks a button whose keys a ViewWidget handles. takeKeyboardOf
// sets it and eventFilter looks for it.
constexpr char kKeyboardControl[] = "viewKeyboardControl";

// The keypad modifier is masked out because the Enter key of the number pad reports it; with Ctrl,
// Alt or Shift held the key is not an activation.
bool isActivationKey(const QKeyEvent* k)
{
    const auto mods = k->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::NoModifier
        && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space);
}

// The menu key alone or Shift+F10, the two usual desktop ways to open a context menu by keyboard.
bool isContextKey(const QKeyEvent* k)
{
    const auto mods = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_Menu && mods == Qt::NoModifier) || (k->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}
} // namespace

// While a constructor runs, the calls in rebuild reach ViewWidget's own versions even for a
// subclass, so the empty syncContent below is used. A subclass with content of its own has to go
// through the Deferred constructor and call rebuild once it is constructed.
ViewWidget::ViewWidget(ViewState* state, View* view, ViewWidgetParams params, QWidget* parent)
    : ViewWidget(state, view, std::move(params), parent, Deferred{})
{
    rebuild(true);
}

ViewWidget::ViewWidget(ViewState* state, View* view, ViewWidgetParams params, QWidget* parent, Deferred)
    : QWidget(parent), m_view(view), m_state(state), m_params(std::move(params))
{
    // No safe areas on a desktop, and asking for them walks up to the window
    // each time: the layouts read the margins of every cell many times a pass.
    setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
    // The bar makes a plain "center" match the probe "center|"; without it isKnownGravity would
    // not find it. A text that already ends with a bar stays as it is.
    if (m_params.gravity)
        m_params.gravity = ViewLayoutRules::withTrailingBar(*m_params.gravity);
    if (m_params.layout_gravity)
        m_params.layout_gravity = ViewLayoutRules::withTrailingBar(*m_params.layout_gravity);
    // The view takes over the control's id only when it has none, so an id set on the view earlier
    // is kept.
    if (m_view && !m_view->id && m_params.id)
        m_view->id = m_params.id;
    // A widget made directly for a view that has no widget of its own (a list
    // row built by an adapter) keeps that view alive. View::ensureWidget
    // drops this again for the view's own widget.
    if (m_view && !m_view->m_widget)
        m_retained = m_view->weak_from_this().lock();
}

ViewWidget::~ViewWidget() noexcept
{
    // The view may have been given another widget in the meantime; its pointer is cleared only if
    // it still names this one.
    if (m_view && m_view->m_widget == this)
        m_view->m_widget = nullptr;
}

std::shared_ptr<GlobalKey> ViewWidget::getKey() const { return m_view ? m_view->key : nullptr; }

// Here the control's id goes before the view's, the reverse of the order in pick.
std::optional<QString> ViewWidget::id() const
{
    if (m_params.id)
        return m_params.id;
    return m_view ? m_view->id : std::nullopt;
}

// The answer depends on needWidth, which rebuild renews. With nothing set on the view and -2 on
// the control it reads -2, but -1 while needWidth is true.
double ViewWidget::getWidthConstraint() const
{
    return ViewLayoutRules::readConstraint(m_view ? m_view->layout_width : std::nullopt, m_params.layout_width,
                                           needWidth);
}

double ViewWidget::getHeightConstraint() const
{
    return ViewLayoutRules::readConstraint(m_view ? m_view->layout_height : std::nullopt, m_params.layout_height,
                                           needHeight);
}

std::optional<QColor> ViewWidget::getBackgroundColor() const
{
    std::optional<QColor> c = pick(m_view ? m_view->backgroundColor : std::nullopt, m_params.backgroundColor);
    // A disabled view shows its background at half its opacity: an alpha of 0.8 becomes 0.4. The
    // stored colour is not touched, as c is a copy.
    if (c && m_view && !m_view->enabled)
        c->setAlphaF(c->alphaF() * 0.5);
    return c;
}

std::optional<QColor> ViewWidget::getBorder() const
{
    // The view's borderWidth serves only as a switch here: what is returned is the colour, black
    // when the view names none.
    if (m_view && m_view->borderWidth)
        return m_view->borderColor.value_or(QColor(Qt::black));
    return std::nullopt;
}

std::optional<double> ViewWidget::getBorderRadius() const { return m_params.borderRadius; }

// Each side is picked on its own, so a view that sets only paddingLeft still gets the control's
// values for the other sides. ViewLayoutRules then combines them with the common padding, the
// defaults and the additions.
std::optional<EdgeInsets> ViewWidget::getPaddingEdgeInsets(std::optional<int> defPaddingLeft,
                                                           std::optional<int> defPaddingRight,
                                                           std::optional<int> plusPaddingLeft,
                                                           std::optional<int> plusPaddingRight) const
{
    const View* v = m_view;
    return ViewLayoutRules::paddingInsets(
        pick(v ? v->padding : std::nullopt, m_params.padding), pick(v ? v->paddingLeft : std::nullopt, m_params.paddingLeft),
        pick(v ? v->paddingTop : std::nullopt, m_params.paddingTop),
        pick(v ? v->paddingRight : std::nullopt, m_params.paddingRight),
        pick(v ? v->paddingBottom : std::nullopt, m_params.paddingBottom), defPaddingLeft, defPaddingRight,
        plusPaddingLeft, plusPaddingRight);
}

// The common margin comes from the control alone; the view can only replace single sides.
std::optional<EdgeInsets> ViewWidget::getMarginEdgeInsets() const
{
    const View* v = m_view;
    return ViewLayoutRules::marginInsets(m_params.layout_margin,
                                         pick(v ? v->layout_marginLeft : std::nullopt, m_params.layout_marginLeft),
                                         pick(v ? v->layout_marginTop : std::nullopt, m_params.layout_marginTop),
                                         pick(v ? v->layout_marginRight : std::nullopt, m_params.layout_marginRight),
                                         pick(v ? v->layout_marginBottom : std::nullopt, m_params.layout_marginBottom));
}

// Unset on both sides means 1, so the weight of 0 that FlexInput starts with is used only when
// somebody sets 0.
int ViewWidget::getWeight() const
{
    return pick(m_view ? m_view->layout_weight : std::nullopt, m_params.layout_weight).value_or(1);
}

std::optional<QString> ViewWidget::getGravity() const
{
    return pick(m_view ? m_view->gravity : std::nullopt, m_params.gravity);
}

std::optional<QString> ViewWidget::getLayoutGravity() const
{
    return pick(m_view ? m_view->layout_gravity : std::nullopt, m_params.layout_gravity);
}

int ViewWidget::getVisibility() const
{
    return pick(m_view ? m_view->visibility : std::nullopt, m_params.visibility).value_or(0);
}

// The view's listener replaces the control's, they are not both run. The result can be empty, so
// callers test it before use.
std::function<void()> ViewWidget::getOnClicked() const
{
    if (m_view && m_view->onClickListener)
        return m_view->onClickListener;
    return m_params.onClicked;
}

// Only a view can carry a long tap; a widget without one gets an empty function.
std::function<void()> ViewWidget::getOnLongClicked() const
{
    return m_view ? m_view->onLongClickListener : std::function<void()>();
}

bool ViewWidget::isViewEnabled() const { return !m_view || m_view->enabled; }

ViewLayoutRules::FlexChoice ViewWidget::flexChoice() const
{
    return ViewLayoutRules::flexChoice({.w = getWidthConstraint(),
                                        .h = getHeightConstraint(),
                                        .weight = getWeight(),
                                        .maxWidthParamSet = m_params.maxWidth.has_value(),
                                        .needWidth = needWidth,
                                        .needHeight = needHeight,
                                        .parentIsRow = parentIsRow,
                                        .parentIsColumn = parentIsColumn,
                                        .parentIsStack = parentIsStack});
}

// With a state the callback also asks for a refresh. Without one it is only run under guard, and
// bringing the widgets up to date is left to the callback.
void ViewWidget::state_setState(const std::function<void()>& callback)
{
    if (m_state)
        m_state->setState(callback);
    else
        MyUtil::runGuarded(callback);
}

// The order matters: the needs are reset before syncContent, so that a need raised while the
// content is synced is not wiped, and syncDecoration comes last because its size bounds and
// policies read the needs.
void ViewWidget::rebuild(bool deep)
{
    // Kept for the comparison at the end. If needWidth goes from false to true in a shallow
    // rebuild, the nearest ViewWidget above is rebuilt too, and climbs further if its own needs
    // change. A deep rebuild does not travel up.
    const bool oldNeedW = needWidth;
    const bool oldNeedH = needHeight;
    // While this is set, a child rebuilt from syncContent does not call back into this widget,
    // which would otherwise rebuild again in the middle of its own pass.
    m_inRebuild = true;
    checkGravity();
    resetNeeds();
    syncContent(deep);
    syncDecoration();
    m_inRebuild = false;
    // A changed need travels up to the parents (unless they are rebuilding us).
    if (!deep && (oldNeedW != needWidth || oldNeedH != needHeight))
        if (ViewWidget* p = parentViewWidget(); p && !p->m_inRebuild)
            p->rebuild(false);
}

// The constraint is read with need = false on purpose. Read through getWidthConstraint, a width of
// -2 with needWidth still true from the last pass would give -1 and so set the need again, and it
// could never fall back to false.
void ViewWidget::resetNeeds()
{
    needWidth = ViewLayoutRules::readConstraint(m_view ? m_view->layout_width : std::nullopt,
                                                m_params.layout_width, false)
        == -1;
    needHeight = ViewLayoutRules::readConstraint(m_view ? m_view->layout_height : std::nullopt,
                                                 m_params.layout_height, false)
        == -1;
}

// The plain box has no content. rebuild calls this between the reset of the needs and the
// decoration.
void ViewWidget::syncContent(bool) {}

// Remembers the text checked last, so a wrong gravity is reported once and not at each refresh. A
// changed text is checked anew. Only the control's parameters are looked at, not the gravity of
// the view.
void ViewWidget::checkGravity()
{
    const QString name = id().value_or(QStringLiteral("id?"));
    if (m_params.gravity != m_checkedGravity) {
        m_checkedGravity = m_params.gravity;
        if (m_params.gravity && !ViewLayoutRules::isKnownGravity(*m_params.gravity))
            ViewHooks::notice(name + QStringLiteral(" gravity error: ") + *m_params.gravity);
    }
    if (m_params.layout_gravity != m_checkedLayoutGravity) {
        m_checkedLayoutGravity = m_params.layout_gravity;
        if (m_params.layout_gravity && !ViewLayoutRules::isKnownGravity(*m_params.layout_gravity))
            ViewHooks::notice(name + QStringLiteral(" layout_gravity error: ") + *m_params.layout_gravity);
    }
}

// Brings the widget's Qt properties in line with the view and the parameters. It can run at each
// refresh, so the costlier properties are compared first and set only when they differ, which
// avoids needless layout passes.
void ViewWidget::syncDecoration()
{
    if (const auto name = id())
        if (objectName() != *name)
            setObjectName(*name);
    if (m_view && m_view->key)
        m_view->key->mount(this);

    // Background, border and tap surface.
    ViewLayoutRules::ContainerInput in;
    in.background = getBackgroundColor();
    in.hasTap = bool(getOnClicked());
    in.hasLongTap = bool(getOnLongClicked());
    in.decoration = pick(m_view ? m_view->backgroundDecoration : std::nullopt, m_params.backgroundDecoration);
    in.borderRadius = getBorderRadius();
    in.border = getBorder();
    in.withContainer = m_options.withContainer;
    in.withContainerBackgroundColor = m_options.withContainerBackgroundColor;
    in.withInkWell = m_options.withInkWell;
    // paintEvent and the input handlers go by this stored answer, so a listener or colour changed
    // on the view has its full effect only after the next sync.
    m_paint = ViewLayoutRules::containerPaint(in);
    // A plain detector still runs its callbacks but gives no visible response: no hand cursor and
    // no press or hover tint.
    m_plainDetector = pick(m_view ? m_view->onClickedWithGestureDetector : std::nullopt,
                           m_params.onClickedWithGestureDetector)
                          .value_or(false);
    // Implies that the decoration and its border colour are set; paintEvent relies on that when it
    // dereferences borderColor.
    m_hasBorder = m_paint.decoration && m_paint.decoration->borderColor && m_paint.decoration->borderWidth > 0;
    // One corner radius other than 0 is enough. It is set only with a view present, and updateMask
    // and paintEvent read the radii through m_view when it is true.
    m_rounded = m_view
        && (m_view->cornerRadiusTopLeft || m_view->cornerRadiusTopRight || m_view->cornerRadiusBottomRight
            || m_view->cornerRadiusBottomLeft);

    // Insets: margin outside, then border and padding.
    m_margin = getMarginEdgeInsets().value_or(EdgeInsets{});
    // Without a container the padding is dropped, while the margin and the border still count.
    EdgeInsets inner = m_options.withContainer ? getPaddingEdgeInsets().value_or(EdgeInsets{}) : EdgeInsets{};
    // Rounded up so that the content never lies under part of the border: a width of 1.5 reserves
    // 2 pixels. With a margin of 8 and a padding of 10 the content then starts at 20.
    const int border = m_hasBorder ? int(std::ceil(m_paint.decoration->borderWidth)) : 0;
    const QMargins margins(m_margin.left + border + inner.left, m_margin.top + border + inner.top,
                           m_margin.right + border + inner.right, m_margin.bottom + border + inner.bottom);
    if (contentsMargins() != margins)
        setContentsMargins(margins);

    // Size bounds (including the margins, which lie inside the widget).
    const auto b = ViewLayoutRules::sizeBounds(getWidthConstraint(), getHeightConstraint(), m_params.minWidth,
                                               m_params.minHeight, m_params.maxWidth, m_params.maxHeight,
                                               m_view ? m_view->maxWidth : std::nullopt,
                                               m_view ? m_view->maxHeight : std::nullopt);
    // A fixed width of 100 with margins of 5 and 7 makes both limits 112, which leaves boxRect
    // exactly 100 wide.
    const int mw = m_margin.horizontal();
    const int mh = m_margin.vertical();
    const QSize minSize(b.minWidth ? *b.minWidth + mw : 0, b.minHeight ? *b.minHeight + mh : 0);
    // Qt accepts no maximum above QWIDGETSIZE_MAX, which also stands for "no maximum", so the sum
    // with the margins is capped there.
    const QSize maxSize(b.maxWidth ? qMin(*b.maxWidth + mw, QWIDGETSIZE_MAX) : QWIDGETSIZE_MAX,
                        b.maxHeight ? qMin(*b.maxHeight + mh, QWIDGETSIZE_MAX) : QWIDGETSIZE_MAX);
    if (minimumSize() != minSize)
        setMinimumSize(minSize);
    if (maximumSize() != maxSize)
        setMaximumSize(maxSize);
    // For foreign layouts: grow where the size reads MATCH_PARENT.
    const QSizePolicy policy(getWidthConstraint() == -1 ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                             getHeightConstraint() == -1 ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    // Changes a copy of the present policy and not a new one, so that its other settings survive,
    // above all the retainSizeWhenHidden flag that applyVisibility sets.
    QSizePolicy current = sizePolicy();
    if (current.horizontalPolicy() != policy.horizontalPolicy() || current.verticalPolicy() != policy.verticalPolicy()) {
        current.setHorizontalPolicy(policy.horizontalPolicy());
        current.setVerticalPolicy(policy.verticalPolicy());
        setSizePolicy(current);
    }

    // Tap surface.
    const bool taps = m_paint.surface && isViewEnabled();
    // The hand stands for a click; a surface with only a long tap keeps the normal cursor.
    if (taps && !m_plainDetector && getOnClicked())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // A press can be under way when the view is disabled or loses its surface. It is dropped here,
    // so that neither the timer nor the release acts on it.
    if (!taps) {
        m_pressed = false;
        if (m_longPressTimer)
            m_longPressTimer->stop();
    }
    // Keyboard users reach the tap actions too; a wrapper of a real control
    // leaves the focus to that control. Tab only: a click must not take the
    // focus from a field being typed in.
    bool keyboard = taps && (getOnClicked() || getOnLongClicked());
    // Searches the children at all depths. StrongFocus and WheelFocus contain the TabFocus bits
    // and so count too; one such child is enough to leave the keyboard to it.
    if (keyboard)
        for (const QWidget* c : findChildren<QWidget*>())
            if (c != m_focusFrame && (c->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
                keyboard = false;
                break;
            }
    // m_tapFocus records that the focus policy was set here. Only then is it taken back below, and
    // a policy given from elsewhere is left alone in both directions.
    if (keyboard && !m_tapFocus && focusPolicy() == Qt::NoFocus) {
        m_tapFocus = true;
        setFocusPolicy(Qt::TabFocus);
    } else if (!keyboard && m_tapFocus) {
        m_tapFocus = false;
        setFocusPolicy(Qt::NoFocus);
        if (m_focusFrame)
            m_focusFrame->hide();
    }

    // Badge.
    const bool badge = m_view && m_view->badgeText && !m_view->badgeText->isEmpty();
    if (badge) {
        // The label is made when first needed and afterwards only hidden, so a badge that comes
        // and goes reuses it.
        if (!m_badge) {
            m_badge = new QLabel(this);
            m_badge->setObjectName(QStringLiteral("badge"));
            m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_badge->setAlignment(Qt::AlignCenter);
            m_badge->setContentsMargins(4, 0, 4, 0);
        }
        QFont f = m_badge->font();
        f.setPixelSize(10);
        f.setWeight(QFont::Bold);
        m_badge->setFont(f);
        m_badge->setText(*m_view->badgeText);
        QPalette pal = m_badge->palette();
        if (m_view->badgeTextColor)
            pal.setColor(QPalette::WindowText, *m_view->badgeTextColor);
        pal.setColor(QPalette::Window, m_view->badgeColor.value_or(QColor(Qt::red)));
        m_badge->setPalette(pal);
        // Without this the label would not fill itself with the Window colour set above and would
        // show as bare text.
        m_badge->setAutoFillBackground(true);
        m_badge->adjustSize();
        // Must come before placeBadge, which does nothing for a hidden badge. The raise puts it
        // above content that was added later.
        m_badge->show();
        m_badge->raise();
        placeBadge();
    } else if (m_badge) {
        m_badge->hide();
    }

    // The mask depends on the margin and the radii, which can change here without a resize event.
    updateMask();
    applyVisibility();
    updateGeometry();
    update();
}

// An INVISIBLE widget keeps its room in the layout and a GONE one gives it up; the size policy
// flag makes the difference, as both are hidden. It is set before hiding so that the layout
// already sees it.
void ViewWidget::applyVisibility()
{
    const int code = getVisibility();
    const bool hidden = code == View::INVISIBLE || code == View::GONE;
    QSizePolicy p = sizePolicy();
    if (p.retainSizeWhenHidden() != (code == View::INVISIBLE)) {
        p.setRetainSizeWhenHidden(code == View::INVISIBLE);
        setSizePolicy(p);
    }
    // Being out of the layout outweighs the view's own visibility. The tests use isHidden and not
    // isVisible, because a widget in a window not yet shown is invisible without having been
    // hidden itself.
    if (hidden || m_outOfLayout) {
        if (!isHidden())
            hide();
    } else if (parentWidget() && isHidden()) {
        // Only reached with a parent: a parentless widget would open as a window of its own.
        show();
    }
}

// Forgets a press or hover under way and stops both timers, so that nothing begun before this call
// fires later. Repainting is left to the caller.
void ViewWidget::resetInteraction()
{
    m_pressed = false;
    m_hover = false;
    m_longPressFired = false;
    if (m_longPressTimer)
        m_longPressTimer->stop();
    if (m_tooltipTimer)
        m_tooltipTimer->stop();
}

// Makes the given list the one takeSpare draws from and remembers the list before it, so that
// scopes can nest. The list must outlive this object, which puts the outer one back at its end.
ViewWidget::UseSpares::UseSpares(QList<QPointer<ViewWidget>>& spares) : m_outer(s_spares) { s_spares = &spares; }

ViewWidget::UseSpares::~UseSpares() { s_spares = m_outer; }

// Finds a spare of exactly this type, not of a subclass, that is reusable and has no view. It is
// removed from the list, so it is handed out once. Null when no list is in use or nothing fits,
// and the caller then has to make a widget.
ViewWidget* ViewWidget::takeSpare(const std::type_info& type)
{
    if (!s_spares)
        return nullptr;
    // Goes from the end, so that removing a dead entry does not shift the ones still to be looked
    // at.
    for (qsizetype i = s_spares->size() - 1; i >= 0; --i) {
        ViewWidget* w = s_spares->at(i).data();
        if (!w) {
            s_spares->removeAt(i);
            continue;
        }
        if (typeid(*w) == type && w->isReusable() && !w->view()) {
            s_spares->removeAt(i);
            return w;
        }
    }
    return nullptr;
}

// Taking the widget out hides it at once. Putting it back only clears the flag; applyVisibility
// shows it on the next sync, if its visibility allows.
void ViewWidget::setOutOfLayout(bool out)
{
    m_outOfLayout = out;
    if (out && !isHidden())
        hide();
}

// Sets three roles because Qt's controls read different ones: labels use WindowText, entry fields
// Text and buttons ButtonText.
void ViewWidget::setTextColour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    pal.setColor(QPalette::ButtonText, colour);
    w->setPalette(pal);
}

// Plain widgets in between, such as scroll areas, are skipped. Null at the top of the tree.
ViewWidget* ViewWidget::parentViewWidget() const
{
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* v = qobject_cast<ViewWidget*>(p))
            return v;
    return nullptr;
}

// The box without its margin, which is the part that is painted and takes taps. In a widget 200
// wide with margins of 10 it is 180 wide; a border of 2 and paddings of 8 leave 160 for
// contentRect.
QRect ViewWidget::boxRect() const { return rect().marginsRemoved(m_margin.toMargins()); }

QRect ViewWidget::contentRect() const { return contentsRect(); }

QSize ViewWidget::sizeHint() const
{
    if (layout())
        return QWidget::sizeHint();
    // An empty box is as large as its insets, within its fixed or bounded size.
    const QMargins m = contentsMargins();
    return QSize(m.left() + m.right(), m.top() + m.bottom()).expandedTo(minimumSize()).boundedTo(maximumSize());
}

QSize ViewWidget::minimumSizeHint() const
{
    if (layout())
        return QWidget::minimumSizeHint();
    // A parent layout may shrink an empty box to nothing, except where syncDecoration has set a
    // minimum size, which Qt puts before this hint.
    return QSize(0, 0);
}

double ViewWidget::defaultTextSize() { return g_defaultTextSize; }
void ViewWidget::setDefaultTextSize(double size) { g_defaultTextSize = size; }
std::optional<QColor> ViewWidget::programForegroundColor() { return g_foreground; }
std::optional<QColor> ViewWidget::programBackgroundColor() { return g_background; }

void ViewWidget::setProgramColors(std::optional<QColor> foreground, std::optional<QColor> background)
{
    g_foreground = foreground;
    g_background = background;
}

// Judged from the text: bright text means a dark background. False while no foreground colour is
// set.
bool ViewWidget::isTextColorNightMode()
{
    return g_foreground && MyColor::isBrightColor(g_foreground->rgb());
}

// A size of 0 or less leaves the font as it is. Small sizes are raised to 1 because Qt refuses a
// pixel size of 0: 0.3 rounds to 0 and becomes 1, 13.5 becomes 14.
void ViewWidget::applyFontSize(QFont& font, double size)
{
    if (size > 0)
        font.setPixelSize(qMax(1, int(std::lround(size))));
}

QPixmap ViewWidget::tintedPixmap(const QIcon& icon, QSize size, const std::optional<QColor>& tint)
{
    if (icon.isNull() || size.isEmpty())
        return QPixmap();
    QPixmap pm = icon.pixmap(size);
    // An icon may deliver a pixmap smaller than asked for, as Qt does not enlarge icons; it is
    // stretched to the exact size, if need be out of proportion.
    if (pm.size() != size)
        pm = pm.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (tint) {
        QPainter p(&pm);
        // SourceIn keeps the icon's transparency and replaces its colours, so the tint takes the
        // icon's shape and does not fill the rectangle.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(pm.rect(), *tint);
    }
    return pm;
}

void ViewWidget::placeBadge()
{
    if (!m_badge || m_badge->isHidden())
        return;
    const QRect c = contentsRect();
    const QSize s = m_badge->sizeHint();
    // At the content's top-right corner, shifted 10 pixels to the left, and
    // clear of the box's edge, where the border and the focus frame are drawn.
    const int top = std::max(c.top(), boxRect().top() + kFocusFrameWidth + 1);
    // In a box 100 wide without insets, right is the smaller of 99 and 96, so 96. A badge 20 wide
    // then starts at 67 and ends at 86, which leaves 10 pixels free up to 96.
    const int right = std::min(c.right(), boxRect().right() - kFocusFrameWidth - 1);
    m_badge->setGeometry(right + 1 - s.width() - 10, top, s.width(), s.height());
}

// A mask cuts off the children's painting and the mouse at the corners too, which the clip in
// paintEvent cannot do. It is made of whole pixels.
void ViewWidget::updateMask()
{
    if (!m_rounded) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    const QPainterPath p = roundedPath(boxRect(), m_view->cornerRadiusTopLeft, m_view->cornerRadiusTopRight,
                                       m_view->cornerRadiusBottomRight, m_view->cornerRadiusBottomLeft);
    setMask(QRegion(p.toFillPolygon().toPolygon()));
}

void ViewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The badge, the mask and the focus frame belong to no layout, so they have to follow the new
    // size by hand.
    placeBadge();
    updateMask();
    placeFocusFrame();
}

// The plain box has no order of its own for its children; false makes navigateByKey ask the next
// ViewWidget above.
bool ViewWidget::moveFocusWithin(QWidget*, FocusNavigation::Direction) { return false; }

void ViewWidget::placeFocusFrame()
{
    if (!m_focusFrame || m_focusFrame->isHidden())
        return;
    m_focusFrame->setGeometry(boxRect());
    m_focusFrame->raise();
}

void ViewWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // m_tapFocus limits the ring to widgets that take the focus for their tap actions. It is shown
    // before it is placed, since placeFocusFrame skips a hidden frame.
    if (m_tapFocus) {
        if (!m_focusFrame)
            m_focusFrame = new FocusFrame(this);
        m_focusFrame->show();
        placeFocusFrame();
    }
    // Only a move by the keyboard scrolls; a row built anew takes the focus back where it is.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        FocusNavigation::ensureVisible(this);
}

void ViewWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (m_focusFrame)
        m_focusFrame->hide();
}

bool ViewWidget::focusNextPrevChild(bool next)
{
    // Tab stays within the layers the keyboard reaches (not behind a dialog).
    QWidget* from = QApplication::focusWidget();
    // Qt passes Tab on to the parents, so this also runs for a widget that merely contains the
    // focus. The search starts from the widget that really has it; with the focus elsewhere Qt's
    // own order applies.
    if (from && (from == this || isAncestorOf(from)) && FocusNavigation::focusNextInScope(from, next))
        return true;
    return QWidget::focusNextPrevChild(next);
}

// Moves the focus by a direction key. The ViewWidgets are asked from the inside out, so the
// innermost container that knows a target decides, and only then the general search. Keys with a
// modifier are left alone, apart from the keypad's.
bool ViewWidget::navigateByKey(QWidget* from, QKeyEvent* event)
{
    const auto direction = FocusNavigation::directionOfKey(event->key());
    if (!direction || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (QApplication::focusWidget() != from)
        return false;
    for (ViewWidget* p = this; p; p = p->parentViewWidget())
        if (p->moveFocusWithin(from, *direction))
            return true;
    return FocusNavigation::moveFocus(from, *direction);
}

void ViewWidget::keyPressEvent(QKeyEvent* event)
{
    // A key that a child ignored arrives here as well; hasFocus keeps it from triggering this
    // widget's tap.
    if (m_tapFocus && hasFocus()) {
        if (navigateByKey(this, event)) {
            event->accept();
            return;
        }
        const bool activate = isActivationKey(event);
        const bool context = isContextKey(event) && getOnLongClicked();
        if (activate || context) {
            event->accept();
            // The event is already accepted, so a repeat or a key on a disabled view ends here and
            // does not reach a parent. Holding Enter therefore runs the action once.
            if (event->isAutoRepeat() || !isViewEnabled())
                return;
            // A copy, which stays valid if the callback replaces the listener or destroys the
            // view. On a widget with only a long tap, Enter and Space run that.
            std::function<void()> cb = context ? getOnLongClicked() : getOnClicked();
            if (!cb)
                cb = getOnLongClicked();
            state_setState(cb); // may destroy this widget's view: touch no member after it
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// The mark on the button prevents a second filter when this is called at each sync; otherwise one
// key could be handled by two widgets.
void ViewWidget::takeKeyboardOf(QAbstractButton* control)
{
    if (!control || control->property(kKeyboardControl).toBool())
        return;
    control->setProperty(kKeyboardControl, true);
    control->installEventFilter(this);
}

bool ViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A control without a frame of its own (an icon button) shows the ring
    // while it has the focus from the keyboard.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        && watched->property(kKeyboardControl).toBool()) {
        auto* control = static_cast<QWidget*>(watched);
        const auto* focus = static_cast<QFocusEvent*>(event);
        // Any reason other than the mouse shows the ring, including a focus set by the program.
        if (event->type() == QEvent::FocusIn && focus->reason() != Qt::MouseFocusReason) {
            if (!m_focusFrame)
                m_focusFrame = new FocusFrame(this);
            // The ring stands 2 pixels outside the control but cannot be drawn beyond this widget.
            // For a 30 pixel button at the left edge it starts at 0 instead of -2 and is 32 wide.
            m_focusFrame->setGeometry(QRect(control->mapTo(this, QPoint(0, 0)), control->size()).adjusted(-2, -2, 2, 2)
                                      & rect());
            m_focusFrame->show();
            m_focusFrame->raise();
        } else if (m_focusFrame && !hasFocus()) {
            // The same frame serves this widget's own focus, so it stays when that is what holds
            // it.
            m_focusFrame->hide();
        }
    }
    if (event->type() == QEvent::KeyPress && watched->property(kKeyboardControl).toBool()) {
        auto* control = static_cast<QAbstractButton*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Comes before the button sees the key, since Qt's buttons handle arrow keys themselves.
        if (navigateByKey(control, key))
            return true;
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        // Qt's buttons react to Space on their own; Enter is added here. It is consumed even when
        // repeated or when the button is disabled, so that no parent acts on it.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            if (!key->isAutoRepeat() && control->isEnabled())
                control->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Paints from the bottom up: surface colour, press or hover tint, plain fill, then the
// decoration's colour, gradient and border. Each can cover what came before.
void ViewWidget::paintEvent(QPaintEvent*)
{
    const bool hasPaint = m_paint.surface || m_paint.fill || m_paint.decoration;
    if (!hasPaint)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    if (m_rounded)
        p.setClipPath(roundedPath(box, m_view->cornerRadiusTopLeft, m_view->cornerRadiusTopRight,
                                  m_view->cornerRadiusBottomRight, m_view->cornerRadiusBottomLeft));
    // The tap surface carries the background, with the press and hover tints on it.
    if (m_paint.surface) {
        if (m_paint.surfaceColor.alpha() > 0)
            p.fillRect(box, m_paint.surfaceColor);
        if (!m_plainDetector && isViewEnabled()) {
            const auto radius = getBorderRadius().value_or(0);
            QPainterPath shape;
            shape.addRoundedRect(box, radius, radius);
            // A press outweighs the hover, so the two tints are never laid over each other.
            if (m_pressed) {
                const auto pressed = pick(m_view ? m_view->pressedColor : std::nullopt, m_params.pressedColor);
                p.fillPath(shape, pressed.value_or(kDefaultHighlight));
            } else if (m_hover && !m_paint.transparentHover) {
                p.fillPath(shape, kDefaultHover);
            }
        }
    }
    if (m_paint.fill)
        p.fillRect(box, *m_paint.fill);
    if (m_paint.decoration) {
        const BoxDecoration& d = *m_paint.decoration;
        // The pen is centred on its path, so the path moves in by half the border. A border of 2
        // gives 1, and the line then covers the outer 2 pixels; a corner radius of 10 becomes 9 on
        // that path, and one smaller than half the border becomes 0.
        const double half = m_hasBorder ? d.borderWidth / 2 : 0;
        const QRectF r = box.adjusted(half, half, -half, -half);
        QPainterPath shape;
        // A box with rounded corners of its own draws its border along them:
        // a square border clipped to the corners loses its ends.
        if (m_rounded)
            shape = roundedPath(r, std::max(0.0, m_view->cornerRadiusTopLeft - half),
                                std::max(0.0, m_view->cornerRadiusTopRight - half),
                                std::max(0.0, m_view->cornerRadiusBottomRight - half),
                                std::max(0.0, m_view->cornerRadiusBottomLeft - half));
        else
            shape.addRoundedRect(r, d.borderRadius, d.borderRadius);
        if (d.color)
            p.fillPath(shape, *d.color);
        if (d.gradient)
            p.fillPath(shape, *d.gradient);
        if (m_hasBorder) {
            p.setPen(QPen(*d.borderColor, d.borderWidth));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape);
        }
    }
}

void ViewWidget::mousePressEvent(QMouseEvent* event)
{
    // An ignored press goes on to the parent, so a tap on the margin or on a disabled view can
    // still reach a ViewWidget around it.
    if (event->button() != Qt::LeftButton || !m_paint.surface || !isViewEnabled()
        || !boxRect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_longPressFired = false;
    if (getOnLongClicked()) {
        if (!m_longPressTimer)
            m_longPressTimer = std::make_unique<MyClockTimer>([this] { onLongPressTimeout(); });
        m_longPressTimer->start(kTapLongPressMs);
    }
    // A press ends the wait for the tooltip, which would otherwise appear during the tap.
    if (m_tooltipTimer)
        m_tooltipTimer->stop();
    update();
    event->accept();
}

void ViewWidget::onLongPressTimeout()
{
    // leaveEvent clears m_pressed without stopping the timer, so a timeout may still arrive for a
    // press that was given up.
    if (!m_pressed)
        return;
    // The release that follows must not count as a tap as well; m_longPressFired and the cleared
    // m_pressed both prevent it.
    m_longPressFired = true;
    m_pressed = false;
    update();
    if (auto cb = getOnLongClicked())
        state_setState(cb);
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    // Coming back inside does not revive the press: m_pressed stays false until the next
    // mousePressEvent, and the release runs nothing.
    const bool inside = boxRect().contains(event->position().toPoint());
    if (!inside) {
        // Leaving the surface cancels the tap, as on touch screens.
        m_pressed = false;
        if (m_longPressTimer)
            m_longPressTimer->stop();
        update();
    }
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_paint.surface) {
        event->ignore();
        return;
    }
    // The press is cleared before the callback runs, because the widget may no longer be usable
    // afterwards.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (m_longPressTimer)
        m_longPressTimer->stop();
    update();
    // A tap needs a press that began here and was not cancelled, no long press in between, and a
    // release inside the box.
    if (!wasPressed || m_longPressFired || !boxRect().contains(event->position().toPoint()))
        return;
    if (auto cb = getOnClicked())
        state_setState(cb); // may destroy this widget's view: touch no member after it
}

void ViewWidget::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (m_paint.surface) {
        m_hover = true;
        update();
    }
    if (m_view && m_view->tooltip && !m_view->tooltip->isEmpty()) {
        if (!m_tooltipTimer) {
            // The view and its text are read again when the time is up, as both can change during
            // the wait; the pointer must also still be over the widget.
            m_tooltipTimer = std::make_unique<MyClockTimer>([this] {
                if (m_view && m_view->tooltip && underMouse())
                    QToolTip::showText(QCursor::pos(), *m_view->tooltip, this);
            });
        }
        m_tooltipTimer->start(kTooltipWaitMs);
    }
}

void ViewWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hover = false;
    m_pressed = false;
    if (m_tooltipTimer)
        m_tooltipTimer->stop();
    update();
}

bool ViewWidget::event(QEvent* event)
{
    // Our own 500 ms wait decides when the tooltip shows.
    if (event->type() == QEvent::ToolTip)
        return true;
    if (event->type() == QEvent::ContextMenu) {
        // The normal handling goes first, so that a context menu of the widget's own wins over the
        // long tap.
        const bool done = QWidget::event(event);
        // A right click (or the menu key) that nothing else took is the desktop's long press.
        const auto cb = getOnLongClicked();
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // The position counts only for the mouse: with the menu key the pointer's place says
        // nothing about the widget meant.
        if (menu->isAccepted() || !cb || !m_paint.surface || !isViewEnabled() ||
            (menu->reason() == QContextMenuEvent::Mouse && !boxRect().contains(menu->pos())))
            return done;
        // Ends a left press under way, so that its timer does not run the same callback a second
        // time.
        m_pressed = false;
        if (m_longPressTimer)
            m_longPressTimer->stop();
        update();
        // Accepted before the callback, so that the event goes no further up and is not touched
        // once the view may be gone.
        menu->accept();
        state_setState(cb); // may destroy this widget's view: touch no member after it
        return true;
    }
    return QWidget::event(event);
}
