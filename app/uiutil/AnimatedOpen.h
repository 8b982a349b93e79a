#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

/// Shows the content of a main panel's top sub-panel and slides a newly
/// opened one in over the old one (or the closed one out) within 300 ms when
/// the panel's stack of sub-panels changes.
class AnimatedOpen : public QWidget {
    Q_OBJECT
public:
    /// vertical: slide along the vertical axis (the Bible panel), else the horizontal one.
    explicit AnimatedOpen(bool vertical, QWidget* parent = nullptr);
    ~AnimatedOpen() noexcept override;

    /// Takes the top sub-panel's content. A different sub-panel with a changed
    /// stack size animates: opening when the stack grew or stayed, closing when it shrank.
    void update(QWidget* child, const void* subPanel, int stackSize);

    bool vertical;
    bool isOpening() const { return m_isOpening; }
    int stackSize() const { return m_stackSize; }
    /// Whether a slide is running.
    bool isAnimating() const;
    QWidget* child() const { return m_child.data(); }
    QWidget* previousChild() const { return m_previousChild.data(); }
    /// The offset of the sliding layer in its own sizes at a progress 0 to 1.
    static QPointF slideOffset(bool opening, bool vertical, double progress);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_child;
    QPointer<QWidget> m_previousChild;
    QPointer<QVariantAnimation> m_controller;
    const void* m_subPanel = nullptr;
    bool m_isOpening = true;
    bool m_started = false;
    int m_stackSize = 0;
    double m_progress = 1;
};
