/*
 * Turns parsed SVG path commands into QPainterPath segments in output coordinates. The appendPath
 * overrides compute their output points, add a segment to the path and then update the
 * SVGPathBuildHistory that they share. Relative and smooth commands read the pen left there by
 * earlier ones, so commands must be appended in path order with one history per path. Elliptical
 * arcs take the longest way: arcTo sorts out the degenerate cases, and computeAndArcTo finds the
 * ellipse's centre and angles and approximates the arc with cubic curves.
 */
#include "svg/SVGPathCommand.h"

#include "svg/SVGPathBuildHistory.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Rounding can push a cosine to just past 1 or -1, where std::acos would return NaN.
double clampSvgUnit(double v) { return std::clamp(v, -1.0, 1.0); }

} // namespace

QPointF SVGPathCommand::point(const SVGPathBuildHistory& history, double x, double y, double tx, double ty, double sx,
                              double sy) const
{
    // The pen is already scaled and translated, so a relative pair is only scaled; adding tx and
    // ty again would shift it twice.
    if (m_isRelative)
        return {history.lastPoint.x + x * sx, history.lastPoint.y + y * sy};
    return {x * sx + tx, y * sy + ty};
}

void SVGPathMoveTo::appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                               double sy) const
{
    // A relative move that opens a path has nothing to be relative to.
    const QPointF p = isRelative() && path.elementCount() == 0 ? QPointF(x * sx + tx, y * sy + ty)
                                                               : point(history, x, y, tx, ty, sx, sy);
    path.moveTo(p);
    history.setPoint(p.x(), p.y());
    // Remembered for SVGPathTerminal, which puts the pen back here.
    history.setStart(p.x(), p.y());
}

void SVGPathLineTo::appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                               double sy) const
{
    const QPointF p = point(history, x, y, tx, ty, sx, sy);
    path.lineTo(p);
    history.setPoint(p.x(), p.y());
}

void SVGPathHorizontal::appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double, double sx,
                                   double) const
{
    // The command gives no y, so the pen's output y is reused as it is, without another scaling.
    const auto& cur = history.lastPoint;
    const QPointF p = isRelative() ? QPointF(cur.x + x * sx, cur.y) : QPointF(x * sx + tx, cur.y);
    path.lineTo(p);
    history.setPoint(p.x(), p.y());
}

void SVGPathVertical::appendPath(QPainterPath& path, SVGPathBuildHistory& history, double, double ty, double,
                                 double sy) const
{
    const auto& cur = history.lastPoint;
    const QPointF p = isRelative() ? QPointF(cur.x, cur.y + y * sy) : QPointF(cur.x, y * sy + ty);
    path.lineTo(p);
    history.setPoint(p.x(), p.y());
}

void SVGPathQuadratic::appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                                  double sy) const
{
    const QPointF c = point(history, x1, y1, tx, ty, sx, sy);
    const QPointF p = point(history, x, y, tx, ty, sx, sy);
    path.quadTo(c, p);
    history.setPointAndKnot(p.x(), p.y(), c.x(), c.y());
}

void SVGPathQuadraticSmooth::appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty,
                                        double sx, double sy) const
{
    // The control point is the previous one mirrored through the pen: pen (10, 10) and knot (8, 7)
    // give (12, 13). Both are output coordinates, so no transform applies.
    const QPointF c(2 * history.lastPoint.x - history.lastKnot.x, 2 * history.lastPoint.y - history.lastKnot.y);
    const QPointF p = point(history, x, y, tx, ty, sx, sy);
    path.quadTo(c, p);
    history.setPointAndKnot(p.x(), p.y(), c.x(), c.y());
}

void SVGPathCubic::appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                              double sy) const
{
    const QPointF c1 = point(history, x1, y1, tx, ty, sx, sy);
    const QPointF c2 = point(history, x2, y2, tx, ty, sx, sy);
    const QPointF p = point(history, x, y, tx, ty, sx, sy);
    path.cubicTo(c1, c2, p);
    // The second control point is the one kept, because a following smooth curve mirrors the
    // handle next to the shared end.
    history.setPointAndKnot(p.x(), p.y(), c2.x(), c2.y());
}

void SVGPathCubicSmooth::appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                                    double sy) const
{
    const QPointF c1(2 * history.lastPoint.x - history.lastKnot.x, 2 * history.lastPoint.y - history.lastKnot.y);
    const QPointF c2 = point(history, x2, y2, tx, ty, sx, sy);
    const QPointF p = point(history, x, y, tx, ty, sx, sy);
    path.cubicTo(c1, c2, p);
    history.setPointAndKnot(p.x(), p.y(), c2.x(), c2.y());
}

void SVGPathTerminal::appendPath(QPainterPath& path, SVGPathBuildHistory& history, double, double, double,
                                 double) const
{
    path.closeSubpath();
    // A relative command after the close counts from the start of the sub-path, not from the last
    // point drawn.
    history.setPoint(history.startPoint.x, history.startPoint.y);
}

void SVGPathArc::appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                            double sy) const
{
    const QPointF p = point(history, x, y, tx, ty, sx, sy);
    // The radii scale per axis but the rotation is passed on unchanged, which fits a rotated
    // ellipse when sx equals sy.
    arcTo(path, history.lastPoint.x, history.lastPoint.y, rx * sx, ry * sy, xAxisRotation, largeArc, sweep, p.x(),
          p.y());
    history.setPoint(p.x(), p.y());
}

void SVGPathArc::arcTo(QPainterPath& path, double x0, double y0, double prx, double pry, double angle, bool large,
                       bool sweepFlag, double px, double py)
{
    // Both guards protect computeAndArcTo, which divides by the radii and by a term that is zero
    // when the ends coincide.
    if (prx == 0 || pry == 0) {
        path.lineTo(px, py);
        return;
    }
    if (px == x0 && py == y0)
        return;
    computeAndArcTo(path, x0, y0, prx, pry, angle, large, sweepFlag, px, py);
}

void SVGPathArc::computeAndArcTo(QPainterPath& path, double x0, double y0, double prx, double pry, double angle,
                                 bool large, bool sweepFlag, double px, double py)
{
    double phi = std::fmod(angle, 360.0);
    if (phi < 0)
        phi += 360.0;
    phi = qDegreesToRadians(phi);
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    double r1 = std::abs(prx);
    double r2 = std::abs(pry);

    const double dx = (x0 - px) / 2;
    const double dy = (y0 - py) / 2;
    // Half the chord, turned into the ellipse's own axes; the centre is worked out there and
    // turned back below.
    const double x1 = c * dx + s * dy;
    const double y1 = -s * dx + c * dy;

    // Above 1, the radii are too short to span the ends. For a chord of 10 and radii of 3, lambda
    // is 25/9, so both grow by 5/3 to 5 and keep their ratio.
    const double lambda = x1 * x1 / (r1 * r1) + y1 * y1 / (r2 * r2);
    if (lambda > 1) {
        const double f = std::sqrt(lambda);
        r1 *= f;
        r2 *= f;
    }
    const double rx2 = r1 * r1;
    const double ry2 = r2 * r2;
    const double den = rx2 * y1 * y1 + ry2 * x1 * x1;
    double q = den == 0 ? 0 : (rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1) / den;
    // Radii that only just reach the ends can give a tiny negative value by rounding, and its
    // square root would be NaN.
    if (q < 0)
        q = 0;
    double k = std::sqrt(q);
    // Two ellipses pass through both ends; the sign picks the centre that matches the two flags.
    if (large == sweepFlag)
        k = -k;
    const double cx1 = k * r1 * y1 / r2;
    const double cy1 = -k * r2 * x1 / r1;
    const double cx = (x0 + px) / 2 + c * cx1 - s * cy1;
    const double cy = (y0 + py) / 2 + s * cx1 + c * cy1;

    // Vectors from the centre to the start (u) and to the end (v), divided by the radii so that
    // they lie on a unit circle.
    const double ux = (x1 - cx1) / r1;
    const double uy = (y1 - cy1) / r2;
    const double vx = (-x1 - cx1) / r1;
    const double vy = (-y1 - cy1) / r2;
    const double un = std::sqrt(ux * ux + uy * uy);
    const double uvn = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
    // Degenerate vectors (rounding at the radius limit) give no angle: a straight line is the honest fallback.
    if (un == 0 || uvn == 0 || !std::isfinite(un) || !std::isfinite(uvn)) {
        path.lineTo(px, py);
        return;
    }
    double theta1 = qRadiansToDegrees(std::acos(clampSvgUnit(ux / un)));
    if (uy < 0)
        theta1 = -theta1;
    theta1 = std::fmod(theta1, 360.0);
    if (theta1 < 0)
        theta1 += 360.0;
    double delta = qRadiansToDegrees(std::acos(clampSvgUnit((ux * vx + uy * vy) / uvn)));
    if (ux * vy - uy * vx < 0)
        delta = -delta;
    // acos gives the shorter turn; the sweep flag decides the direction. With sweep off, a turn of
    // +90 becomes -270.
    if (!sweepFlag && delta > 0)
        delta -= 360;
    else if (sweepFlag && delta < 0)
        delta += 360;

    // Maps a point given relative to the unit circle onto the ellipse: scaled by the radii,
    // rotated, then moved to the centre.
    const auto onEllipse = [&](double u, double v) {
        return QPointF(cx + r1 * u * c - r2 * v * s, cy + r1 * u * s + r2 * v * c);
    };
    // One cubic covers at most a quarter turn. The small subtraction keeps a half turn of
    // 180.00000000001 degrees at two segments instead of three.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / 90.0 - 1e-9)));
    const double step = qDegreesToRadians(delta) / segments;
    // Handle length for a unit circle, about 0.5523 for a quarter turn. It is negative for a
    // negative step, so both directions share the formula below.
    const double alpha = 4.0 / 3.0 * std::tan(step / 4);
    double a = qDegreesToRadians(theta1);
    for (int i = 0; i < segments; ++i) {
        const double b = a + step;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        // The last segment ends on the exact end point, so rounding leaves no gap before the next
        // command.
        const QPointF end = i == segments - 1 ? QPointF(px, py) : onEllipse(cb, sb);
        path.cubicTo(onEllipse(ca - alpha * sa, sa + alpha * ca), onEllipse(cb + alpha * sb, sb - alpha * cb), end);
        a = b;
    }
}
