#pragma once

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class MyDialog;
class MyReturnInteger;
class QFile;
class QWidget;
class StyledSpan;
template <class T>
class MyVector;
class QPainter;
class QPen;
class QStaticText;

namespace native {
class AudioPlayer;
}

/// The small vocabulary of helpers on texts, integers, colours, files,
/// drawing and the audio player that the whole program shares. Colour
/// integers are 0xAARRGGBB; an alpha byte of 0 means opaque to toColor.
class LegacyExtensions {
public:
    // Texts. Index errors throw std::out_of_range.
    /// Both lower-cased, then compared by UTF-16 code: negative, 0, positive.
    static int compareToIgnoreCase(const QString& text, const QString& other);
    /// False when other is null; otherwise whether the lower-cased texts match.
    static bool equalsIgnoreCase(const QString& text, const QString& other);
    /// Code of the first UTF-16 unit.
    static int unicode(const QString& text);
    static int unicodeAt(const QString& text, int index);
    static QString charAt(const QString& text, int index);
    static QString valueOf(qint64 value) { return QString::number(value); }
    /// Whether the text equals its upper-case form (no letters counts as upper).
    static bool isUpperCase(const QString& text) { return text == text.toUpper(); }
    /// UTF-8 bytes.
    static QByteArray getBytes(const QString& text) { return text.toUtf8(); }

    // Integers.
    /// The one-character text with that code.
    static QString toChar(int code);
    /// Lower-case hexadecimal digits without leading zeros.
    static QString toHexString(qint64 value) { return QString::number(value, 16); }
    /// Alpha byte 0 becomes opaque; any other alpha stays.
    static QColor toColor(quint32 argb);
    /// The ARGB value unchanged (alpha 0 stays transparent).
    static QColor toColorWithAlpha(quint32 argb) { return QColor::fromRgba(argb); }

    // Colours.
    /// Alpha byte 0, which toColor makes opaque.
    static quint32 rgb(int red, int green, int blue);
    static quint32 argb(int alpha, int red, int green, int blue);
    static int red(quint32 color) { return int((color >> 16) & 0xFF); }
    static int green(quint32 color) { return int((color >> 8) & 0xFF); }
    static int blue(quint32 color) { return int(color & 0xFF); }
    /// "#RGB", "#RRGGBB" (made opaque) or "#AARRGGBB". Throws MyException
    /// "Unknown color" for other forms, MyException for bad hexadecimal
    /// digits, std::out_of_range for the empty text.
    static quint32 parseColor(const QString& text);
    static quint32 toInt(const QColor& color) { return color.rgba(); }
    /// Brightened by 30, always opaque.
    static QColor brighter(const QColor& color);
    /// A dark colour brightened by 15, any other darkened by 15; opaque.
    static QColor darkerOrBrighter(const QColor& color);

    // Files, by path. Failures throw MyException with the system's reason.
    /// A file, directory or link (even a dangling one) at path; false on any error.
    static bool existsLegacy(const QString& path);
    static bool isDirectory(const QString& path);
    /// Deletes a file or an empty directory; true, also when nothing is there.
    static bool deleteLegacy(const QString& path);
    /// Creates the directory with its missing parents; true.
    static bool mkdirs(const QString& path);
    /// Renames or moves, replacing an existing file at target; true.
    static bool renameTo(const QString& path, const QString& target);
    /// Names of the entries directly inside the directory, as the file system lists them.
    static QStringList list(const QString& path);
    /// The same entries as full paths.
    static QStringList listFiles(const QString& path);
    /// Milliseconds since the epoch of the last change; 0 when nothing is there.
    static qint64 lastModifiedLegacy(const QString& path);

    // Random-access files.
    /// "r" opens for reading only; any other mode for reading and writing,
    /// creating the file or emptying it. Throws MyException on failure.
    static std::unique_ptr<QFile> open(const QString& path, const QString& mode = QStringLiteral("rw"));
    /// Reads up to n bytes into the start of buffer (grown when shorter);
    /// the count read, 0 at the end of the file.
    static int readLegacy(QFile& file, QByteArray& buffer, int n);
    /// Writes the first n bytes (all when n is negative).
    static void write(QFile& file, const QByteArray& bytes, int n = -1);

    // Drawing.
    /// Paints text with its top-left corner at (x, y - its height), so that
    /// it stands on the line y.
    static void drawTextPainter(QPainter& canvas, double x, double y, const QStaticText& text);
    static void drawLineLegacy(QPainter& canvas, int x1, int y1, int x2, int y2, const QPen& paint);
    /// Rotates by angle, in radians as the canvas of the map code takes it,
    /// around (x, y); nothing for 0.
    static void rotateLegacy(QPainter& canvas, int angle, double x, double y);
    static void setAntiAlias(QPainter& canvas, bool on);
    static void setStrokeJoin(QPen& paint, Qt::PenJoinStyle join);
    static void setStrokeCap(QPen& paint, Qt::PenCapStyle cap);
    static void setStrokeWidth(QPen& paint, double width);
    /// All four corners of other inside rect, edges included.
    static bool containsRect(const QRectF& rect, const QRectF& other);

    // Audio player. Completes once the player has taken the command.
    static QCoro::Task<> start(native::AudioPlayer& player);
    static QCoro::Task<> seekTo(native::AudioPlayer& player, qint64 ms);

    // Styled text. A text span counts its own text, then its children's; a
    // text view embedded in the text counts one; other spans count their
    // plain text.
    using SpanPtr = std::shared_ptr<const StyledSpan>;
    /// The number of positions of the tree, as getSpans counts them.
    static int length(const SpanPtr& span);
    /// Walks the tree in text order, counting into retLength (a fresh holder
    /// when null), and appends to retSpanV the spans overlapping [start, end)
    /// (a null bound is open). The walk stops once the count passes end.
    static void getSpans(const SpanPtr& span, std::optional<int> start, std::optional<int> end,
                         MyReturnInteger* retLength = nullptr, MyVector<SpanPtr>* retSpanV = nullptr);

    // Dialogs.
    /// Shows the dialog over the current screen; returns at once.
    static void show(const std::shared_ptr<MyDialog>& dialog);
    /// Closes the topmost layer over the context's window: the top dialog,
    /// else the top page of its navigator.
    static void dismiss(QWidget* context);
    /// Pops the top page of the page stack that holds the context; false when
    /// none was popped. The page stack sets it when it is made.
    static inline bool (*popPage)(QWidget* context) = nullptr;

    /// Stores value under key in a plain map.
    template <class Map, class K, class V>
    static void put(Map& map, const K& key, const V& value)
    {
        map[key] = value;
    }
};
