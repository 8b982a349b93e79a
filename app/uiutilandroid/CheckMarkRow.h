#pragma once

#include <QAbstractButton>
#include <QColor>

class TextLabel;

/// The tappable row of a check box or radio button: the mark (a box with a
/// tick, or a circle) followed by its label.
class CheckMarkRow : public QAbstractButton {
    Q_OBJECT
public:
    enum class Shape { Box, Circle };

    CheckMarkRow(Shape shape, QWidget* parent = nullptr);

    TextLabel* label() const { return m_label; }
    Shape shape() const { return m_shape; }
    void setMark(bool on, const QColor& fill, const QColor& tick);
    bool isOn() const { return m_on; }
    QColor fillColor() const { return m_fill; }
    QColor tickColor() const { return m_tick; }
    /// Whether the label takes the rest of the row.
    void setLabelExpanding(bool expanding);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static constexpr int kMarkSize = 18;
    static constexpr int kGap = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Shape m_shape;
    TextLabel* m_label;
    bool m_on = false;
    bool m_expanding = false;
    QColor m_fill;
    QColor m_tick;
};
