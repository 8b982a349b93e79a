#pragma once

#include "uiutilandroid/EdgeInsets.h"
#include "uiutilandroid/FocusNavigation.h"
#include "uiutilandroid/ViewLayoutRules.h"
#include "uiutilandroid/ViewWidgetParams.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <typeinfo>
#include <memory>
#include <optional>

class GlobalKey;
class MyClockTimer;
class QAbstractButton;
class QLabel;
class View;
class ViewState;

/// The drawing widget of a view, and the base of every control of the view
/// layer. It merges the view's fields with its own parameters (a value set on
/// the view wins) and draws the one fixed chain of decorations around the
/// content that a subclass lays out: badge, padding and background, tooltip,
/// size bounds, tap surface, rounded clip, margin, flex share, position in a
/// stack and visibility. Margins lie inside the widget's rectangle; the flex
/// share and the stack position are applied by the parent's ViewLayout.
class ViewWidget : public QWidget {
    Q_OBJECT
public:
    struct BuildOptions {
        bool withContainer = true;
        bool withContainerBackgroundColor = true;
        bool withInkWell = true;
        static BuildOptions of(bool container, bool containerBackground, bool inkWell)
        {
            BuildOptions o;
            o.withContainer = container;
            o.withContainerBackgroundColor = containerBackground;
            o.withInkWell = inkWell;
            return o;
        }
    };

    /// A widget with no content of its own (an empty box in the chain).
    ViewWidget(ViewState* state, View* view, ViewWidgetParams params = {}, QWidget* parent = nullptr);
    ~ViewWidget() noexcept override;

    View* view() const { return m_view; }
    /// The view's key, none without a view.
    std::shared_ptr<GlobalKey> getKey() const;
    ViewState* state() const { return m_state; }
    void setState(ViewState* state) { m_state = state; }
    /// The widget's own parameters. Call rebuild() after changing them.
    ViewWidgetParams& params() { return m_params; }
    const ViewWidgetParams& params() const { return m_params; }
    /// The id for notices: the parameter, else the view's.
    std::optional<QString> id() const;

    // Set by the parent when it takes the widget in.
    bool parentIsColumn = false;
    bool parentIsRow = false;
    bool parentIsStack = false;
    bool parentIsScrollView = false;
    /// The widget needs its parent's width (height): its size reads
    /// MATCH_PARENT, or a child needs it.
    bool needWidth = false;
    bool needHeight = false;

    /// The width as read: the view's, else the parameter; -2 reads as -1 when needWidth.
    double getWidthConstraint() const;
    double getHeightConstraint() const;
    bool hasWidth() const { return getWidthConstraint() > 0; }
    bool hasHeight() const { return getHeightConstraint() > 0; }
    /// The background colour, at half opacity when the view is disabled.
    std::optional<QColor> getBackgroundColor() const;
    /// The colour of the one-pixel border, when the view has one.
    std::optional<QColor> getBorder() const;
    std::optional<double> getBorderRadius() const;
    std::optional<EdgeInsets> getPaddingEdgeInsets(std::optional<int> defPaddingLeft = std::nullopt,
                                                   std::optional<int> defPaddingRight = std::nullopt,
                                                   std::optional<int> plusPaddingLeft = std::nullopt,
                                                   std::optional<int> plusPaddingRight = std::nullopt) const;
    std::optional<EdgeInsets> getMarginEdgeInsets() const;
    int getWeight() const;
    std::optional<QString> getGravity() const;
    std::optional<QString> getLayoutGravity() const;
    int getVisibility() const;
    /// The tap callback: the view's, else the parameter.
    std::function<void()> getOnClicked() const;
    std::function<void()> getOnLongClicked() const;
    bool isViewEnabled() const;
    /// How the parent row or column sizes this widget.
    ViewLayoutRules::FlexChoice flexChoice() const;

    /// Runs a callback inside a refresh of the owning state, or at once
    /// without one; an error goes to the error dialog.
    void state_setState(const std::function<void()>& callback);

    /// Brings the widget in line with its view and parameters. With deep the
    /// children's widgets are rebuilt from their views too.
    void rebuild(bool deep = true);

    /// Shows or hides the widget by its visibility code (4 keeps its room).
    void applyVisibility();
    /// A layout took the widget out but left it with its parent: it stays
    /// hidden whatever its view says until a layout holds it again.
    void setOutOfLayout(bool out);
    /// Keeps the view alive as long as this widget: for rows whose views only
    /// the widget holds (list adapters build them afresh).
    void retainView(std::shared_ptr<View> view) { m_retained = std::move(view); }
    /// While one lives, every widget built for a view keeps that view alive:
    /// a list wraps its adapter's getView in one, since the adapter drops the
    /// row's views when it returns the row's widget.
    class RetainViews {
    public:
        RetainViews() { ++s_retainDepth; }
        ~RetainViews() { --s_retainDepth; }
        RetainViews(const RetainViews&) = delete;
        RetainViews& operator=(const RetainViews&) = delete;
    };
    static bool isRetainingViews() { return s_retainDepth > 0; }

    /// Whether the widget can be handed to another view of its kind once its
    /// own view released it (it keeps nothing of a view beyond a rebuild).
    virtual bool isReusable() const { return false; }
    /// While one lives, a view that needs a new widget takes a spare one of
    /// its kind from the list instead (a long list's rows that left the
    /// screen give theirs to the rows coming near: making and destroying
    /// widgets costs far more than rebuilding one).
    class UseSpares {
    public:
        explicit UseSpares(QList<QPointer<ViewWidget>>& spares);
        ~UseSpares();
        UseSpares(const UseSpares&) = delete;
        UseSpares& operator=(const UseSpares&) = delete;

    private:
        QList<QPointer<ViewWidget>>* m_outer;
    };
    /// A spare widget of exactly that class, taken from the list in use; null when none.
    static ViewWidget* takeSpare(const std::type_info& type);
    /// The nearest ancestor that is a ViewWidget.
    ViewWidget* parentViewWidget() const;
    /// The content rectangle: inside margin, border and padding.
    QRect contentRect() const;
    /// The decorated box: inside the margins.
    QRect boxRect() const;

    // ---- Process-wide fallbacks of the view layer ----

    /// The default text size (set at start-up to the base font size).
    static double defaultTextSize();
    static void setDefaultTextSize(double size);
    /// The cached program foreground and background colours; none until filled.
    static std::optional<QColor> programForegroundColor();
    static std::optional<QColor> programBackgroundColor();
    static void setProgramColors(std::optional<QColor> foreground, std::optional<QColor> background);
    /// Yes when the cached foreground colour is known and bright.
    static bool isTextColorNightMode();
    /// The pink marker of layout fallbacks.
    static QColor pinkAccent() { return QColor(255, 64, 129); }
    /// Applies a font size in logical pixels to a font.
    static void applyFontSize(QFont& font, double size);
    /// The icon drawn at that size, its shape filled with the tint when given.
    static QPixmap tintedPixmap(const QIcon& icon, QSize size, const std::optional<QColor>& tint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// Whether Tab and the arrow keys reach this widget for its tap actions
    /// (it has some and holds no control of its own that takes the focus).
    bool takesTapFocus() const { return m_tapFocus; }
    /// Moves the keyboard focus from `from` to another part of this widget's
    /// own content that the on-screen search cannot see (a list's rows not
    /// built yet). False leaves the move to that search.
    virtual bool moveFocusWithin(QWidget* from, FocusNavigation::Direction direction);

protected:
    struct Deferred {};
    /// For subclasses: the first rebuild is the subclass constructor's job.
    ViewWidget(ViewState* state, View* view, ViewWidgetParams params, QWidget* parent, Deferred);

    /// The options of the decoration chain for this kind of widget.
    void setBuildOptions(BuildOptions options) { m_options = options; }
    /// Lays out the content; containers rebuild and take in their children.
    virtual void syncContent(bool deep);
    /// Needs from the own sizes; containers add their children's.
    void resetNeeds();
    /// Applies sizes, insets, colours, tooltip, cursor and visibility.
    void syncDecoration();
    /// Sets the text colour of a widget's palette.
    static void setTextColour(QWidget* w, const QColor& colour);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// Whether this widget draws the tap surface and handles taps.
    bool hasTapSurface() const { return m_paint.surface; }
    /// Lets the arrow keys move the focus on from the widget's own push
    /// button, and Enter press it, as on the tap widgets.
    void takeKeyboardOf(QAbstractButton* control);

private:
    friend class View;
    void checkGravity();
    /// Forgets a press, hover or long press in progress (the widget goes to another view).
    void resetInteraction();
    void placeBadge();
    void updateMask();
    void onLongPressTimeout();
    /// Moves the focus from `from` by an arrow key; false when it is no such key or nothing lies that way.
    bool navigateByKey(QWidget* from, QKeyEvent* event);
    void placeFocusFrame();

    View* m_view = nullptr;
    std::shared_ptr<View> m_retained;
    ViewState* m_state = nullptr;
    ViewWidgetParams m_params;
    BuildOptions m_options;
    ViewLayoutRules::ContainerPaint m_paint;
    EdgeInsets m_margin;
    bool m_hasBorder = false;
    bool m_rounded = false;
    bool m_pressed = false;
    bool m_hover = false;
    bool m_longPressFired = false;
    bool m_plainDetector = false;
    bool m_inRebuild = false;
    bool m_outOfLayout = false;
    /// Waiting for the end of a View::UpdateBatch.
    bool m_batched = false;
    bool m_tapFocus = false;
    QLabel* m_badge = nullptr;
    QWidget* m_focusFrame = nullptr;
    std::unique_ptr<MyClockTimer> m_longPressTimer;
    std::unique_ptr<MyClockTimer> m_tooltipTimer;
    std::optional<QString> m_checkedGravity;
    std::optional<QString> m_checkedLayoutGravity;
    static inline int s_retainDepth = 0;
    static inline QList<QPointer<ViewWidget>>* s_spares = nullptr;
};
