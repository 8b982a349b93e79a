/*
 * Lays out children in a row or a column. Each sync picks the children, marks them with the
 * direction, gathers their size needs and gravity, applies the height guard, and only then sets up
 * the layout. The guard has to come after the gathering, because it reads the needHeight that the
 * children may have raised.
 */
#include "uiutilandroid/LinearLayoutWidget.h"

#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextViewWidget.h"
#include "uiutilandroid/ViewHooks.h"
#include "uiutilandroid/ViewLayout.h"

LinearLayoutWidget::LinearLayoutWidget(ViewState* state, LinearLayout* view, ViewWidgetParams params,
                                       Options options, QWidget* parent)
    : ViewWidget(state, view, std::move(params), parent, Deferred{}), m_options(std::move(options))
{
    // The constructor's argument hides the method of the same name and has been moved from, hence
    // the explicit this.
    this->params().minWidth.reset();
    this->params().borderRadius.reset();
    m_layout = new ViewLayout(ViewLayout::Mode::Row, this);
    rebuild(true);
}

LinearLayoutWidget::~LinearLayoutWidget() noexcept = default;

LinearLayout* LinearLayoutWidget::getLinearLayout() const { return static_cast<LinearLayout*>(view()); }

bool LinearLayoutWidget::isColumnConstraint() const
{
    const LinearLayout* v = getLinearLayout();
    if (v && v->orientation)
        return *v->orientation != 0;
    return m_options.isColumn;
}

void LinearLayoutWidget::setChildren(const QList<QWidget*>& children)
{
    m_options.children = children;
    rebuild(false);
}

void LinearLayoutWidget::syncContent(bool deep)
{
    QList<QWidget*> children;
    LinearLayout* v = getLinearLayout();
    // Without a view the given children are the only source, even when there are none.
    if (!v || !m_options.children.isEmpty()) {
        children = m_options.children;
    } else {
        if (deep) {
            for (ViewWidget* w : View::getChildrenWidget(state(), v->children))
                children.append(w);
        } else {
            for (const auto& c : v->children.list)
                if (c)
                    children.append(c->ensureBuilt(state()));
        }
    }

    const bool column = isColumnConstraint();
    // Worked out anew at each sync; otherwise the gravity of a child since removed would still
    // align the layout.
    childGravity.reset();
    for (QWidget* c : children) {
        auto* child = qobject_cast<ViewWidget*>(c);
        if (!child)
            continue;
        child->parentIsColumn = column;
        child->parentIsRow = !column;
        // The child's view comes before its widget parameters. The last child with a gravity
        // decides for the whole layout: with A, none and B the result is B.
        const std::optional<QString> g = child->view() && child->view()->layout_gravity
            ? child->view()->layout_gravity
            : child->params().layout_gravity;
        if (g)
            childGravity = g;
        if (child->needWidth && !hasWidth())
            needWidth = true;
        if (child->needHeight && !hasHeight())
            needHeight = true;
    }

    // Acts only with the option on, no height of its own, and either a height of -1 or a child
    // that needs height. The layout then becomes 150 high and pink, so the mistake shows on
    // screen. A view height of 0 is left alone, while an unset one becomes 150.
    if (m_options.infiniteHeightIsNotAllowed && !hasHeight() && (getHeightConstraint() == -1 || needHeight)) {
        ViewHooks::notice(QStringLiteral("??????******  infiniteHeightIsNotAllowed:  height == View.MATCH_PARENT || "
                                         "needUseExpandHeightInParent   id:")
                          + id().value_or(QStringLiteral("?")));
        params().layout_height = 150;
        if (view() && view()->layout_height.value_or(-2) != 0)
            view()->layout_height = 150;
        params().backgroundColor = pinkAccent();
        // The fixed height replaces the need, so the parent is no longer asked for room.
        needHeight = false;
    }

    // An empty layout still holds one empty line of text.
    if (children.isEmpty()) {
        // Made once and reused whenever the layout is empty again.
        if (!m_placeholder)
            m_placeholder = new TextViewWidget(state(), nullptr, {}, {}, this);
        children.append(m_placeholder);
    }

    std::optional<QString> g = view() && view()->gravity ? view()->gravity : params().gravity;
    // A child's layout gravity overrides the gravity of both the view and the parameters.
    if (childGravity)
        g = childGravity;
    m_layout->setMode(column ? ViewLayout::Mode::Column : ViewLayout::Mode::Row);
    m_layout->setAlignment(ViewLayoutRules::linearAlignment(g, column));
    m_layout->setWidgets(children);
}
