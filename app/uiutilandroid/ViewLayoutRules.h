#pragma once

#include "uiutilandroid/BoxDecoration.h"
#include "uiutilandroid/EdgeInsets.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <climits>
#include <optional>

/// The layout decisions of the view layer as plain functions of numbers and
/// texts, so that they can be checked without a screen. The widgets and the
/// box layout only gather their inputs and apply the answers.
class ViewLayoutRules {
public:
    enum class Align { Start, Center, End };

    // ---- Gravity texts ----

    /// The text with "|" appended unless it already ends with one.
    static QString withTrailingBar(const QString& gravity);
    /// Whether the text holds one of the seven probes ("top", "bottom",
    /// "left", "right", "center|", "center_horizontal", "center_vertical").
    static bool isKnownGravity(const QString& gravity);

    // ---- Sizes ----

    /// The size a control reads: the view's value when set, else the
    /// control's; -2 reads as -1 when the control needs its parent's extent.
    static double readConstraint(std::optional<int> viewValue, int controlValue, bool need);

    struct SizeBounds {
        std::optional<int> minWidth;
        std::optional<int> maxWidth;
        std::optional<int> minHeight;
        std::optional<int> maxHeight;
        bool isEmpty() const { return !minWidth && !maxWidth && !minHeight && !maxHeight; }
        bool operator==(const SizeBounds&) const = default;
    };
    /// The size bounds step: a positive size is fixed; otherwise the control's
    /// minimum and maximum; a view maximum replaces every other maximum. A
    /// minimum above its maximum is clamped to it.
    static SizeBounds sizeBounds(double w, double h, std::optional<int> minWidth, std::optional<int> minHeight,
                                 std::optional<int> maxWidth, std::optional<int> maxHeight,
                                 std::optional<int> viewMaxWidth, std::optional<int> viewMaxHeight);

    /// Paddings: all is a lower bound of each side; unset left/right sides
    /// take the defaults when all is unset; the plus values are added. None
    /// when nothing at all is set.
    static std::optional<EdgeInsets> paddingInsets(std::optional<int> all, std::optional<int> left,
                                                   std::optional<int> top, std::optional<int> right,
                                                   std::optional<int> bottom,
                                                   std::optional<int> defPaddingLeft = std::nullopt,
                                                   std::optional<int> defPaddingRight = std::nullopt,
                                                   std::optional<int> plusPaddingLeft = std::nullopt,
                                                   std::optional<int> plusPaddingRight = std::nullopt);
    /// Margins: all (the control's) is a lower bound of each side; none when
    /// nothing is set.
    static std::optional<EdgeInsets> marginInsets(std::optional<int> all, std::optional<int> left,
                                                  std::optional<int> top, std::optional<int> right,
                                                  std::optional<int> bottom);

    // ---- Flex share in a row or column ----

    /// How a child sits in its row or column parent.
    struct FlexChoice {
        /// Share of the parent's free main-axis room; 0: none (own size).
        int flex = 0;
        /// A tight share is taken whole; a loose one may stay smaller.
        bool tight = true;
        /// Whether the child fills the parent's cross axis.
        bool crossFill = false;
        /// With crossFill: the child may stay narrower than the cross axis.
        bool crossLoose = false;
        /// With a tight share: the content may stay smaller than its share.
        bool contentLoose = false;
        bool operator==(const FlexChoice&) const = default;
    };
    /// What the flex step reads of a child and its parent.
    struct FlexInput {
        /// The constraints: -1 fills, -2 wraps, -3 is a loose share, else a fixed size.
        double w = -2;
        double h = -2;
        int weight = 0;
        bool maxWidthParamSet = false;
        bool needWidth = false;
        bool needHeight = false;
        bool parentIsRow = false;
        bool parentIsColumn = false;
        bool parentIsStack = false;
    };
    /// The flex step for a child whose constraints read w and h.
    static FlexChoice flexChoice(const FlexInput& in);

    struct LinearAlignment {
        Align main = Align::Start;
        Align cross = Align::Start;
        bool operator==(const LinearAlignment&) const = default;
    };
    /// The alignments of a row or column from its gravity text.
    static LinearAlignment linearAlignment(const std::optional<QString>& gravity, bool column);

    struct Slot {
        int pos = 0;
        int size = 0;
        bool operator==(const Slot&) const = default;
    };
    struct FlexItem {
        /// Natural main-axis size, already within min and max.
        int hint = 0;
        int min = 0;
        int max = INT_MAX;
        int flex = 0;
        bool tight = true;
        bool contentLoose = false;
    };
    /// Main-axis positions and sizes: fixed children first, the free room
    /// shared by flex, what is left over placed by the alignment. Children
    /// that do not fit are cut to the room that remains.
    static QList<Slot> distributeMain(const QList<FlexItem>& items, int available, Align main);
    /// Cross-axis position and size of one child.
    static Slot placeCross(int hint, int available, Align cross, bool fill, bool loose);

    // ---- Stacks ----

    struct StackAnchors {
        std::optional<int> left;
        std::optional<int> top;
        std::optional<int> right;
        std::optional<int> bottom;
        bool center = false;
        /// Whether the child is positioned at all (else it sits at the top left).
        bool positioned = false;
        bool operator==(const StackAnchors&) const = default;
    };
    /// The anchors of a child in a stack from its layout gravity and sizes.
    static StackAnchors stackAnchors(const std::optional<QString>& layoutGravity, double w, double h);
    /// The child's rectangle in a stack of the given size.
    static QRect stackChildRect(const StackAnchors& anchors, QSize stack, QSize childHint);

    // ---- Tables ----

    /// Column widths: each column as wide as its widest cell, or equal shares
    /// of the available width when stretched.
    static QList<int> tableColumnWidths(const QList<QList<int>>& cellWidths, bool stretch, int available);
    /// The number of cells every row of a table gets.
    static int tableCellCount(const QList<int>& rowCellCounts);

    // ---- Background, border and tap surface ----

    struct ContainerPaint {
        /// The padding box's plain fill.
        std::optional<QColor> fill;
        std::optional<BoxDecoration> decoration;
        /// Whether a tap surface is built, and the colour it is filled with.
        bool surface = false;
        QColor surfaceColor = Qt::transparent;
        /// Hover colour of the surface: transparent with only a long tap.
        bool transparentHover = false;
    };
    struct ContainerInput {
        std::optional<QColor> background;
        bool hasTap = false;
        bool hasLongTap = false;
        std::optional<BoxDecoration> decoration;
        std::optional<double> borderRadius;
        /// Colour of the one-pixel border, when the view has one.
        std::optional<QColor> border;
        bool withContainer = true;
        bool withContainerBackgroundColor = true;
        bool withInkWell = true;
    };
    /// Who paints the background: the padding box, its decoration or the tap surface.
    static ContainerPaint containerPaint(const ContainerInput& in);

    // ---- Pop-up window ----

    struct PopupPlacement {
        /// Offset of the content from the requested point.
        QPoint offset;
        /// Upper bound of the content's width, when it had to be narrowed.
        std::optional<int> maxWidth;
    };
    /// Keeps pop-up content on the screen: narrows content that would run
    /// over the right edge (shifting it left when less than 150 remain) and
    /// flips content that would run over the bottom above the point. The
    /// content height after narrowing comes from heightForWidth.
    template <class HeightForWidth>
    static PopupPlacement popupPlacement(QPoint reference, QSize child, QSize screen, QPoint currentOffset,
                                         HeightForWidth heightForWidth)
    {
        PopupPlacement p{currentOffset, std::nullopt};
        int height = child.height();
        if (reference.x() + child.width() > screen.width()) {
            int room = screen.width() - reference.x() - 5;
            if (room < 150) {
                p.offset = QPoint(room - 150, 10);
                room = 150;
            }
            p.maxWidth = room;
            height = heightForWidth(room);
        }
        if (reference.y() + height > screen.height() && reference.y() - height > 50)
            p.offset = QPoint(p.offset.x(), -height - 10);
        return p;
    }
};
