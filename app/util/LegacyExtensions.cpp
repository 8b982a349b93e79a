/*
 * Wraps Qt and C library calls for texts, colours, files, painting and audio in static functions.
 * The file functions that change, list, open, read or write turn failures into MyException through
 * one helper that names the path, while the existence and date queries answer with false or 0.
 * Character access checks its index up front. Colours travel as packed 32-bit values in which
 * toColor reads an alpha byte of 0 as opaque.
 */
#include "util/LegacyExtensions.h"

#include "entry/NativeServices.h"
#include "util/MyColor.h"
#include "util/MyException.h"
#include "util/MyVector.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPen>
#include <QStaticText>
#include <QtMath>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

void checkIndex(const QString& text, int index)
{
    // QString::at checks its index only by an assertion in debug builds, hence the exception here.
    if (index < 0 || index >= text.size())
        throw std::out_of_range(QStringLiteral("Index %1 out of range for a text of %2 characters")
                                    .arg(index)
                                    .arg(text.size())
                                    .toStdString());
}

[[noreturn]] void throwIo(const QString& what, const QString& path, const QString& reason)
{
    throw MyException(QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(path), reason));
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

int LegacyExtensions::compareToIgnoreCase(const QString& text, const QString& other)
{
    // The comparison goes by code unit and not by the rules of a language, so z sorts before ä.
    return QString::compare(text.toLower(), other.toLower(), Qt::CaseSensitive);
}

bool LegacyExtensions::equalsIgnoreCase(const QString& text, const QString& other)
{
    // QString treats null and empty as equal, so without the null test an empty text would match a
    // null one.
    return !other.isNull() && text.toLower() == other.toLower();
}

int LegacyExtensions::unicode(const QString& text)
{
    return unicodeAt(text, 0);
}

int LegacyExtensions::unicodeAt(const QString& text, int index)
{
    checkIndex(text, index);
    return text.at(index).unicode();
}

QString LegacyExtensions::charAt(const QString& text, int index)
{
    checkIndex(text, index);
    return QString(text.at(index));
}

QString LegacyExtensions::toChar(int code)
{
    // Codes above 0xFFFF are accepted and come back as a surrogate pair, that is, a text of size
    // 2.
    if (code < 0 || code > 0x10FFFF)
        throw std::out_of_range(QStringLiteral("Invalid character code %1").arg(code).toStdString());
    const char32_t c = static_cast<char32_t>(code);
    return QString::fromUcs4(&c, 1);
}

QColor LegacyExtensions::toColor(quint32 argb)
{
    // 0x00FF0000 becomes 0xFFFF0000, opaque red, while 0x80FF0000 passes unchanged. A fully
    // transparent colour cannot come out of here.
    return QColor::fromRgba((argb & 0xFF000000u) == 0 ? (argb | 0xFF000000u) : argb);
}

quint32 LegacyExtensions::rgb(int red, int green, int blue)
{
    // Each component is cut to its low byte, so 256 counts as 0 and -1 as 255.
    return (quint32(red) & 0xFF) << 16 | (quint32(green) & 0xFF) << 8 | (quint32(blue) & 0xFF);
}

quint32 LegacyExtensions::argb(int alpha, int red, int green, int blue)
{
    return (quint32(alpha) & 0xFF) << 24 | rgb(red, green, blue);
}

quint32 LegacyExtensions::parseColor(const QString& text)
{
    if (text.isEmpty())
        throw std::out_of_range("Empty color text");
    if (text.at(0) != u'#')
        throw MyException(QStringLiteral("Unknown color"));
    QString hex = text.mid(1);
    // Each digit of the short form is doubled: #1af becomes 11aaff and counts as six digits below.
    if (text.size() == 4)
        hex = QString(2, hex[0]) + QString(2, hex[1]) + QString(2, hex[2]);
    // Digits are checked before the length, so #12x45 is reported as bad hexadecimal and #12345 as
    // an unknown color.
    if (hex.isEmpty() || !std::all_of(hex.begin(), hex.end(), isHexDigit))
        throw MyException(QStringLiteral("Invalid hexadecimal color: %1").arg(text));
    if (text.size() != 4 && text.size() != 7 && text.size() != 9)
        throw MyException(QStringLiteral("Unknown color"));
    // At most eight digits get here and they fit 32 bits, so the conversion needs no success flag.
    const quint32 value = hex.toUInt(nullptr, 16);
    return hex.size() == 6 ? (value | 0xFF000000u) : value;
}

QColor LegacyExtensions::brighter(const QColor& color)
{
    return toColor(MyColor::brighter(toInt(color)));
}

QColor LegacyExtensions::darkerOrBrighter(const QColor& color)
{
    return toColor(MyColor::darkerOrBrighter(toInt(color), 15));
}

bool LegacyExtensions::existsLegacy(const QString& path)
{
    try {
        const QFileInfo info(path);
        // exists() follows links, so a dangling link needs the second test.
        return info.exists() || info.isSymLink();
    } catch (...) {
        // A path the system cannot examine counts as missing.
        return false;
    }
}

bool LegacyExtensions::isDirectory(const QString& path)
{
    return QFileInfo(path).isDir();
}

bool LegacyExtensions::deleteLegacy(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    // A link to a folder takes the file branch below, which removes the link and leaves its target
    // alone.
    if (info.isDir() && !info.isSymLink()) {
        // rmdir gives no cause, so the reason is inferred afterwards from whether the folder is
        // empty.
        if (!QDir().rmdir(path))
            throwIo(QStringLiteral("Cannot delete the folder"), path,
                    QDir(path).isEmpty() ? QStringLiteral("access denied") : QStringLiteral("the folder is not empty"));
        return true;
    }
    QFile file(path);
    if (!file.remove())
        throwIo(QStringLiteral("Cannot delete"), path, file.errorString());
    return true;
}

bool LegacyExtensions::mkdirs(const QString& path)
{
    // mkpath also succeeds when the folder already exists, so the call can be repeated.
    if (!QDir().mkpath(path))
        throwIo(QStringLiteral("Cannot create the folder"), path, QStringLiteral("access denied or not a folder"));
    return true;
}

// POSIX rename does not cross file systems, so such a move ends in the exception.
bool LegacyExtensions::renameTo(const QString& path, const QString& target)
{
    // POSIX rename: replaces an existing target in one step.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
        throwIo(QStringLiteral("Cannot rename"), path, QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

QStringList LegacyExtensions::listFiles(const QString& path)
{
    const QDir dir(path);
    if (!QFileInfo(path).isDir())
        throwIo(QStringLiteral("Cannot list"), path, QStringLiteral("not a folder"));
    QStringList out;
    // Hidden and System are requested so that dot files, sockets and dangling links are listed
    // too.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo& e : entries)
        out << dir.filePath(e.fileName());
    return out;
}

QStringList LegacyExtensions::list(const QString& path)
{
    if (!QFileInfo(path).isDir())
        throwIo(QStringLiteral("Cannot list"), path, QStringLiteral("not a folder"));
    // The entry names themselves: a backslash is an ordinary character here.
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                QDir::Unsorted);
}

qint64 LegacyExtensions::lastModifiedLegacy(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link also yields 0.
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
}

std::unique_ptr<QFile> LegacyExtensions::open(const QString& path, const QString& mode)
{
    auto file = std::make_unique<QFile>(path);
    // The default mode "rw" takes the second branch, so opening an existing file without naming a
    // mode empties it.
    const QIODevice::OpenMode how =
        mode == QLatin1String("r") ? QIODevice::ReadOnly : (QIODevice::ReadWrite | QIODevice::Truncate);
    if (!file->open(how))
        throwIo(QStringLiteral("Cannot open"), path, file->errorString());
    return file;
}

int LegacyExtensions::readLegacy(QFile& file, QByteArray& buffer, int n)
{
    // This 0 looks the same as the end of the file to a caller.
    if (n <= 0)
        return 0;
    // The buffer grows but is not shrunk, and bytes past the returned count do not come from this
    // read, so callers must go by the count.
    if (buffer.size() < n)
        buffer.resize(n);
    const qint64 got = file.read(buffer.data(), n);
    if (got < 0)
        throwIo(QStringLiteral("Cannot read"), file.fileName(), file.errorString());
    return static_cast<int>(got);
}

void LegacyExtensions::write(QFile& file, const QByteArray& bytes, int n)
{
    // A count beyond the array is cut to its size: n = 10 with 4 bytes writes 4.
    const qint64 count = n < 0 ? bytes.size() : std::min<qint64>(n, bytes.size());
    if (file.write(bytes.constData(), count) != count)
        throwIo(QStringLiteral("Cannot write"), file.fileName(), file.errorString());
}

void LegacyExtensions::drawTextPainter(QPainter& canvas, double x, double y, const QStaticText& text)
{
    // The copy keeps the caller's text unchanged. Width -1 turns wrapping off, and prepare must
    // run before size(), since the height depends on the canvas font.
    QStaticText laidOut(text);
    laidOut.setTextWidth(-1);
    laidOut.prepare(canvas.transform(), canvas.font());
    canvas.drawStaticText(QPointF(x, y - laidOut.size().height()), laidOut);
}

void LegacyExtensions::drawLineLegacy(QPainter& canvas, int x1, int y1, int x2, int y2, const QPen& paint)
{
    canvas.save();
    canvas.setPen(paint);
    canvas.drawLine(x1, y1, x2, y2);
    canvas.restore();
}

void LegacyExtensions::rotateLegacy(QPainter& canvas, int angle, double x, double y)
{
    if (angle == 0)
        return;
    // Moving the origin to (x, y) and back keeps that point fixed. An angle of 1 turns by about
    // 57.3 degrees. The transform stays on the canvas until the caller resets it.
    canvas.translate(x, y);
    canvas.rotate(qRadiansToDegrees(double(angle)));
    canvas.translate(-x, -y);
}

void LegacyExtensions::setAntiAlias(QPainter& canvas, bool on)
{
    canvas.setRenderHint(QPainter::Antialiasing, on);
}

void LegacyExtensions::setStrokeJoin(QPen& paint, Qt::PenJoinStyle join)
{
    paint.setJoinStyle(join);
}

void LegacyExtensions::setStrokeCap(QPen& paint, Qt::PenCapStyle cap)
{
    paint.setCapStyle(cap);
}

void LegacyExtensions::setStrokeWidth(QPen& paint, double width)
{
    paint.setWidthF(width);
}

bool LegacyExtensions::containsRect(const QRectF& rect, const QRectF& other)
{
    // Unlike QRectF::contains, this accepts a zero-sized rectangle whose point lies inside or on
    // an edge. A rect of negative width or height contains nothing.
    const auto inside = [&](const QPointF& p) {
        return rect.left() <= p.x() && p.x() <= rect.right() && rect.top() <= p.y() && p.y() <= rect.bottom();
    };
    return inside(other.topLeft()) && inside(other.topRight()) && inside(other.bottomLeft())
        && inside(other.bottomRight());
}

QCoro::Task<> LegacyExtensions::start(native::AudioPlayer& player)
{
    // Nothing is awaited; co_return makes this a coroutine, whose task is already finished when
    // the caller receives it.
    player.resume();
    co_return;
}

QCoro::Task<> LegacyExtensions::seekTo(native::AudioPlayer& player, qint64 ms)
{
    player.seek(ms);
    co_return;
}
