#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QScrollBar;
class QVariantAnimation;

/// Reads and sets the scroll position of one scroll view or list. It lives as
/// long as its view; the view's widget attaches its scroll area while it is on
/// screen, so the offset survives rebuilds.
class ScrollController : public QObject {
    Q_OBJECT
public:
    ScrollController();
    ~ScrollController() noexcept override;

    void attach(QAbstractScrollArea* area, Qt::Orientation orientation);
    void detach(QAbstractScrollArea* area);

    /// Whether a scroll area is attached and shown.
    bool hasClients() const;
    /// The offset in pixels; 0 without clients.
    double offset() const;
    /// The largest offset; 0 without clients.
    double maxScrollExtent() const;
    /// Jumps to the offset, kept within the range. Nothing without clients.
    void jumpTo(double offset);
    /// Animates to the offset over ms milliseconds along the curve.
    void animateTo(double offset, int ms, const QEasingCurve& curve);

    QScrollBar* scrollBar() const;

private:
    QPointer<QAbstractScrollArea> m_area;
    Qt::Orientation m_orientation = Qt::Vertical;
    QPointer<QVariantAnimation> m_animation;
};
