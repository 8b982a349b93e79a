/*
 * Lays out child widgets along one axis by weight and lets the user shift the boundary between two
 * neighbours with the mouse. A divider turns its mouse events into drag calls on the view, which
 * computes new weights for the two neighbours and stores them in the controller. The controller's
 * weightsChanged signal then leads back to the view, which lays itself out again and reports the
 * weights to the owner. Code that sets weights on the controller directly takes the same path as a
 * drag.
 */
#include "uiutil/SplitView.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

QString toString(SplitViewMode mode)
{
    return mode == SplitViewMode::Horizontal ? QStringLiteral("SplitViewMode.Horizontal")
                                             : QStringLiteral("SplitViewMode.Vertical");
}

// ---------------------------------------------------------------- controller

SplitViewController::SplitViewController(std::vector<std::optional<double>> weights,
                                         std::vector<std::optional<WeightLimit>> limits)
    : m_weights(std::move(weights)), m_limits(std::move(limits))
{
}

// Needs a layout first: _init fills unset entries, and before that an unset one trips the
// assertion in debug builds and counts as 0 otherwise.
std::vector<double> SplitViewController::weights() const
{
    std::vector<double> out;
    out.reserve(m_weights.size());
    for (const auto& w : m_weights) {
        Q_ASSERT(w.has_value());
        out.push_back(w.value_or(0));
    }
    return out;
}

void SplitViewController::setWeights(const std::vector<std::optional<double>>& weights)
{
    // Equal lists send no signal, so a weightsChanged handler that sets the same weights again
    // does not loop.
    if (weights == m_weights)
        return;
    m_weights = weights;
    Q_EMIT weightsChanged();
}

void SplitViewController::setWeights(const std::vector<double>& weights)
{
    setWeights(std::vector<std::optional<double>>(weights.begin(), weights.end()));
}

void SplitViewController::_init(int count)
{
    if (int(m_weights.size()) < count)
        m_weights.resize(size_t(count));
    if (int(m_limits.size()) < count)
        m_limits.resize(size_t(count));
    int unset = 0;
    double sum = 0;
    for (const auto& w : m_weights) {
        if (w)
            sum += *w;
        else
            ++unset;
    }
    // Count and sum were taken before filling, so the unset entries get equal shares: 0.5, unset,
    // unset becomes 0.5, 0.25, 0.25. With nothing unset the division is never reached. No signal
    // is sent, so relayout can call this without starting itself again.
    for (auto& w : m_weights)
        if (!w)
            w = (1 - sum) / unset;
}

// ---------------------------------------------------------------- indicator

SplitIndicator::SplitIndicator(SplitViewMode viewMode, bool active, QColor colour, QWidget* parent)
    : QWidget(parent), mode(viewMode), isActive(active), color(colour)
{
    // Lets presses and moves through to the divider beneath, which handles the drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QLineF SplitIndicator::gripLine(SplitViewMode mode, QSizeF box)
{
    // The line covers the middle 15 percent of the divider's length: a Horizontal box 8 wide and
    // 200 high gives x = 4 from y = 85 to 115.
    const double w = box.width();
    const double h = box.height();
    if (mode == SplitViewMode::Horizontal)
        return QLineF(w / 2, 0.425 * h, w / 2, 0.575 * h);
    return QLineF(0.425 * w, h / 2, 0.575 * w, h / 2);
}

double SplitIndicator::strokeWidth(SplitViewMode mode, bool active, QSizeF box)
{
    // Thickness is measured across the divider, so a grip of 8 gives a stroke of 1.6 idle and 3.2
    // active.
    const double thickness = mode == SplitViewMode::Horizontal ? box.width() : box.height();
    return thickness * (active ? 0.4 : 0.2);
}

void SplitIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, strokeWidth(mode, isActive, size()));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(gripLine(mode, size()));
}

// ---------------------------------------------------------------- divider

class SplitView::Divider : public QWidget {
public:
    Divider(SplitView* owner, int index) : QWidget(owner), m_owner(owner), m_index(index)
    {
        setObjectName(QStringLiteral("splitDivider%1").arg(index));
        setCursor(owner->m_settings.viewMode == SplitViewMode::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Called once for each state; a missing factory or a null result falls back to a
        // SplitIndicator. Both widgets exist from the start and setActive switches their
        // visibility.
        auto make = [&](bool active) -> QWidget* {
            if (owner->m_settings.indicator)
                if (QWidget* w = owner->m_settings.indicator(active))
                    return w;
            return new SplitIndicator(owner->m_settings.viewMode, active);
        };
        m_idle = make(false);
        m_active = make(true);
        layout->addWidget(m_idle);
        layout->addWidget(m_active);
        m_active->hide();
    }
    void setActive(bool active, const QColor& fill)
    {
        m_idle->setVisible(!active);
        m_active->setVisible(active);
        if (m_fill != fill) {
            m_fill = fill;
            update();
        }
    }
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_fill); }
    void enterEvent(QEnterEvent*) override { m_owner->dividerEntered(m_index); }
    void leaveEvent(QEvent*) override { m_owner->dividerLeft(m_index); }
    void mousePressEvent(QMouseEvent* e) override
    {
        e->accept();
        // Positions are passed in the view's coordinates because the divider itself moves during
        // the drag, and its own coordinates would shift along with it.
        m_owner->dragDown(m_index, mapTo(m_owner, e->position().toPoint()));
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (m_owner->m_dragging)
            m_owner->dragUpdate(m_index, mapTo(m_owner, e->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_owner->dragEnd(m_index); }

private:
    SplitView* m_owner;
    int m_index;
    QWidget* m_idle = nullptr;
    QWidget* m_active = nullptr;
    QColor m_fill;
};

// ---------------------------------------------------------------- split view

SplitView::SplitView(QList<QWidget*> children, SplitViewController* controller, Settings settings, QWidget* parent)
    : QWidget(parent), m_children(std::move(children)), m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("splitView"));
    m_currentColor = m_settings.gripColor;
    for (QWidget* c : m_children)
        if (c)
            c->setParent(this);
    for (int i = 0; i + 1 < m_children.size(); ++i)
        m_dividers.append(new Divider(this, i));
    // Comes last because it lays out at once and needs the children and dividers in place.
    setController(controller);
}

SplitView::~SplitView() noexcept { disconnect(m_connection); }

QList<QWidget*> SplitView::dividers() const
{
    QList<QWidget*> out;
    for (Divider* d : m_dividers)
        out.append(d);
    return out;
}

void SplitView::setController(SplitViewController* controller)
{
    // Also covers the view's own controller being handed back, which the reset below would
    // otherwise destroy while still in use.
    if (controller && controller == m_controller)
        return;
    disconnect(m_connection);
    if (controller) {
        m_controller = controller;
        m_ownController.reset();
    } else if (!m_ownController) {
        // A controller taken away leaves the view its own, with the same weights.
        m_ownController = m_controller
            ? std::make_unique<SplitViewController>(m_controller->rawWeights(), m_controller->limits())
            : std::make_unique<SplitViewController>();
        m_controller = m_ownController.get();
    }
    m_connection = connect(m_controller, &SplitViewController::weightsChanged, this, [this] { handleWeightsChange(); });
    relayout();
}

SplitView::Geometry SplitView::computeGeometry(QSizeF size, SplitViewMode mode, const std::vector<double>& weights,
                                               double gripSize)
{
    // With a length of 308, a grip of 8 and weights 0.5, 0.25, 0.25, the children share 308 - 16 =
    // 292 as 146, 73 and 73. The dividers start at 146 and 227, and the last child ends at 308.
    Geometry g;
    const bool horizontal = mode == SplitViewMode::Horizontal;
    const double length = horizontal ? size.width() : size.height();
    const double cross = horizontal ? size.height() : size.width();
    const int count = int(weights.size());
    const double available = length - gripSize * std::max(0, count - 1);
    double p = 0;
    for (int i = 0; i < count; ++i) {
        const double extent = available * weights[size_t(i)];
        g.children.push_back(horizontal ? QRectF(p, 0, extent, cross) : QRectF(0, p, cross, extent));
        p += extent;
        if (i + 1 < count) {
            g.dividers.push_back(horizontal ? QRectF(p, 0, gripSize, cross) : QRectF(0, p, cross, gripSize));
            p += gripSize;
        }
    }
    return g;
}

double SplitView::availableLength() const
{
    // Must match the length shared out in computeGeometry, or the boundary would not follow the
    // pointer.
    const double length = m_settings.viewMode == SplitViewMode::Horizontal ? width() : height();
    return length - m_settings.gripSize * std::max(0, int(m_children.size()) - 1);
}

double SplitView::along(QPointF p) const { return m_settings.viewMode == SplitViewMode::Horizontal ? p.x() : p.y(); }

void SplitView::relayout()
{
    m_controller->_init(int(m_children.size()));
    std::vector<double> weights;
    for (const auto& w : m_controller->rawWeights())
        weights.push_back(w.value_or(0.1));
    // _init only lengthens the list, so a controller with more weights than children has the
    // surplus cut off here; the rectangles below are indexed by child.
    weights.resize(size_t(m_children.size()), 0.1);
    const Geometry g = computeGeometry(size(), m_settings.viewMode, weights, m_settings.gripSize);
    for (int i = 0; i < m_children.size(); ++i)
        if (m_children[i])
            m_children[i]->setGeometry(g.children[size_t(i)].toRect());
    for (int i = 0; i < m_dividers.size(); ++i) {
        m_dividers[i]->setGeometry(g.dividers[size_t(i)].toRect());
        m_dividers[i]->raise();
    }
    restyleDividers();
}

void SplitView::restyleDividers()
{
    for (int i = 0; i < m_dividers.size(); ++i)
        m_dividers[i]->setActive(i == m_activeIndex, i == m_activeIndex ? m_currentColor : m_settings.gripColor);
}

void SplitView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void SplitView::dividerEntered(int index)
{
    m_currentColor = m_settings.activeGripColor;
    m_activeIndex = index;
    restyleDividers();
}

void SplitView::dividerLeft(int)
{
    // The pointer can leave the divider while dragging, for instance once a limit stops the
    // boundary; the divider stays highlighted until dragEnd.
    if (m_dragging)
        return;
    m_activeIndex = -1;
    m_currentColor = m_settings.gripColor;
    restyleDividers();
}

void SplitView::dragDown(int index, QPointF position)
{
    m_dragging = true;
    m_activeIndex = index;
    m_currentColor = m_settings.activeGripColor;
    // Moves are measured from this press and its weights, not from the previous move, so a clamped
    // step leaves no error behind in the next one.
    _startDragPos = position;
    const std::vector<double> w = m_controller->weights();
    _startWeight1 = w[size_t(index)];
    _startWeight2 = w[size_t(index) + 1];
    _startSize = availableLength() * _startWeight1;
    // A pane squeezed below what its layout needs shows half icons and a sliver of text.
    const auto minimum = [this](QWidget* child) {
        if (!child)
            return 0.0;
        const QSize hint = child->minimumSizeHint().expandedTo(child->minimumSize());
        return double(m_settings.viewMode == SplitViewMode::Horizontal ? hint.width() : hint.height());
    };
    const double available = availableLength();
    // Pixels become weights here: a minimum of 60 with 300 available is 0.2. A null child counts
    // as 0.
    _startMinimum1 = available > 0 ? minimum(m_children.value(index)) / available : 0;
    _startMinimum2 = available > 0 ? minimum(m_children.value(index + 1)) / available : 0;
    restyleDividers();
}

void SplitView::dragUpdate(int index, QPointF position)
{
    _changeWeights(along(position) - along(_startDragPos), availableLength(), index);
}

void SplitView::dragEnd(int)
{
    m_dragging = false;
    m_activeIndex = -1;
    m_currentColor = m_settings.gripColor;
    restyleDividers();
}

double SplitView::_adjustWeight(double x) const
{
    // With weights 0.5 and 0.25 and minimums 0.2 and 0.1, x is held between 0.2 and 0.65. With
    // minimums 0.5 and 0.4 the range would run from 0.5 down to 0.35, so it becomes 0.01 to 0.74
    // instead.
    const double both = _startWeight1 + _startWeight2;
    double lowest = std::max(0.01, _startMinimum1);
    double highest = std::min(both - 0.01, both - _startMinimum2);
    // Where the two minimums do not fit side by side, only the 0.01 of each holds.
    if (lowest > highest) {
        lowest = 0.01;
        highest = both - 0.01;
    }
    return std::max(std::min(x, highest), lowest);
}

void SplitView::_changeWeights(double distance, double available, int index)
{
    if (available <= 0)
        return;
    // (_startSize + d) / available, written so that a drag of 0 gives back exactly the weights it started from.
    const double w = _adjustWeight(_startWeight1 + distance / available);
    std::vector<std::optional<double>> copy = m_controller->rawWeights();
    copy[size_t(index)] = w;
    // The second neighbour gives up what the first gains, so the pair's sum and the other
    // children's weights stay as they were. From 0.5 and 0.25 with 400 available, a drag of 40
    // gives 0.6 and 0.15, if the limits allow it.
    copy[size_t(index) + 1] = _startWeight2 - (w - _startWeight1);
    m_controller->setWeights(copy);
}

void SplitView::handleWeightsChange()
{
    // Layout goes first: it fills weights that are still unset, which weights() requires, and the
    // callback then finds the children already in their new places.
    relayout();
    if (m_settings.onWeightChanged)
        m_settings.onWeightChanged(m_controller->weights());
}
