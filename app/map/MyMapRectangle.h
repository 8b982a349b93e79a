#pragma once

#include <QRectF>

#include <memory>

class SVGCircleElement;

/// A rectangle of doubles (left, top, right, bottom) with the place that owns
/// it: the dot and label boxes of a paint, the view and the pick box.
class MyMapRectangle {
public:
    MyMapRectangle() = default;
    MyMapRectangle(double x, double y, double width, double height,
                   std::weak_ptr<SVGCircleElement> ownerElement = {})
        : left(x), top(y), right(x + width), bottom(y + height), owner(std::move(ownerElement))
    {
    }

    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    /// None for a plain rectangle; a weak link, so boxes of a replaced layer never keep or reach it.
    std::weak_ptr<SVGCircleElement> owner;
    /// The box of a place's dot (not of its label).
    bool isDot = false;
    /// The room of the view's own marks (the scale bar, the credit line): labels give way to it.
    bool isViewMark = false;
    /// The dot of a place that gives way to a chapter's name beside it: the dot is not drawn,
    /// names may lie there.
    bool isClearance = false;

    /// All four corners of the other lie inside this one, edges included.
    bool contains(const MyMapRectangle& o) const
    {
        return left <= o.left && o.left <= right && left <= o.right && o.right <= right && top <= o.top
            && o.top <= bottom && top <= o.bottom && o.bottom <= bottom;
    }
    /// Strict overlap: rectangles that only touch do not overlap.
    bool intersects(const MyMapRectangle& o) const
    {
        return right > o.left && o.right > left && bottom > o.top && o.bottom > top;
    }
    /// What the map tests everywhere: contained or overlapping.
    bool hits(const MyMapRectangle& o) const { return contains(o) || intersects(o); }
    QRectF toRectF() const { return QRectF(QPointF(left, top), QPointF(right, bottom)); }
};
