/*
 * Gets lakes, rivers and arms of the sea from GSHHG by running GMT as a child process and reading
 * its text output. Each query builds the arguments, dump runs them in a temporary folder, and
 * parseDump turns the text into runs of points. Lakes and rivers then go through joined, because
 * they arrive cut in pieces; the sea's contours are used as they come. Nothing is kept between
 * calls.
 */
#include "GshhgWater.h"

#include "util/MyException.h"

#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace content {

namespace {

// The limit holds for each module, so the three that seaWater runs may take up to six minutes
// together.
constexpr int kDumpTimeoutMs = 2 * 60 * 1000;

/// A point as a key: GMT writes the two ends of a cut at the same bin edge alike.
qint64 keyOf(const QPointF& p)
{
    // Longitude fills the upper half and latitude the lower, both in millionths of a degree. The
    // mask keeps the sign bits of a southern latitude out of the longitude: -1.5 becomes -1500000,
    // then 4293467296.
    return (qint64(std::llround(p.x() * 1e6)) << 32) ^ qint64(std::llround(p.y() * 1e6) & 0xFFFFFFFF);
}

QString regionArgument(const QRectF& lonLat)
{
    // GMT wants west, east, south, north. The smaller y is the south whichever way round the box
    // was built.
    return QStringLiteral("-R%1/%2/%3/%4")
        .arg(lonLat.left())
        .arg(lonLat.right())
        .arg(std::min(lonLat.top(), lonLat.bottom()))
        .arg(std::max(lonLat.top(), lonLat.bottom()));
}

QString firstLines(const QByteArray& text)
{
    return QString::fromUtf8(text).split(QLatin1Char('\n')).mid(0, 3).join(QLatin1Char(' ')).trimmed();
}

} // namespace

QList<WaterLine> GshhgWater::parseDump(const QByteArray& dump, int level)
{
    static const QRegularExpression header(QStringLiteral("Level\\s+(\\d+)"));
    QList<WaterLine> lines;
    int lineNumber = 0;
    for (const QByteArray& raw : dump.split('\n')) {
        ++lineNumber;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('>')) {
            const QRegularExpressionMatch m = header.match(QString::fromLatin1(line));
            if (!m.hasMatch() && level > 0) {
                lines.append(WaterLine{level, {}});
                continue;
            }
            if (!m.hasMatch())
                throw MyException(QStringLiteral("GSHHG dump line %1: a segment without a level: %2")
                                      .arg(lineNumber)
                                      .arg(QString::fromLatin1(line.left(60))));
            lines.append(WaterLine{m.captured(1).toInt(), {}});
            continue;
        }
        // Tabs and runs of blanks become single spaces first, so the split gives no empty fields;
        // columns after the second are ignored. With one column okY stays false and the check
        // below refuses the line.
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool okX = false;
        bool okY = false;
        const double x = fields.value(0).toDouble(&okX);
        const double y = fields.size() >= 2 ? fields[1].toDouble(&okY) : 0;
        if (lines.isEmpty() || !okX || !okY || std::abs(x) > 360 || std::abs(y) > 90)
            throw MyException(QStringLiteral("GSHHG dump line %1: not a point of a segment: %2")
                                  .arg(lineNumber)
                                  .arg(QString::fromLatin1(line.left(60))));
        lines.last().points.append(QPointF(x, y));
    }
    // Done last, since a segment is still empty when its header is read. joined takes the first
    // and last point of its pieces, so an empty one must not get through.
    lines.removeIf([](const WaterLine& l) { return l.points.size() < 2; });
    return lines;
}

// Pieces are joined only end to start, as they are stored: A-B and C-B stay two lines. Closed
// pieces come first in the result.
QList<WaterLine> GshhgWater::joined(const QList<WaterLine>& pieces)
{
    QList<WaterLine> out;
    // Open runs by the level and point they start at.
    QHash<std::pair<int, qint64>, QList<int>> startingAt;
    QHash<std::pair<int, qint64>, int> endingAt;
    for (int i = 0; i < pieces.size(); ++i) {
        if (pieces[i].isClosed()) {
            out.append(pieces[i]);
            continue;
        }
        startingAt[{pieces[i].level, keyOf(pieces[i].points.first())}].append(i);
        endingAt[{pieces[i].level, keyOf(pieces[i].points.last())}] += 1;
    }
    QList<bool> used(pieces.size(), false);
    const auto follow = [&](int first) {
        WaterLine line = pieces[first];
        used[first] = true;
        const qint64 start = keyOf(line.points.first());
        // Each round uses up one piece, so the loop ends even where runs cross or branch.
        for (;;) {
            const qint64 end = keyOf(line.points.last());
            if (end == start && line.points.size() > 3)
                break;
            const auto it = startingAt.constFind({line.level, end});
            int next = -1;
            if (it != startingAt.constEnd())
                for (const int j : *it)
                    if (!used[j]) {
                        next = j;
                        break;
                    }
            if (next < 0)
                break;
            used[next] = true;
            // The shared point is skipped: A-B and B-C give A-B-C.
            line.points += pieces[next].points.mid(1);
        }
        // Equal keys only mean equal to about a millionth of a degree: 35.5000001 and 35.5000002
        // share one. The last point is set to the first because isClosed compares the coordinates
        // themselves, and lakes drops what is not closed.
        if (keyOf(line.points.first()) == keyOf(line.points.last()) && line.points.size() > 3)
            line.points.last() = line.points.first();
        out.append(line);
    };
    // Runs that nothing leads into first, so a river is one line from its first piece;
    // what is left are the pieces of rings.
    for (int i = 0; i < pieces.size(); ++i)
        if (!used[i] && !pieces[i].isClosed() && !endingAt.contains({pieces[i].level, keyOf(pieces[i].points.first())}))
            follow(i);
    // In a ring of A-B, B-C and C-A every start is also an end, so the pass above skips all three;
    // here A-B starts it and the others follow.
    for (int i = 0; i < pieces.size(); ++i)
        if (!used[i] && !pieces[i].isClosed())
            follow(i);
    return out;
}

QByteArray GshhgWater::dump(const QString& gmt, const QList<QStringList>& modules)
{
    // GMT leaves its history file in the folder it runs in.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw MyException(QStringLiteral("Cannot make a temporary folder for %1.").arg(gmt));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GMT_USERDIR"), folder.path());
    env.insert(QStringLiteral("GMT_TMPDIR"), folder.path());
    QByteArray output;
    for (const QStringList& arguments : modules) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder.path());
        process.start(gmt, arguments);
        if (!process.waitForStarted())
            throw MyException(QStringLiteral("Cannot start %1 (the Debian packages gmt and gmt-gshhg-high; "
                                             "scripts/setup installs them): %2")
                                  .arg(gmt, process.errorString()));
        if (!process.waitForFinished(kDumpTimeoutMs)) {
            process.kill();
            // Waits for the killed process to go before its QProcess and working folder are
            // destroyed.
            process.waitForFinished();
            throw MyException(QStringLiteral("%1 %2 did not finish in time.").arg(gmt, arguments.join(u' ')));
        }
        // Only the last module's output survives the loop; earlier ones pass their results on as
        // files in the shared folder.
        output = process.readAllStandardOutput();
        // Compares addresses, not contents. Silence is normal for a module that writes a file, but
        // counts as failure for the last one.
        const bool last = &arguments == &modules.last();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || (last && output.isEmpty()))
            throw MyException(QStringLiteral("%1 %2 failed (exit code %3): %4")
                                  .arg(gmt, arguments.join(u' '))
                                  .arg(process.exitCode())
                                  .arg(firstLines(process.readAllStandardError())));
    }
    return output;
}

QList<GeoRing> GshhgWater::lakes(const QString& gmt, const QRectF& lonLat, double minAreaKm2)
{
    // The area option also limits the levels to 2: a minimum of 1 gives -A1/2/2.
    const QByteArray text =
        dump(gmt, {{QStringLiteral("coast"), regionArgument(lonLat), QStringLiteral("-Dh"), QStringLiteral("-W2"),
                    QStringLiteral("-A%1/2/2").arg(minAreaKm2), QStringLiteral("-M")}});
    QList<GeoRing> rings;
    // A lake that the box cuts stays open: it is left out rather than closed by a straight line.
    for (const WaterLine& line : joined(parseDump(text)))
        if (line.level == 2 && line.isClosed())
            rings.append(line.points);
    return rings;
}

QList<WaterLine> GshhgWater::rivers(const QString& gmt, const QRectF& lonLat, int maxLevel)
{
    QStringList arguments{QStringLiteral("coast"), regionArgument(lonLat), QStringLiteral("-Dh")};
    for (int level = 1; level <= maxLevel; ++level)
        arguments << QStringLiteral("-I%1").arg(level);
    arguments << QStringLiteral("-M");
    return joined(parseDump(dump(gmt, {arguments})));
}

GeoPolygon GshhgWater::seaWater(const QString& gmt, const QRectF& lonLat, double step)
{
    const QString region = regionArgument(lonLat);
    // 1 for the sea, 0 for land, lakes and islands; the grid's rim made land, so that every
    // shore traced at 0.5 closes, the cut ones along the edge.
    const QList<QStringList> modules{
        {QStringLiteral("grdlandmask"), region, QStringLiteral("-I%1").arg(step), QStringLiteral("-Dh"),
         QStringLiteral("-N1/0/0/0/0"), QStringLiteral("-Gsea.nc")},
        {QStringLiteral("grdmath"), QStringLiteral("sea.nc"), QStringLiteral("XNORM"), QStringLiteral("ABS"),
         QStringLiteral("1"), QStringLiteral("LT"), QStringLiteral("MUL"), QStringLiteral("YNORM"),
         QStringLiteral("ABS"), QStringLiteral("1"), QStringLiteral("LT"), QStringLiteral("MUL"), QStringLiteral("="),
         QStringLiteral("inner.nc")},
        {QStringLiteral("grdcontour"), QStringLiteral("inner.nc"), QStringLiteral("-C+0.5"), QStringLiteral("-D")}};
    GeoPolygon rings;
    // The 1 stands in where a contour's header names no level; without it parseDump would throw.
    for (const WaterLine& line : parseDump(dump(gmt, modules), 1))
        if (line.isClosed())
            rings.append(line.points);
    if (rings.isEmpty())
        throw MyException(QStringLiteral("GSHHG has no sea in %1.").arg(region));
    return rings;
}

} // namespace content
