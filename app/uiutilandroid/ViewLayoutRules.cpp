/*
 * Works out sizes, positions and paint for the view layer from plain values, without touching a
 * widget or keeping state between calls. flexChoice turns a child's size codes into a share of its
 * parent; distributeMain and placeCross turn shares, hints and the alignment read from a gravity
 * text into slots along and across a row or column. For a stack, stackAnchors reads the gravity
 * and stackChildRect makes the rectangle from it. The other functions settle size bounds, insets,
 * table columns and the background and tap surface of a container.
 */
#include "uiutilandroid/ViewLayoutRules.h"

#include <QtMath>

#include <cmath>

// The closing bar lets later searches for "center|" tell plain centring from the longer words:
// "center" becomes "center|", while "center_vertical|" does not contain it. "top|" comes back
// unchanged.
QString ViewLayoutRules::withTrailingBar(const QString& gravity)
{
    return gravity.endsWith(QLatin1Char('|')) ? gravity : gravity + QLatin1Char('|');
}

bool ViewLayoutRules::isKnownGravity(const QString& gravity)
{
    // The plain centre is probed with its bar, so a bare "center" counts as unknown until
    // withTrailingBar has been applied.
    static const char* const probes[] = {"top", "bottom", "left", "right", "center|", "center_horizontal",
                                         "center_vertical"};
    for (const char* p : probes)
        if (gravity.contains(QLatin1String(p)))
            return true;
    return false;
}

// The view's own value wins over the control's. With need set, wrapping (-2) turns into filling
// (-1); other values pass through, so 120 stays 120.
double ViewLayoutRules::readConstraint(std::optional<int> viewValue, int controlValue, bool need)
{
    const int v = viewValue.value_or(controlValue);
    if (v == -2 && need)
        return -1;
    return v;
}

ViewLayoutRules::SizeBounds ViewLayoutRules::sizeBounds(double w, double h, std::optional<int> minWidth,
                                                        std::optional<int> minHeight, std::optional<int> maxWidth,
                                                        std::optional<int> maxHeight,
                                                        std::optional<int> viewMaxWidth,
                                                        std::optional<int> viewMaxHeight)
{
    // Zero and the negative size codes fix nothing and leave the axis to the given minimum and
    // maximum.
    const std::optional<int> fixedW = w > 0 ? std::optional<int>(int(w)) : std::nullopt;
    const std::optional<int> fixedH = h > 0 ? std::optional<int>(int(h)) : std::nullopt;
    SizeBounds b;
    b.minWidth = fixedW ? fixedW : minWidth;
    b.minHeight = fixedH ? fixedH : minHeight;
    b.maxWidth = fixedW ? fixedW : maxWidth;
    b.maxHeight = fixedH ? fixedH : maxHeight;
    // The view's maximum beats even a fixed size. A width of 300 first sets minimum and maximum to
    // 300; a view maximum of 200 lowers the maximum, and the check below pulls the minimum down to
    // 200 as well.
    if (viewMaxWidth)
        b.maxWidth = viewMaxWidth;
    if (viewMaxHeight)
        b.maxHeight = viewMaxHeight;
    if (b.minWidth && b.maxWidth && *b.minWidth > *b.maxWidth)
        b.minWidth = b.maxWidth;
    if (b.minHeight && b.maxHeight && *b.minHeight > *b.maxHeight)
        b.minHeight = b.maxHeight;
    return b;
}

std::optional<EdgeInsets> ViewLayoutRules::paddingInsets(std::optional<int> all, std::optional<int> left,
                                                         std::optional<int> top, std::optional<int> right,
                                                         std::optional<int> bottom,
                                                         std::optional<int> defPaddingLeft,
                                                         std::optional<int> defPaddingRight,
                                                         std::optional<int> plusPaddingLeft,
                                                         std::optional<int> plusPaddingRight)
{
    // None means that no padding was asked for at all, which callers can tell from insets of zero.
    if (!all && !left && !top && !right && !bottom && !defPaddingLeft && !defPaddingRight && !plusPaddingLeft
        && !plusPaddingRight)
        return std::nullopt;
    // The defaults step in only when neither the side nor the common value is set.
    if (!left && !all)
        left = defPaddingLeft;
    if (!right && !all)
        right = defPaddingRight;
    const int a = all.value_or(0);
    // The larger of the common and the side value counts, not their sum. All 8 and left 4 give 8;
    // a plusPaddingLeft of 3 is then added on top, making 11.
    EdgeInsets e{qMax(a, left.value_or(0)), qMax(a, top.value_or(0)), qMax(a, right.value_or(0)),
                 qMax(a, bottom.value_or(0))};
    if (plusPaddingLeft)
        e.left += *plusPaddingLeft;
    if (plusPaddingRight)
        e.right += *plusPaddingRight;
    return e;
}

std::optional<EdgeInsets> ViewLayoutRules::marginInsets(std::optional<int> all, std::optional<int> left,
                                                        std::optional<int> top, std::optional<int> right,
                                                        std::optional<int> bottom)
{
    if (!all && !left && !top && !right && !bottom)
        return std::nullopt;
    // Same rule as for padding: the larger value wins on each side.
    const int a = all.value_or(0);
    return EdgeInsets{qMax(a, left.value_or(0)), qMax(a, top.value_or(0)), qMax(a, right.value_or(0)),
                      qMax(a, bottom.value_or(0))};
}

// Decides how a child shares its row or column: flex is its part of the main axis, tight makes it
// take that part in full, and crossFill stretches it across. Children of a stack, or of no linear
// parent, keep the default choice, as do those with neither a fill code nor -3.
ViewLayoutRules::FlexChoice ViewLayoutRules::flexChoice(const FlexInput& in)
{
    // The names bind by position, so they must follow the order in which FlexInput declares its
    // members; swapping two of the same type would still compile.
    const auto [w, h, weight, maxWidthParamSet, needWidth, needHeight, parentIsRow, parentIsColumn, parentIsStack] = in;
    FlexChoice c;
    if (parentIsStack || (!parentIsColumn && !parentIsRow))
        return c;
    const bool fillW = w == -1;
    const bool fillH = h == -1;
    // The code -3 shares loosely, up to its hint, but a filled height takes precedence.
    const bool looseW = w == -3 && !fillH;
    if (!fillW && !looseW && !fillH)
        return c;
    if (looseW) {
        // A loose flex child of the parent, whatever its axis.
        c.flex = weight;
        c.tight = false;
        return c;
    }
    // The inner wrapping: both axes filled, the width filled (a row holding
    // the content, loose when a maximum width is given) or the height filled.
    const bool innerFillX = fillW;
    const bool innerFillY = fillH;
    // A maximum width lets the content of a filled width stay narrower than the room reserved for
    // it.
    const bool looseX = fillW && !fillH && maxWidthParamSet;
    // The wrapping takes a tight share of its parent where it needs the
    // parent's extent along the parent's main axis.
    if (parentIsRow) {
        // In a row, w = -1 with weight 2 and needWidth gives flex 2. With a maximum width the slot
        // keeps that share while the content uses only its hint.
        if (needWidth) {
            c.flex = weight;
            c.contentLoose = looseX;
        }
        c.crossFill = innerFillY;
    } else {
        if (needHeight)
            c.flex = weight;
        c.crossFill = innerFillX;
        c.crossLoose = c.crossFill && looseX;
    }
    return c;
}

// Main and cross swap meaning with the direction: in a column main is vertical, in a row it is
// horizontal. Without a gravity the default alignment is returned.
ViewLayoutRules::LinearAlignment ViewLayoutRules::linearAlignment(const std::optional<QString>& gravity,
                                                                 bool column)
{
    LinearAlignment a;
    if (!gravity)
        return a;
    const QString& g = *gravity;
    auto has = [&](const char* word) { return g.contains(QLatin1String(word)); };
    if (column) {
        // When both sides are named, left wins over right. A centre word for the horizontal axis
        // below overrides either.
        a.cross = has("right") && !has("left") ? Align::End : Align::Start;
        if (has("center|")) {
            a.cross = Align::Center;
            a.main = Align::Center;
        } else if (has("center_horizontal")) {
            a.cross = Align::Center;
            a.main = Align::Start;
        } else {
            a.main = has("center_vertical") ? Align::Center : Align::Start;
        }
        // Checked last so that an edge overrides the centre: in a column "center|bottom|" stays
        // centred across and sits at the bottom.
        if (has("top"))
            a.main = Align::Start;
        else if (has("bottom"))
            a.main = Align::End;
    } else {
        // For a row, "right|center_vertical|" packs the children at the right end and centres them
        // vertically.
        a.main = has("right") && !has("left") ? Align::End : Align::Start;
        if (has("center|")) {
            a.cross = Align::Center;
            a.main = Align::Center;
        } else if (has("center_horizontal")) {
            a.main = Align::Center;
            a.cross = Align::Start;
        } else {
            a.cross = has("center_vertical") ? Align::Center : Align::Start;
        }
        if (has("top"))
            a.cross = Align::Start;
        else if (has("bottom"))
            a.cross = Align::End;
    }
    return a;
}

// Children without flex take their hints first, in order, then the rest is divided by flex. With
// 300 available, a hint of 100 and flex values 1 and 3, one part is 50 and the shares are 50 and
// 150.
QList<ViewLayoutRules::Slot> ViewLayoutRules::distributeMain(const QList<FlexItem>& items, int available,
                                                              Align main)
{
    QList<double> sizes(items.size(), 0.0);
    // sizes is what a child covers, slotSizes how far the next child moves on; they differ only
    // for loose content in a tight share.
    QList<double> slotSizes(items.size(), 0.0);
    int totalFlex = 0;
    double used = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const FlexItem& it = items[i];
        if (it.flex > 0) {
            totalFlex += it.flex;
            continue;
        }
        // Earlier children have priority: hints of 200 and 150 in 300 give 200 and 100.
        const double room = qMax(0.0, available - used);
        sizes[i] = qMin<double>(it.hint, room);
        slotSizes[i] = sizes[i];
        used += sizes[i];
    }
    if (totalFlex > 0) {
        const double perFlex = qMax(0.0, available - used) / totalFlex;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const FlexItem& it = items[i];
            if (it.flex <= 0)
                continue;
            const double share = perFlex * it.flex;
            if (it.tight) {
                slotSizes[i] = share;
                // With a share of 150 and a hint of 80 the child covers 80, yet the next one
                // starts 150 further on.
                sizes[i] = it.contentLoose ? qMin<double>(it.hint, share) : share;
            } else {
                // Here the slot shrinks with the child: the next one starts after 80, and the
                // unused 70 is left for the alignment.
                sizes[i] = qMin<double>(it.hint, share);
                slotSizes[i] = sizes[i];
            }
        }
    }
    double total = 0;
    for (double s : slotSizes)
        total += s;
    const double remaining = qMax(0.0, available - total);
    double pos = main == Align::Center ? remaining / 2 : main == Align::End ? remaining : 0;
    QList<Slot> out;
    out.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Both edges are rounded, not the size, so neighbours neither gap nor overlap. Three equal
        // shares of 100 end at 33, 67 and 100, giving widths 33, 34 and 33.
        const int start = int(std::lround(pos));
        const int end = int(std::lround(pos + sizes[i]));
        out.append(Slot{start, end - start});
        pos += slotSizes[i];
    }
    return out;
}

// A tight fill takes the whole room and ignores the hint, which is why ViewLayout can pass 0 for
// it. A loose fill keeps the hint, cut to the room, at the start; without fill the alignment
// decides, so a hint of 30 centred in 100 starts at 35.
ViewLayoutRules::Slot ViewLayoutRules::placeCross(int hint, int available, Align cross, bool fill, bool loose)
{
    const int room = qMax(0, available);
    if (fill && !loose)
        return Slot{0, room};
    const int size = qMin(qMax(0, hint), room);
    if (fill)
        return Slot{0, size};
    switch (cross) {
    case Align::Center:
        return Slot{(room - size) / 2, size};
    case Align::End:
        return Slot{room - size, size};
    case Align::Start:
        break;
    }
    return Slot{0, size};
}

ViewLayoutRules::StackAnchors ViewLayoutRules::stackAnchors(const std::optional<QString>& layoutGravity, double w,
                                                           double h)
{
    StackAnchors a;
    const bool hasG = layoutGravity && !layoutGravity->isEmpty();
    // Without a gravity or a filled axis the child stays unpositioned and, unlike positioned ones,
    // always counts towards the stack's size hint.
    if (!hasG && w != -1 && h != -1)
        return a;
    a.positioned = true;
    const QString g = layoutGravity.value_or(QString());
    // Only the bare word matches here and stretches the child along that edge. "top|" goes to the
    // last branch instead: it pins the top, and the centring below keeps the child at its hint
    // width in the middle.
    if (g == QLatin1String("top")) {
        a.left = a.right = a.top = 0;
    } else if (g == QLatin1String("bottom")) {
        a.left = a.right = a.bottom = 0;
    } else if (g == QLatin1String("left")) {
        a.left = a.top = a.bottom = 0;
    } else if (g == QLatin1String("right")) {
        a.right = a.top = a.bottom = 0;
    } else {
        if (g.contains(QLatin1String("top")))
            a.top = 0;
        if (g.contains(QLatin1String("bottom")))
            a.bottom = 0;
        if (g.contains(QLatin1String("left")))
            a.left = 0;
        if (g.contains(QLatin1String("right")))
            a.right = 0;
    }
    if (w == -1)
        a.left = a.right = 0;
    if (h == -1)
        a.top = a.bottom = 0;
    const bool bothCenters = g.contains(QLatin1String("center|")) && g.contains(QLatin1String("center_horizontal"));
    if (!a.left && !a.right && layoutGravity && !bothCenters) {
        a.center = true;
        a.left = a.right = 0;
    }
    const bool bothCentersV = g.contains(QLatin1String("center|")) && g.contains(QLatin1String("center_vertical"));
    if (!a.top && !a.bottom && layoutGravity && !bothCentersV) {
        a.center = true;
        a.top = a.bottom = 0;
    }
    return a;
}

QRect ViewLayoutRules::stackChildRect(const StackAnchors& a, QSize stack, QSize hint)
{
    if (!a.positioned)
        return QRect(QPoint(0, 0), hint.boundedTo(stack));
    // Resolves one axis. Two anchors give the room between them, or the hint centred in it: 50 in
    // 200 starts at 75. A trailing anchor alone counts back from the far edge, so the same child
    // starts at 150. With one anchor or none the hint is not cut to the stack.
    auto axis = [&](std::optional<int> lead, std::optional<int> trail, int extent, int childHint) -> Slot {
        if (lead && trail) {
            const int room = qMax(0, extent - *lead - *trail);
            if (a.center) {
                const int size = qMin(childHint, room);
                return Slot{*lead + (room - size) / 2, size};
            }
            return Slot{*lead, room};
        }
        if (lead)
            return Slot{*lead, childHint};
        if (trail)
            return Slot{extent - *trail - childHint, childHint};
        return Slot{0, childHint};
    };
    const Slot x = axis(a.left, a.right, stack.width(), hint.width());
    const Slot y = axis(a.top, a.bottom, stack.height(), hint.height());
    return QRect(x.pos, y.pos, x.size, y.size);
}

QList<int> ViewLayoutRules::tableColumnWidths(const QList<QList<int>>& cellWidths, bool stretch, int available)
{
    int columns = 0;
    for (const auto& row : cellWidths)
        columns = qMax(columns, int(row.size()));
    QList<int> widths(columns, 0);
    if (columns == 0)
        return widths;
    if (stretch) {
        const int room = qMax(0, available);
        int given = 0;
        for (int c = 0; c < columns; ++c) {
            // Each column ends at its rounded-down part of the total, so the widths always add up
            // to the room: 100 over three columns gives 33, 33 and 34. The 64-bit product keeps
            // wide tables from overflowing.
            const int end = int(qint64(room) * (c + 1) / columns);
            widths[c] = end - given;
            given = end;
        }
        return widths;
    }
    // Each column is as wide as its widest cell, and short rows simply add nothing to the later
    // ones: rows {10, 40} and {25} give 25 and 40.
    for (const auto& row : cellWidths)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = qMax(widths[c], row[c]);
    return widths;
}

int ViewLayoutRules::tableCellCount(const QList<int>& rowCellCounts)
{
    // Every row must have the same number of cells: the longest row decides,
    // so that no cell is ever cut.
    int n = 0;
    for (int c : rowCellCounts)
        n = qMax(n, c);
    return n;
}

// Splits the look of a container between a box and the tap surface so that the background is
// painted by one of them. A red background with a tap listener gives no fill and a red surface;
// with only a long tap the box is red and the surface transparent.
ViewLayoutRules::ContainerPaint ViewLayoutRules::containerPaint(const ContainerInput& in)
{
    ContainerPaint p;
    if (in.withContainer) {
        std::optional<QColor> colour = in.background;
        if (in.hasTap)
            colour.reset(); // the tap surface carries the background
        std::optional<BoxDecoration> decoration = in.decoration;
        // A border or a corner radius needs a decoration, so one is made up. It takes the colour
        // over, and the plain fill is dropped.
        if (!decoration && (in.borderRadius || in.border)) {
            BoxDecoration d;
            d.color = colour;
            if (in.border) {
                d.borderColor = in.border;
                d.borderWidth = 1;
            }
            d.borderRadius = in.borderRadius.value_or(0);
            decoration = d;
            colour.reset();
        }
        // A decoration given by the view replaces the plain background altogether.
        if (decoration || !in.withContainerBackgroundColor)
            colour.reset();
        p.fill = colour;
        p.decoration = decoration;
    }
    if (in.withInkWell && (in.hasTap || in.hasLongTap)) {
        p.surface = true;
        p.surfaceColor = in.hasTap ? in.background.value_or(QColor(Qt::transparent)) : QColor(Qt::transparent);
        // Without a tap there is nothing to press briefly, so hovering shows no highlight.
        p.transparentHover = !in.hasTap;
    }
    return p;
}
