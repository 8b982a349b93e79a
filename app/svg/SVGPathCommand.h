#pragma once

#include <QPainterPath>

class SVGPathBuildHistory;

/// One command of SVG path data. Numbers are kept as written; appendPath
/// transforms them: an absolute pair (x, y) lands on (x * sx + tx, y * sy + ty),
/// a relative one on the current point plus (x * sx, y * sy).
class SVGPathCommand {
public:
    explicit SVGPathCommand(bool relative) : m_isRelative(relative) {}
    virtual ~SVGPathCommand() noexcept = default;

    bool isRelative() const { return m_isRelative; }
    /// Appends the command to the path and moves the pen.
    virtual void appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                            double sy) const = 0;
    /// The end point as written.
    virtual double getX() const = 0;
    virtual double getY() const = 0;

protected:
    /// The output point of a pair of this command.
    QPointF point(const SVGPathBuildHistory& history, double x, double y, double tx, double ty, double sx,
                  double sy) const;

private:
    bool m_isRelative;
};

class SVGPathMoveTo : public SVGPathCommand {
public:
    SVGPathMoveTo(bool relative, double px, double py) : SVGPathCommand(relative), x(px), y(py) {}
    double x, y;
    void appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                    double sy) const override;
    double getX() const override { return x; }
    double getY() const override { return y; }
};

class SVGPathLineTo : public SVGPathCommand {
public:
    SVGPathLineTo(bool relative, double px, double py) : SVGPathCommand(relative), x(px), y(py) {}
    double x, y;
    void appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                    double sy) const override;
    double getX() const override { return x; }
    double getY() const override { return y; }
};

class SVGPathHorizontal : public SVGPathCommand {
public:
    SVGPathHorizontal(bool relative, double px) : SVGPathCommand(relative), x(px) {}
    double x;
    void appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                    double sy) const override;
    double getX() const override { return x; }
    /// Not known from the command alone; 0 puts a leading H on the top edge.
    double getY() const override { return 0; }
};

class SVGPathVertical : public SVGPathCommand {
public:
    SVGPathVertical(bool relative, double py) : SVGPathCommand(relative), y(py) {}
    double y;
    void appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                    double sy) const override;
    double getX() const override { return 0; }
    double getY() const override { return y; }
};

class SVGPathArc : public SVGPathCommand {
public:
    SVGPathArc(bool relative, double prx, double pry, double rotation, bool large, bool sweepFlag, double px,
               double py)
        : SVGPathCommand(relative), rx(prx), ry(pry), xAxisRotation(rotation), largeArc(large), sweep(sweepFlag),
          x(px), y(py)
    {
    }
    double rx, ry, xAxisRotation;
    bool largeArc, sweep;
    double x, y;
    void appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                    double sy) const override;
    double getX() const override { return x; }
    double getY() const override { return y; }

    /// Appends the arc from (x0, y0) to (x, y): a line for a zero radius,
    /// nothing when both ends are the same point.
    static void arcTo(QPainterPath& path, double x0, double y0, double rx, double ry, double angle, bool largeArc,
                      bool sweep, double x, double y);
    /// The endpoint-to-centre conversion with radii enlarged to reach the end.
    static void computeAndArcTo(QPainterPath& path, double x0, double y0, double rx, double ry, double angle,
                                bool largeArc, bool sweep, double x, double y);
};

class SVGPathQuadratic : public SVGPathCommand {
public:
    SVGPathQuadratic(bool relative, double px1, double py1, double px, double py)
        : SVGPathCommand(relative), x1(px1), y1(py1), x(px), y(py)
    {
    }
    double x1, y1, x, y;
    void appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                    double sy) const override;
    double getX() const override { return x; }
    double getY() const override { return y; }
};

class SVGPathQuadraticSmooth : public SVGPathCommand {
public:
    SVGPathQuadraticSmooth(bool relative, double px, double py) : SVGPathCommand(relative), x(px), y(py) {}
    double x, y;
    void appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                    double sy) const override;
    double getX() const override { return x; }
    double getY() const override { return y; }
};

class SVGPathCubic : public SVGPathCommand {
public:
    SVGPathCubic(bool relative, double px1, double py1, double px2, double py2, double px, double py)
        : SVGPathCommand(relative), x1(px1), y1(py1), x2(px2), y2(py2), x(px), y(py)
    {
    }
    double x1, y1, x2, y2, x, y;
    void appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                    double sy) const override;
    double getX() const override { return x; }
    double getY() const override { return y; }
};

class SVGPathCubicSmooth : public SVGPathCommand {
public:
    /// The text writes the control point first: S x2 y2 x y.
    SVGPathCubicSmooth(bool relative, double px, double py, double px2, double py2)
        : SVGPathCommand(relative), x(px), y(py), x2(px2), y2(py2)
    {
    }
    double x, y, x2, y2;
    void appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                    double sy) const override;
    double getX() const override { return x; }
    double getY() const override { return y; }
};

class SVGPathTerminal : public SVGPathCommand {
public:
    SVGPathTerminal() : SVGPathCommand(false) {}
    void appendPath(QPainterPath& path, SVGPathBuildHistory& history, double tx, double ty, double sx,
                    double sy) const override;
    /// A close has no point of its own; an arrow at a closing end sits at the origin.
    double getX() const override { return 0; }
    double getY() const override { return 0; }
};
