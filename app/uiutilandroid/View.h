#pragma once

#include "uiutilandroid/BoxDecoration.h"
#include "uiutilandroid/LayoutParams.h"
#include "util/MyVector.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <optional>

class GlobalKey;
class View;
class ViewState;
class ViewWidget;

using ViewList = MyVector<std::shared_ptr<View>>;

/// The base of every retained view. A screen keeps a tree of views and sets
/// their fields; each view owns its drawing widget, made on the first
/// buildCustomWidget. Setters update that widget at once; fields assigned
/// directly reach it at the owner's next refresh (ViewState::setState).
class View : public std::enable_shared_from_this<View> {
public:
    static constexpr int MATCH_PARENT = -1;
    static constexpr int WRAP_CONTENT = -2;
    static constexpr int VISIBLE = 0;
    static constexpr int INVISIBLE = 4;
    static constexpr int GONE = 8;

    View();
    virtual ~View() noexcept;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    bool enabled = true;
    /// Free attachment of the owner; the view layer never reads it.
    std::any tag;
    std::optional<int> layout_width;
    std::optional<int> layout_height;
    /// Flex share when a size is MATCH_PARENT; none counts as 1.
    std::optional<int> layout_weight;
    std::optional<int> maxWidth;
    std::optional<int> maxHeight;
    std::optional<int> layout_marginTop;
    std::optional<int> layout_marginBottom;
    std::optional<int> layout_marginLeft;
    std::optional<int> layout_marginRight;
    std::optional<int> padding;
    std::optional<int> paddingTop;
    std::optional<int> paddingBottom;
    std::optional<int> paddingLeft;
    std::optional<int> paddingRight;
    std::optional<QString> gravity;
    std::optional<QString> layout_gravity;
    std::optional<int> visibility;
    std::optional<QColor> backgroundColor;
    std::optional<BoxDecoration> backgroundDecoration;
    /// When set, a one-pixel border; the value counts twice when measured.
    std::optional<double> borderWidth;
    std::optional<QColor> borderColor;
    std::function<void()> onClickListener;
    std::optional<bool> onClickedWithGestureDetector;
    std::optional<QColor> pressedColor;
    std::function<void()> onLongClickListener;
    /// Shown after the pointer rests 500 ms.
    std::optional<QString> tooltip;
    int cornerRadiusTopLeft = 0;
    int cornerRadiusTopRight = 0;
    int cornerRadiusBottomRight = 0;
    int cornerRadiusBottomLeft = 0;
    /// Names the view in console notices and is its widget's object name.
    std::optional<QString> id;
    /// Set by owners that need the view's position on screen.
    std::shared_ptr<GlobalKey> key;
    std::optional<QString> badgeText;
    std::optional<QColor> badgeTextColor;
    std::optional<QColor> badgeColor;

    void setPadding(int left, int top, int right, int bottom);
    void setLayoutMargin(int left, int top, int right, int bottom);
    void setLayoutParams(const LayoutParams& params);
    /// The view's sizes, weight and margins; its gravity stays none.
    LayoutParams getLayoutParams() const;
    void setBackgroundColor(const std::optional<QColor>& colour);
    /// Stores the text with a trailing "|".
    void setGravity(const QString& gravity);
    void setVisibility(int code);
    void setOnClickListener(std::function<void()> listener);
    void setOnLongClickListener(std::function<void()> listener);
    /// All four corner radii become 5.
    void setRoundedCorner();

    /// The view's widget, made on the first call and brought in line with the
    /// view (and its children) on every call. Owned by the view.
    virtual ViewWidget* buildCustomWidget(ViewState* state);
    /// The widgets of the views, in order.
    static QList<ViewWidget*> getChildrenWidget(ViewState* state, const ViewList& views);
    /// The widget, or null before the first build.
    ViewWidget* widget() const { return m_widget.data(); }
    /// Takes the widget from the view without deleting it: hidden, out of its
    /// layout, its key unmounted. The caller may give it to another view of
    /// its kind (ViewWidget::UseSpares); the next build makes a new one.
    ViewWidget* releaseWidget();
    /// The widget as it is, built first when there is none yet.
    ViewWidget* ensureBuilt(ViewState* state) { return m_widget ? m_widget.data() : buildCustomWidget(state); }

    /// While one lives, a setter leaves the view's widget as it is; at its
    /// end each widget whose view changed is brought in line once (a view
    /// reused for a new verse goes through several setters).
    class UpdateBatch {
    public:
        UpdateBatch();
        ~UpdateBatch();
        UpdateBatch(const UpdateBatch&) = delete;
        UpdateBatch& operator=(const UpdateBatch&) = delete;
    };

    // ---- Measuring without layout ----

    /// Estimated width from sizes and margins only (text and images are not measured).
    int getMeasuredWidth() const;
    int getMeasuredHeight() const;

    // ---- On-screen geometry (views with a key) ----

    /// The rectangle in window coordinates, or none when not on screen.
    std::optional<QRect> getDrawingRect() const;
    int getLeft() const;
    int getTop() const;
    int getRight() const;
    int getBottom() const;
    int getWidth() const;
    int getHeight() const;
    /// The other view's rectangle relative to this one; raises when either is not on screen.
    QRect offsetDescendantRectToMyCoords(const View& other) const;

protected:
    /// Brings an existing widget in line after a setter.
    void updateWidget();
    /// Returns the view's widget of type W, making it with create() when there
    /// is none (or one of another type); an existing one is rebuilt from the view.
    template <class W, class Create>
    W* ensureWidget(ViewState* state, Create&& create);

private:
    friend class ViewWidget;
    int measure(bool width) const;
    QPointer<ViewWidget> m_widget;
};

#include "uiutilandroid/ViewWidget.h"

template <class W, class Create>
W* View::ensureWidget(ViewState* state, Create&& create)
{
    W* w = dynamic_cast<W*>(m_widget.data());
    if (!w) {
        delete m_widget.data();
        if (ViewWidget* spare = ViewWidget::takeSpare(typeid(W))) {
            w = static_cast<W*>(spare);
            w->m_view = this;
            m_widget = w;
            w->setState(state);
            // Still out of layout: its new place takes it in.
            w->rebuild(true);
        } else {
            w = create(); // a widget builds itself in its constructor
            m_widget = w;
        }
        // The view owns its widget, not the other way, except for rows whose
        // views only the widget holds.
        if (ViewWidget::isRetainingViews())
            w->m_retained = weak_from_this().lock();
        else
            w->m_retained.reset();
        return w;
    }
    w->setState(state);
    w->rebuild(true);
    if (ViewWidget::isRetainingViews())
        w->m_retained = weak_from_this().lock();
    return w;
}
