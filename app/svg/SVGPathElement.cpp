/*
 * Reads the path text and style of one map element, builds the drawable path from them and draws
 * its arrow head. buildPath2 drives the work: checkData loads the style once, parsePathData turns
 * the text into commands in pathV, and each command appends itself to generalPath. The result is
 * kept until scale, world translation or arrow shortening changes. fillArrowPath uses the commands
 * in pathV without parsing text itself, so for an element read from the database it must come
 * after buildPath2. releasePathData drops the text, the commands and the built path, but keeps the
 * style.
 */
#include "svg/SVGPathElement.h"

#include "db/MyMapDb.h"
#include "svg/SVGDoc.h"
#include "svg/SVGPathBuildHistory.h"
#include "svg/SVGStyleCells.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"
#include "util/MyUtilConvert.h"

#include <QPainter>
#include <QtMath>

#include <array>
#include <cmath>

namespace {

// The longest command, A, takes 7 numbers, and one surplus number can be stored behind a full set
// before the next letter, so this must be at least 8.
constexpr int kSvgNumberBuffer = 10;

bool isSvgNumberStart(QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }

} // namespace

// Gives how many numbers a command letter takes. Zero is a real command (close), while -1 means
// the character is no command and so acts as a separator.
int SVGPathElement::getCmdLength(QChar letter)
{
    switch (letter.unicode()) {
    case 'M': case 'm': case 'L': case 'l': case 'T': case 't':
        return 2;
    case 'H': case 'h': case 'V': case 'v':
        return 1;
    case 'Q': case 'q': case 'S': case 's':
        return 4;
    case 'C': case 'c':
        return 6;
    case 'A': case 'a':
        return 7;
    case 'Z': case 'z':
        return 0;
    default:
        return -1;
    }
}

// Collects numbers until a letter, a full set or the end of the text completes a command. In "M10
// 20 30 40L5,6" the space after 30 finds two numbers stored and adds M(10, 20); the letter L
// stores 40 and adds L(30, 40); the final 6 is stored and adds L(5, 6).
void SVGPathElement::parsePathData(const QString& text)
{
    QString number;
    std::array<double, kSvgNumberBuffer> buffer{};
    int n = 0;
    QChar current;
    bool hasCurrent = false;
    int length = 0;
    QChar previous = u' ';
    // Numbers that pile up without a command (before the first letter, after
    // a repeated close) would run past the buffer: the reading stops there.
    const auto store = [&](int at) {
        if (at >= kSvgNumberBuffer)
            return false;
        buffer[at] = MyUtilConvert::stringToDouble(number);
        number.clear();
        return true;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        const bool last = i == size - 1;
        // An exponent belongs to the number, so "1e-5" stays one number, whereas the minus in
        // "10-5" starts a second one.
        const bool numberChar = isSvgNumberStart(c) || (c == u'e' && isSvgNumberStart(previous))
                             || (c == u'-' && previous == u'e');
        const int cmdLength = numberChar ? -1 : getCmdLength(c);
        const bool command = !numberChar && cmdLength >= 0;
        if (numberChar)
            number += c;
        if (command || last) {
            if (!number.isEmpty() && !store(n))
                return;
            if (hasCurrent)
                pathAdd(current, buffer.data());
            // A letter that ends the text, such as a final z, has no later character to complete
            // it, so it is added at once, after the command before it.
            if (last && command)
                pathAdd(c, buffer.data());
            n = 0;
            if (command) {
                current = c;
                hasCurrent = true;
                length = cmdLength;
            }
        } else if (!numberChar) {
            if (!number.isEmpty()) {
                // The set is already full, so this number begins a repeat of the same command
                // without a new letter.
                if (n == length) {
                    if (hasCurrent) {
                        pathAdd(current, buffer.data());
                        // By the SVG rules, further pairs after a move are lines, relative or
                        // absolute like the move.
                        if (current == u'M')
                            current = u'L';
                        else if (current == u'm')
                            current = u'l';
                    }
                    n = 0;
                }
                if (!store(n))
                    return;
                ++n;
            }
            // The minus both ends the number before it, stored above, and opens the next one.
            if (c == u'-')
                number = QStringLiteral("-");
        }
        previous = c;
    }
}

// Reads up to seven values from the array, depending on the letter; the caller must supply that
// many.
void SVGPathElement::pathAdd(QChar letter, const double* a)
{
    const bool rel = letter.isLower() && letter != u'z';
    std::unique_ptr<SVGPathCommand> cmd;
    switch (letter.toUpper().unicode()) {
    case 'M':
        cmd = std::make_unique<SVGPathMoveTo>(rel, a[0], a[1]);
        break;
    case 'L':
        cmd = std::make_unique<SVGPathLineTo>(rel, a[0], a[1]);
        break;
    case 'H':
        cmd = std::make_unique<SVGPathHorizontal>(rel, a[0]);
        break;
    case 'V':
        cmd = std::make_unique<SVGPathVertical>(rel, a[0]);
        break;
    case 'A':
        cmd = std::make_unique<SVGPathArc>(rel, a[0], a[1], a[2], a[3] == 1, a[4] == 1, a[5], a[6]);
        break;
    case 'Q':
        cmd = std::make_unique<SVGPathQuadratic>(rel, a[0], a[1], a[2], a[3]);
        break;
    case 'T':
        cmd = std::make_unique<SVGPathQuadraticSmooth>(rel, a[0], a[1]);
        break;
    case 'C':
        cmd = std::make_unique<SVGPathCubic>(rel, a[0], a[1], a[2], a[3], a[4], a[5]);
        break;
    case 'S':
        // The text gives the control point before the end point, but the constructor takes the end
        // point first, hence the swapped indices.
        cmd = std::make_unique<SVGPathCubicSmooth>(rel, a[2], a[3], a[0], a[1]);
        break;
    case 'Z':
        cmd = std::make_unique<SVGPathTerminal>();
        break;
    default:
        throw MyException(QStringLiteral("Invalid path element"));
    }
    pathV.push_back(std::move(cmd));
}

void SVGPathElement::checkData()
{
    if (data)
        return;
    // Set before the cells are read, so that callers can use data even when no cells are found.
    // Later calls then return early and the defaults stay.
    data = std::make_unique<SVGPathElementData>();
    const auto doc = svgDoc.lock();
    auto cells = SVGStyleCells::ofElement(doc.get(), svg_elem_id);
    if (!cells)
        return;
    MyMapDb& db = *doc->mapDb;
    SVGPathElementData& d = *data;
    d.widthZoom = cells->integer(db.getSVGELEMOTHER_WIDTH_ZOOM(), 0);
    d.fillColor = cells->optionalColor(db.getSVGELEMOTHER_FILL_COLOR());
    d.fillColorAlpha = cells->optionalLong(db.getSVGELEMOTHER_FILL_COLOR_ALPHA());
    d.lineColor = cells->optionalColor(db.getSVGELEMOTHER_LINE_COLOR());
    d.lineColorAlpha = cells->optionalLong(db.getSVGELEMOTHER_LINE_COLOR_ALPHA());
    d.lineWidth = cells->requiredDouble(db.getSVGELEMOTHER_LINE_WIDTH(), "line width");
    d.maxLineWidth = cells->requiredDouble(db.getSVGELEMOTHER_MAX_LINE_WIDTH(), "maximum line width");
    d.lineType = int(cells->requiredDouble(db.getSVGELEMOTHER_LINE_TYPE(), "line type"));
    d.lineOutlineColor = cells->optionalColor(db.getSVGELEMOTHER_LINE_OUTLINE_COLOR());
    d.lineOutlineWidth = cells->requiredDouble(db.getSVGELEMOTHER_LINE_OUTLINE_WIDTH(), "outline width");
    d.pathType = cells->integer(db.getSVGELEMOTHER_PATH_TYPE(), 0);
    d.pathArrowRotation = cells->integer(db.getSVGELEMOTHER_PATH_ARROW_ROTATION(), 0);
    d.fillColor = SVGStyleCells::withAlpha(d.fillColor, d.fillColorAlpha);
    d.lineColor = SVGStyleCells::withAlpha(d.lineColor, d.lineColorAlpha);
    // The outline has no opacity column read here; it shares the line's, so both fade together.
    d.lineOutlineColor = SVGStyleCells::withAlpha(d.lineOutlineColor, d.lineColorAlpha);
}

void SVGPathElement::buildPath2(double lineWidth)
{
    checkData();
    const auto doc = svgDoc.lock();
    // The text is fetched only when neither commands nor text are held. An id of -1 marks an
    // element with no row to read.
    if (pathV.empty() && !pathData && svg_elem_id != -1 && doc && doc->mapDb) {
        MyMapDb& db = *doc->mapDb;
        MyDataStore* store = db.getSvgElemPathDataDS();
        if (!store)
            throw MyException(QStringLiteral("The map module has no path data."));
        pathData = store->getStringValueAt(svg_elem_id, db.getSVGELEMPATHDATA_PATHDATA());
    }
    // m_parsed keeps text that yields no commands from being parsed again on each call; the scale
    // of -1 forces a rebuild.
    if (pathV.empty() && pathData && !m_parsed) {
        parsePathData(*pathData);
        m_parsed = true;
        m_builtScale = -1;
    }

    const double scale = doc ? doc->scaleX : 1;
    const double tx = doc ? doc->worldTranslateX : 0;
    const double ty = doc ? doc->worldTranslateY : 0;
    // How far the line's end is pulled back to make room for the arrow head: 12 pixels for a width
    // of 10, and nothing up to a width of about 1.43.
    const double shortening = std::max(0.0, 1.4 * lineWidth - 2);
    if (generalPath && m_builtScale == scale && m_builtTx == tx && m_builtTy == ty && m_builtShortening == shortening)
        return;
    if (!generalPath)
        generalPath.emplace();
    else
        generalPath->clear();
    m_builtScale = scale;
    m_builtTx = tx;
    m_builtTy = ty;
    m_builtShortening = shortening;

    SVGPathBuildHistory history;
    const double theta = qDegreesToRadians(double(data->pathArrowRotation));
    const int lastIndex = int(pathV.size()) - 1;
    for (int i = 0; i <= lastIndex; ++i) {
        const SVGPathCommand& cmd = *pathV[size_t(i)];
        double dx = 0;
        double dy = 0;
        // Type 1 has its arrow at the first command and type 2 at the last. That end moves back
        // against the arrow's direction: rotation 0 shifts it left, 90 shifts it up. The shift
        // goes in through the translation, so the control points of an absolute curve move along
        // with its end.
        if ((data->pathType == 1 && i == 0) || (data->pathType == 2 && i == lastIndex)) {
            dx = -shortening * std::cos(theta);
            dy = -shortening * std::sin(theta);
        }
        // A path must open with a move, or QPainterPath would start it at (0, 0). Any other first
        // command is replaced by a move to its end point and draws nothing itself.
        if (i == 0 && !dynamic_cast<const SVGPathMoveTo*>(&cmd)) {
            SVGPathMoveTo(false, cmd.getX(), cmd.getY()).appendPath(*generalPath, history, tx + dx, ty + dy, scale, scale);
            continue;
        }
        cmd.appendPath(*generalPath, history, tx + dx, ty + dy, scale, scale);
    }
}

// Gives the arrow's end of the path without the shortening. The caller must have loaded data and
// checked that pathV is not empty, since front and back need an element.
QPointF SVGPathElement::arrowAnchor(const SVGDoc& doc) const
{
    const SVGPathCommand* cmd = nullptr;
    if (data->pathType == 1)
        cmd = pathV.front().get();
    else if (data->pathType == 2)
        cmd = pathV.back().get();
    if (!cmd) // the view's origin, in the world pixels the paths are drawn in
        return {doc.worldTranslateX - doc.translateX, doc.worldTranslateY - doc.translateY};
    return {cmd->getX() * doc.scaleX + doc.worldTranslateX, cmd->getY() * doc.scaleY + doc.worldTranslateY};
}

void SVGPathElement::fillArrowPath(QPainter& canvas, QPen& paint, double lineWidth)
{
    checkData();
    const auto doc = svgDoc.lock();
    if (pathV.empty() || !doc)
        return;
    // The head is a notched shape laid out pointing right, its size tied to the line width. With
    // width 10, anchor (100, 50) and rotation 0, e is 4, bx is 96 and x is 86: the shape runs from
    // about 84.7 to its tip at 90, and from 46 to 54 in height. The pen's stroke then widens it.
    const double e = 0.4 * lineWidth;
    const QPointF anchor = arrowAnchor(*doc);
    const double theta = qDegreesToRadians(double(data->pathArrowRotation));
    const double bx = anchor.x() - e * std::cos(theta);
    const double by = anchor.y() - e * std::sin(theta);
    const double x = bx - lineWidth;
    const double f = x - e / 3;

    QPainterPath arrow;
    SVGPathBuildHistory history;
    // The coordinates are already final pixels, so the commands get the identity transform.
    SVGPathMoveTo(false, f, by - e).appendPath(arrow, history, 0, 0, 1, 1);
    SVGPathLineTo(false, x, by).appendPath(arrow, history, 0, 0, 1, 1);
    SVGPathLineTo(false, f, by + e).appendPath(arrow, history, 0, 0, 1, 1);
    SVGPathLineTo(false, x + e, by).appendPath(arrow, history, 0, 0, 1, 1);
    SVGPathLineTo(false, f, by - e).appendPath(arrow, history, 0, 0, 1, 1);
    SVGPathTerminal().appendPath(arrow, history, 0, 0, 1, 1);

    canvas.save();
    // Turns the right-pointing shape around (bx, by); save and restore keep the rotation from
    // affecting later drawing.
    if (data->pathArrowRotation != 0) {
        canvas.translate(bx, by);
        canvas.rotate(data->pathArrowRotation);
        canvas.translate(-bx, -by);
    }
    canvas.strokePath(arrow, paint);
    canvas.restore();
}

// Frees the memory of a path not needed for now. The next buildPath2 reads and parses the text
// again, which works only for an element with a database row; with an id of -1 it has nothing to
// refill pathV from.
void SVGPathElement::releasePathData()
{
    generalPath.reset();
    pathData.reset();
    pathV.clear();
    m_parsed = false;
    m_builtScale = -1;
}

// Reports what is currently held without loading anything, so calling it leaves the element's
// state unchanged.
QString SVGPathElement::toString() const
{
    const auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("lonX: ") + QString::number(lonX) + QStringLiteral(" latY: ") + QString::number(latY)
         + QStringLiteral(" maxLonX: ") + QString::number(maxLonX) + QStringLiteral(" maxLatY: ")
         + QString::number(maxLatY) + QStringLiteral(" minZoom: ") + QString::number(minZoom)
         + QStringLiteral(" maxZoom: ") + QString::number(maxZoom) + QStringLiteral(" data: ")
         + (data ? QStringLiteral("loaded") : QStringLiteral("null")) + QStringLiteral("  generalPath: ")
         + (generalPath ? QString::number(generalPath->elementCount()) : QStringLiteral("null"))
         + QStringLiteral(" svg_elem_id: ") + QString::number(svg_elem_id) + QStringLiteral(" name> ") + name
         + QStringLiteral(" isVisible: ") + b(isVisible);
}
