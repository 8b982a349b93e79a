/*
 * Turns a transition's progress into a downward offset that shrinks along one shared curve;
 * progress outside 0 to 1 is held at the nearer end.
 */
#include "uiutil/SlideTransitionRouteBuilder.h"

#include <QEasingCurve>

QPointF SlideTransitionRouteBuilder::getTransitionsBuilder(double animationValue)
{
    // The toolkit's "ease" curve.
    static const QEasingCurve ease = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    return QPointF(0, 1.0 - ease.valueForProgress(qBound(0.0, animationValue, 1.0)));
}
