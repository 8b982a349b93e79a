#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

/// Text to number and yes/no, bytes to hexadecimal. Never raises except
/// toInt on a value of an unsupported kind.
class MyUtilConvert {
public:
    /// The decimal integer in text (an optional sign, blanks around allowed),
    /// or def for null, empty or unparsable text.
    static int stringToInt(const QString& text, int def);
    /// As stringToInt for 64 bits, 0 when it does not parse.
    static qint64 stringToLong(const QString& text);
    /// The real number in text, 0 when it does not parse.
    static double stringToDouble(const QString& text);
    static double stringToFloat(const QString& text) { return stringToDouble(text); }
    static double toDouble(const QString& text) { return stringToDouble(text); }
    /// true/false as 1/0, an integer itself, a real truncated toward zero, a
    /// text parsed as an integer (0 when it does not parse); null stays null.
    /// Other kinds throw MyException.
    static std::optional<qint64> toInt(const QVariant& value);
    /// "true", "t", "yes", "y", "1" (trimmed, any case) give true; anything
    /// else, null included, false.
    static bool stringToBoolean(const QString& text);
    /// Two upper-case hex digits per byte, high nibble first.
    static QString toHexFromBytes(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }
};
