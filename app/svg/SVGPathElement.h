#pragma once

#include "svg/SVGPathCommand.h"
#include "svg/SVGPathElementData.h"

#include <QPainterPath>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPen;
class SVGDoc;

/// A line or area of a layer, drawn from SVG path data that is loaded from
/// the module and read on first need.
class SVGPathElement {
public:
    double lonX = 0;
    double latY = 0;
    double maxLonX = 0;
    double maxLatY = 0;
    int minZoom = 0;
    int maxZoom = 99;
    std::unique_ptr<SVGPathElementData> data;
    std::vector<std::unique_ptr<SVGPathCommand>> pathV;
    std::optional<QString> pathData;
    /// In world pixels of the zoom it was built for; the painter shifts it by the map position.
    std::optional<QPainterPath> generalPath;
    std::weak_ptr<SVGDoc> svgDoc;
    int svg_elem_id = -1;
    QString name;
    bool isVisible = true;
    /// Set once the element's data proved broken: it was logged and is skipped from then on.
    bool failed = false;

    /// Appends the commands of a path-data text to pathV.
    void parsePathData(const QString& text);
    /// The count of numbers a command letter takes; -1 for any other character.
    static int getCmdLength(QChar letter);
    /// Appends the command of a letter made from the first numbers of a.
    void pathAdd(QChar letter, const double* a);
    /// Loads and reads the path data once, and rebuilds generalPath when the
    /// layer's scale or the arrow shortening changed since the last build.
    void buildPath2(double lineWidth);
    /// Loads the style record once; throws for a module that lacks its columns.
    void checkData();
    /// Draws the arrow head of the path with the paint's colour.
    void fillArrowPath(QPainter& canvas, QPen& paint, double lineWidth);
    /// Drops the commands, the text and the built path (the view does this for paths far from the screen).
    void releasePathData();
    QString toString() const;

private:
    /// The anchor of the arrow head in the coordinates generalPath uses.
    QPointF arrowAnchor(const SVGDoc& doc) const;

    bool m_parsed = false;
    double m_builtScale = -1;
    double m_builtTx = 0;
    double m_builtTy = 0;
    double m_builtShortening = -1;
};
