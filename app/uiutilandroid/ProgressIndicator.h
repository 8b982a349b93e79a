/*
 * Declares a self-painted progress widget whose motion follows from its state: while it is visible
 * and has no fraction, its animation advances m_phase and repaints it.
 */
#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QVariantAnimation;

/// A linear or circular progress indicator: determinate with a fraction, or
/// running (animated) without one.
class ProgressIndicator : public QWidget {
    Q_OBJECT
public:
    explicit ProgressIndicator(QWidget* parent = nullptr);
    ~ProgressIndicator() noexcept override;

    void setCircular(bool circular);
    bool isCircular() const { return m_circular; }
    /// None: running.
    void setValue(std::optional<double> fraction);
    std::optional<double> value() const { return m_value; }
    bool isRunning() const { return !m_value; }
    void setTrackColor(std::optional<QColor> colour);
    void setValueColor(std::optional<QColor> colour);
    std::optional<QColor> valueColor() const { return m_valueColor; }
    void setStrokeWidth(double width);
    double strokeWidth() const { return m_stroke; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateAnimation();

    bool m_circular = false;
    // Held within 0 to 1; empty means running.
    std::optional<double> m_value;
    // When unset, the linear form derives its track from the value colour and the circular form
    // has none.
    std::optional<QColor> m_track;
    // When unset, the palette's highlight colour is used.
    std::optional<QColor> m_valueColor;
    double m_stroke = 4;
    // Position within the current animation pass, 0 to 1; a determinate indicator ignores it.
    double m_phase = 0;
    QVariantAnimation* m_anim = nullptr;
};
