#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <QPointF>

#include <functional>
#include <utility>
#include <optional>

class PopupWindow;

/// Hosts a pop-up's content in its window at the requested point, kept on
/// screen by ViewLayoutRules::popupPlacement. Watches the application's
/// presses for taps outside the content.
class PopupWindowWidget : public QWidget {
    Q_OBJECT
public:
    PopupWindowWidget(QWidget* overlay, double x, double y, std::optional<int> width, std::optional<int> height);
    ~PopupWindowWidget() noexcept override;

    /// Takes the content in (replacing an earlier one) and places it.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content.data(); }
    void setBackground(std::optional<QColor> colour);
    /// Runs on a press outside the content.
    std::function<void()> onOutsidePress;
    /// Runs on Escape while this is the topmost pop-up or page of its window; the key goes no further.
    std::function<void()> onEscape;
    /// Lays the content out again at the requested point.
    void place();
    /// The content's offset from the requested point after the last placement.
    QPoint offset() const { return m_offset; }
    /// The point that the placement rules take as reference.
    QPoint referencePoint() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// No later pop-up or page lies over this one.
    bool isTopmost() const;

    QPointer<QWidget> m_overlay;
    QPointer<QWidget> m_content;
    double m_x;
    double m_y;
    std::optional<int> m_width;
    std::optional<int> m_height;
    std::optional<QColor> m_background;
    QPoint m_offset;
    bool m_placing = false;
    std::optional<std::pair<quint64, QPointF>> m_lastPress;
};
