// Reading path data into commands and building drawable paths from them.

#include "svg/SVGDoc.h"
#include "svg/SVGPathBuildHistory.h"
#include "svg/SVGPathCommand.h"
#include "svg/SVGPathElement.h"

#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>
#include <random>

namespace {

QString num(double v) { return QString::number(v, 'g', 6); }

/// The commands as "M10,20 L30,40 Z": the letter (lower case when relative) and the numbers as written.
QString describe(const SVGPathElement& e)
{
    QStringList parts;
    for (const auto& c : e.pathV) {
        const auto letter = [&](char upper) {
            return QString(QChar(c->isRelative() ? QChar(upper).toLower() : QChar(upper)));
        };
        if (auto* m = dynamic_cast<const SVGPathMoveTo*>(c.get()))
            parts << letter('M') + num(m->x) + u',' + num(m->y);
        else if (auto* l = dynamic_cast<const SVGPathLineTo*>(c.get()))
            parts << letter('L') + num(l->x) + u',' + num(l->y);
        else if (auto* h = dynamic_cast<const SVGPathHorizontal*>(c.get()))
            parts << letter('H') + num(h->x);
        else if (auto* v = dynamic_cast<const SVGPathVertical*>(c.get()))
            parts << letter('V') + num(v->y);
        else if (auto* a = dynamic_cast<const SVGPathArc*>(c.get()))
            parts << letter('A') + QStringList{num(a->rx), num(a->ry), num(a->xAxisRotation), num(a->largeArc),
                                                num(a->sweep), num(a->x), num(a->y)}
                                        .join(u',');
        else if (auto* q = dynamic_cast<const SVGPathQuadratic*>(c.get()))
            parts << letter('Q') + QStringList{num(q->x1), num(q->y1), num(q->x), num(q->y)}.join(u',');
        else if (auto* t = dynamic_cast<const SVGPathQuadraticSmooth*>(c.get()))
            parts << letter('T') + num(t->x) + u',' + num(t->y);
        else if (auto* cu = dynamic_cast<const SVGPathCubic*>(c.get()))
            parts << letter('C')
                         + QStringList{num(cu->x1), num(cu->y1), num(cu->x2), num(cu->y2), num(cu->x), num(cu->y)}
                               .join(u',');
        else if (auto* s = dynamic_cast<const SVGPathCubicSmooth*>(c.get()))
            parts << letter('S') + QStringList{num(s->x2), num(s->y2), num(s->x), num(s->y)}.join(u',');
        else if (dynamic_cast<const SVGPathTerminal*>(c.get()))
            parts << QStringLiteral("Z");
    }
    return parts.join(u' ');
}

QString parsed(const QString& text)
{
    SVGPathElement e;
    e.parsePathData(text);
    return describe(e);
}

bool allFinite(const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto el = path.elementAt(i);
        if (!std::isfinite(el.x) || !std::isfinite(el.y))
            return false;
    }
    return true;
}

/// An element on a layer of the given scale and translation, read from the text.
struct Built {
    std::shared_ptr<SVGDoc> doc = std::make_shared<SVGDoc>(QStringLiteral("t"), nullptr, 0);
    std::shared_ptr<SVGPathElement> element = std::make_shared<SVGPathElement>();

    Built(const QString& text, double scale = 1, double tx = 0, double ty = 0)
    {
        doc->scaleX = doc->scaleY = scale;
        doc->worldTranslateX = tx;
        doc->worldTranslateY = ty;
        element->svgDoc = doc;
        element->pathData = text;
    }
    const QPainterPath& build(double lineWidth = 1)
    {
        element->buildPath2(lineWidth);
        return *element->generalPath;
    }
};

} // namespace

TEST(PathData, ReadsTheCommandsOfTheText)
{
    struct Case {
        const char* text;
        const char* commands;
    };
    const Case cases[] = {
        {"M10 20L30 40z", "M10,20 L30,40 Z"},
        // A repeated move becomes a line.
        {"M 10,20 30,40 50,60", "M10,20 L30,40 L50,60"},
        {"m 10 10 l 5 0", "m10,10 l5,0"},
        {"m 1 2 3 4", "m1,2 l3,4"},
        // A minus ends a number and starts the next; an exponent keeps its sign.
        {"L1-2", "L1,-2"},
        {"M1e-5 2", "M1e-05,2"},
        // "E" is no exponent here: two numbers.
        {"M1E5", "M1,5"},
        {"M+5 6", "M5,6"},
        {"M1.5.5 2", "M0,2"},
        {"M1e 2", "M0,2"},
        {"C 1 2 3 4 5 6 7 8 9 10 11 12", "C1,2,3,4,5,6 C7,8,9,10,11,12"},
        // A command short of numbers takes the older values at the missing places.
        {"Q 1 2 3 4 5 Z", "Q1,2,3,4 Q5,2,3,4 Z"},
        {"M 1 2 L 3", "M1,2 L3,2"},
        {"A 10 10 0 1 0 50 50", "A10,10,0,1,0,50,50"},
        // Only the value 1 sets a flag.
        {"A 10 10 30 2 1 5 5", "A10,10,30,0,1,5,5"},
        {"H 5 V 6 h1 v2", "H5 V6 h1 v2"},
        {"T 1 2 t 3 4", "T1,2 t3,4"},
        {"S 1 2 3 4", "S1,2,3,4"},
        {"M 1 2 z", "M1,2 Z"},
        {"M1,2Z", "M1,2 Z"},
        {"", ""},
        // Numbers before the first letter are never emitted.
        {"1 2 3", ""},
        {"5 6 M 1 2", "M1,2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsed(QString::fromLatin1(c.text)), QString::fromLatin1(c.commands)) << c.text;
}

TEST(PathData, CommandLengths)
{
    const std::pair<char, int> cases[] = {{'M', 2}, {'m', 2}, {'L', 2}, {'T', 2}, {'H', 1}, {'v', 1}, {'Q', 4},
                                          {'s', 4}, {'C', 6}, {'a', 7}, {'Z', 0}, {'z', 0}, {'E', -1}, {'e', -1},
                                          {',', -1}, {'x', -1}, {'+', -1}};
    for (const auto& [letter, length] : cases)
        EXPECT_EQ(SVGPathElement::getCmdLength(QChar(letter)), length) << letter;
    SVGPathElement e;
    const double numbers[10] = {};
    EXPECT_THROW(e.pathAdd(QChar(u'x'), numbers), std::exception);
}

TEST(PathData, NumbersThatPileUpStopTheReadingInsteadOfOverrunning)
{
    // Before the first letter, and after a repeated close, numbers are never emitted.
    EXPECT_EQ(parsed(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 M 1 2")), QString());
    // The close is emitted at the first number after it; the numbers after that pile up.
    EXPECT_EQ(parsed(QStringLiteral("M0 0 Z 1 2 3 4 5 6 7 8 9 10 11 12")), QStringLiteral("M0,0 Z"));
}

TEST(PathBuild, TransformsAbsoluteAndRelativePoints)
{
    // The first relative move is taken as absolute; a relative line moves by the scaled offset only.
    Built b(QStringLiteral("m 10 10 l 5 0"), 2, 100, 50);
    const QPainterPath& path = b.build();
    ASSERT_EQ(path.elementCount(), 2);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(120, 70));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(130, 70));

    // A path that starts with a line starts with a move to its point and draws no line for it.
    Built line(QStringLiteral("L 5 5"), 2, 1, 1);
    const QPainterPath& p2 = line.build();
    ASSERT_EQ(p2.elementCount(), 1);
    EXPECT_TRUE(p2.elementAt(0).isMoveTo());
    EXPECT_EQ(QPointF(p2.elementAt(0)), QPointF(11, 11));
}

TEST(PathBuild, SmoothCurvesReflectTheLastKnotOfThisPath)
{
    QPainterPath path;
    SVGPathBuildHistory h;
    SVGPathMoveTo(false, 10, 10).appendPath(path, h, 0, 0, 1, 1);
    SVGPathLineTo(false, 20, 20).appendPath(path, h, 0, 0, 1, 1);
    // No curve before: the knot of a new history is (0, 0).
    SVGPathQuadraticSmooth(false, 30, 30).appendPath(path, h, 0, 0, 1, 1);
    EXPECT_EQ(h.lastKnot.x, 40);
    EXPECT_EQ(h.lastKnot.y, 40);
    // Lines leave the knot alone; the next smooth cubic reflects it.
    SVGPathLineTo(false, 50, 30).appendPath(path, h, 0, 0, 1, 1);
    SVGPathCubicSmooth(false, 60, 60, 55, 50).appendPath(path, h, 0, 0, 1, 1);
    EXPECT_EQ(h.lastKnot.x, 55);
    EXPECT_EQ(h.lastKnot.y, 50);
    // A close returns to the sub-path's start.
    SVGPathTerminal().appendPath(path, h, 0, 0, 1, 1);
    EXPECT_EQ(h.lastPoint.x, 10);
    EXPECT_EQ(h.lastPoint.y, 10);
}

TEST(PathBuild, ArcsStayFiniteAndEndAtTheirPoint)
{
    struct Case {
        double x0, y0, rx, ry, angle;
        bool large, sweep;
        double x, y;
        int added;  // path elements appended: -1 for "a curve"
    };
    const Case cases[] = {
        {0, 0, 0, 10, 0, false, false, 10, 0, 1},     // zero radius: a straight line
        {5, 5, 10, 10, 0, false, false, 5, 5, 0},     // same point: nothing
        {0, 0, 5, 5, 0, false, true, 10, 0, -1},      // radii just reach: no rounding below zero
        {0, 0, 1, 1, 0, true, true, 10, 0, -1},       // radii too small: enlarged
        {0, 0, 0.001, 0.002, 45, false, false, 3, 4, -1},
        {0, 0, 1e-12, 1e-12, 0, false, true, 1e-9, 0, -1},
        {0, 0, 7, 3, -370, true, false, -4, 9, -1},
        {1e6, 1e6, 0.5, 0.5, 90, false, true, 1e6 + 1, 1e6, -1},
    };
    for (const Case& c : cases) {
        QPainterPath path;
        path.moveTo(c.x0, c.y0);
        SVGPathArc::arcTo(path, c.x0, c.y0, c.rx, c.ry, c.angle, c.large, c.sweep, c.x, c.y);
        EXPECT_TRUE(allFinite(path)) << c.rx << " " << c.x;
        if (c.added >= 0) {
            EXPECT_EQ(path.elementCount() - 1, c.added) << c.rx << " " << c.x;
        } else {
            ASSERT_GT(path.elementCount(), 1);
            EXPECT_NEAR(path.currentPosition().x(), c.x, 1e-9);
            EXPECT_NEAR(path.currentPosition().y(), c.y, 1e-9);
        }
    }
}

TEST(PathBuild, HalfCircleArcPassesThroughItsTop)
{
    // From (0, 0) to (20, 0) with radius 10, sweep on: the arc runs through (10, -10) or (10, 10).
    QPainterPath path;
    path.moveTo(0, 0);
    SVGPathArc::arcTo(path, 0, 0, 10, 10, 0, false, true, 20, 0);
    const QPointF mid = path.pointAtPercent(0.5);
    EXPECT_NEAR(mid.x(), 10, 0.05);
    EXPECT_NEAR(std::abs(mid.y()), 10, 0.05);
}

TEST(PathBuild, ArrowShorteningMovesOnlyAbsoluteEnds)
{
    // Path type 2 pulls the last point back along the arrow by 1.4 w - 2.
    Built abs(QStringLiteral("M 0 0 L 100 0"));
    abs.element->checkData();
    abs.element->data->pathType = 2;
    const QPainterPath& p = abs.build(10);
    EXPECT_EQ(QPointF(p.elementAt(1)), QPointF(88, 0));
    // A relative last command ignores the translation, so the shortening has no effect.
    Built rel(QStringLiteral("M 0 0 l 100 0"));
    rel.element->checkData();
    rel.element->data->pathType = 2;
    const QPainterPath& q = rel.build(10);
    EXPECT_EQ(QPointF(q.elementAt(1)), QPointF(100, 0));
}

TEST(PathBuild, TextIsReadOnceAndThePathOnlyRebuiltForANewScale)
{
    Built b(QStringLiteral("M 0 0 L 10 10"));
    b.build();
    ASSERT_EQ(b.element->pathV.size(), 2u);
    // A changed text is not read again while the commands stand.
    b.element->pathData = QStringLiteral("M 0 0 L 1 1 L 2 2");
    b.build();
    EXPECT_EQ(b.element->pathV.size(), 2u);
    b.doc->scaleX = b.doc->scaleY = 3;
    EXPECT_EQ(QPointF(b.build().elementAt(1)), QPointF(30, 30));
    // Released data is loaded and read anew.
    b.element->releasePathData();
    EXPECT_TRUE(b.element->pathV.empty());
    EXPECT_FALSE(b.element->generalPath);
}

TEST(PathData, BrokenTextsNeverCrash)
{
    const char* broken[] = {"M", "MMMM", "--", "e-e-e", "1e", "...", "M.", "M-.", "A", "A 1", "A 1 1 0 1 1 nan inf",
                            "Z1 2 3 4 5 6 7 8 9 10 11 12 13", "M 1e308 1e308 L -1e308 -1e308", "M 0 0 A 0 0 0 0 0 0 0",
                            "M 0 0 A 1e-300 1e-300 0 1 1 1e-300 0", "\n\t\r", "M\u00e91 2", "Q", "TTTT 1", "s s s 9"};
    for (const char* text : broken) {
        Built b(QString::fromUtf8(text));
        EXPECT_NO_THROW(b.build()) << text;
    }
    // Random texts from the path alphabet.
    std::mt19937 random(1234);
    const QString alphabet = QStringLiteral("MmLlHhVvAaQqTtCcSsZz0123456789.-+eE ,");
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    std::uniform_int_distribution<int> length(0, 60);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        const int n = length(random);
        for (int k = 0; k < n; ++k)
            text += alphabet.at(pick(random));
        Built b(text, 1.5, 3, -7);
        ASSERT_NO_THROW(b.build()) << text.toStdString();
    }
}
