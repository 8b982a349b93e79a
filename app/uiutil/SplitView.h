#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class SplitViewMode { Horizontal, Vertical };

/// "SplitViewMode." followed by the value's name.
QString toString(SplitViewMode mode);

/// Optional limits of one child's weight; kept for the owner, not applied.
struct WeightLimit {
    std::optional<double> min;
    std::optional<double> max;
    bool operator==(const WeightLimit&) const = default;
};

/// The weights of a split view's children; notifies when they change.
class SplitViewController : public QObject {
    Q_OBJECT
public:
    explicit SplitViewController(std::vector<std::optional<double>> weights = {},
                                 std::vector<std::optional<WeightLimit>> limits = {});

    /// The weights; every one is set after the first layout.
    std::vector<double> weights() const;
    /// Replaces the weights when they differ element by element, and notifies.
    void setWeights(const std::vector<std::optional<double>>& weights);
    void setWeights(const std::vector<double>& weights);
    const std::vector<std::optional<double>>& rawWeights() const { return m_weights; }
    const std::vector<std::optional<WeightLimit>>& limits() const { return m_limits; }
    /// Lengthens both lists to count; unset weights share what the set ones leave.
    void _init(int count);

Q_SIGNALS:
    void weightsChanged();

private:
    std::vector<std::optional<double>> m_weights;
    std::vector<std::optional<WeightLimit>> m_limits;
};

/// The short grip line in the middle of a divider (drawn white).
class SplitIndicator : public QWidget {
    Q_OBJECT
public:
    SplitIndicator(SplitViewMode mode, bool isActive = false, QColor color = Qt::white, QWidget* parent = nullptr);
    SplitViewMode mode;
    bool isActive;
    QColor color;
    /// The line from and to, in a divider box of that size.
    static QLineF gripLine(SplitViewMode mode, QSizeF box);
    static double strokeWidth(SplitViewMode mode, bool active, QSizeF box);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// Children side by side (Horizontal) or one above the other (Vertical) in
/// proportion to their weights, with a divider of gripSize pixels between
/// neighbours that the user drags to move the boundary.
class SplitView : public QWidget {
    Q_OBJECT
public:
    using WeightsChanged = std::function<void(const std::vector<double>& weights)>;
    using IndicatorFactory = std::function<QWidget*(bool active)>;

    struct Settings {
        SplitViewMode viewMode = SplitViewMode::Horizontal;
        double gripSize = 8;
        QColor gripColor = QColor(0x9e, 0x9e, 0x9e);
        QColor activeGripColor = QColor(0x61, 0x61, 0x61);
        /// Required: receives the weights after every change.
        WeightsChanged onWeightChanged;
        /// Builds the control inside an idle (false) or active (true) divider; a SplitIndicator by default.
        IndicatorFactory indicator;
    };

    /// The children are taken over; a null controller means the view makes its own.
    SplitView(QList<QWidget*> children, SplitViewController* controller, Settings settings, QWidget* parent = nullptr);
    ~SplitView() noexcept override;

    /// The controller in use (the given one or the view's own).
    SplitViewController* controller() const { return m_controller; }
    /// Takes a controller (null: the view makes its own with a copy of the weights).
    void setController(SplitViewController* controller);
    const Settings& settings() const { return m_settings; }
    QList<QWidget*> splitChildren() const { return m_children; }
    /// The dividers, between child i and i + 1.
    QList<QWidget*> dividers() const;

    int activeIndex() const { return m_activeIndex; }
    bool isDragging() const { return m_dragging; }
    QColor currentDividerColor() const { return m_currentColor; }

    /// The rectangles of the children and of the dividers for a size.
    struct Geometry {
        std::vector<QRectF> children;
        std::vector<QRectF> dividers;
    };
    static Geometry computeGeometry(QSizeF size, SplitViewMode mode, const std::vector<double>& weights,
                                    double gripSize);

    // Drag steps of divider i (positions in this widget's coordinates).
    void dividerEntered(int index);
    void dividerLeft(int index);
    void dragDown(int index, QPointF position);
    void dragUpdate(int index, QPointF position);
    void dragEnd(int index);
    /// The weight of child i during a drag: each of the two neighbours keeps at least 0.01 of the
    /// available length, and no less than its own minimum size where both minimums fit.
    double _adjustWeight(double x) const;
    void _changeWeights(double distance, double available, int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Divider;
    void relayout();
    void restyleDividers();
    void handleWeightsChange();
    double availableLength() const;
    double along(QPointF p) const;

    QList<QWidget*> m_children;
    QList<Divider*> m_dividers;
    Settings m_settings;
    SplitViewController* m_controller = nullptr;
    std::unique_ptr<SplitViewController> m_ownController;
    QMetaObject::Connection m_connection;
    QColor m_currentColor;
    bool m_dragging = false;
    int m_activeIndex = -1;
    double _startWeight1 = 0;
    double _startWeight2 = 0;
    double _startSize = 0;
    // The two neighbours' own minimum lengths, as weights of the available length.
    double _startMinimum1 = 0;
    double _startMinimum2 = 0;
    QPointF _startDragPos;
};
