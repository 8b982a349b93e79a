/*
 * Turns plain values into typed module values, and those into bytes. from settles the type byte
 * and mostly keeps the plain value as it came; encode later writes that byte and a payload of
 * fixed width or with a length in front. A value that does not suit its explicit type is therefore
 * reported by encode, not where it was made. String lists lead back into from and encode for their
 * elements.
 */
#include "modulewriter/ModuleValue.h"

#include "util/MyException.h"
#include "util/MyFileFormatConstants.h"
#include "util/MyUtilBase64.h"
#include "util/MyValue.h"

#include <QDateTime>
#include <QtEndian>

#include <cstring>

namespace F = MyFileFormatConstants;

namespace {

// Puts the highest byte first whatever the host's byte order: a qint32 of 258 is appended as 00 00
// 01 02.
template <class T>
void appendBig(QByteArray& out, T value)
{
    const T big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), sizeof big);
}

// Tests UTF-16 code units, so a character stored as a surrogate pair fails too. Empty text passes.
bool isLatin1(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 255)
            return false;
    return true;
}

// Being noreturn, it can end numberList and the default case of encode without a return value
// after it.
[[noreturn]] void fail(char type, const QString& why)
{
    throw MyException(QStringLiteral("ModuleValue %1: %2").arg(QChar::fromLatin1(type)).arg(why));
}

// Writes n as four bytes when wide, otherwise as one byte, and throws rather than cut a length
// that does not fit.
void appendLength(QByteArray& out, char type, qint64 n, bool wide)
{
    if (wide) {
        if (n > std::numeric_limits<qint32>::max())
            fail(type, QStringLiteral("payload too long"));
        appendBig<qint32>(out, static_cast<qint32>(n));
    } else {
        if (n > 255)
            fail(type, QStringLiteral("payload of %1 bytes does not fit a one-byte length").arg(n));
        out.append(static_cast<char>(n));
    }
}

QByteArray utf16(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar c : text)
        appendBig<quint16>(out, c.unicode());
    return out;
}

// Takes a list of exactly T, or a QVariantList converted element by element. Other types throw,
// even a QList<qint32> where qint16 is wanted. The type byte serves only the error message.
template <class T>
QList<T> numberList(char type, const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QList<T>>())
        return value.value<QList<T>>();
    QList<T> out;
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        for (const QVariant& v : value.toList())
            out.append(static_cast<T>(v.toLongLong()));
        return out;
    }
    fail(type, QStringLiteral("needs a list of numbers, not %1").arg(QString::fromLatin1(value.typeName())));
}

} // namespace

// The 'N' is only a placeholder, which type() still reports; encode looks at m_raw first and never
// writes it.
ModuleValue ModuleValue::raw(const QByteArray& bytes)
{
    ModuleValue v('N', bytes);
    v.m_raw = true;
    return v;
}

ModuleValue ModuleValue::from(const QVariant& value, char type)
{
    // Null is handled before the explicit type, so an empty cell in an 'I' column still becomes
    // 'N'.
    const MyValueKind kind = myKind(value);
    if (kind == MyValueKind::Null)
        return null();
    if (type != 0)
        return ModuleValue(type, value);
    switch (kind) {
    case MyValueKind::Bool:
        return boolean(value.toBool());
    case MyValueKind::Integer: {
        const qint64 v = value.toLongLong();
        // 2147483647 is still stored as 'I'; 2147483648 becomes 'L'.
        return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()
                   ? integer(static_cast<qint32>(v))
                   : longInt(v);
    }
    case MyValueKind::Real:
        return doubleNum(value.toDouble());
    case MyValueKind::Text: {
        const QString text = value.toString();
        if (isLatin1(text))
            return text.size() <= 255 ? string(text) : stringLong(text);
        // The short form has a one-byte length counted in bytes: 127 code units take 254, while
        // 128 would need 256.
        return text.size() <= 127 ? ustring(text) : ustringLong(text);
    }
    default:
        break;
    }
    // These types are matched exactly. A QVariantList has no match here and throws, so it needs an
    // explicit type such as 'j'.
    const QMetaType t = value.metaType();
    if (t == QMetaType::fromType<QByteArray>())
        return byteArray(value.toByteArray());
    if (t == QMetaType::fromType<QList<qint16>>())
        return ModuleValue('r', value);
    if (t == QMetaType::fromType<QList<qint32>>())
        return ModuleValue('j', value);
    if (t == QMetaType::fromType<QStringList>())
        return stringArray(value.toStringList());
    if (t == QMetaType::fromType<QDateTime>())
        return utilDate(value.toDateTime().toMSecsSinceEpoch());
    throw MyException(QStringLiteral("ModuleValue: no module type for a value of type %1")
                          .arg(QString::fromLatin1(value.typeName())));
}

QByteArray ModuleValue::encode() const
{
    if (m_raw)
        return m_value.toByteArray();
    QByteArray out;
    out.append(m_type);
    switch (m_type) {
    case F::TC_NULL:
    case F::TC_INMEMORY:
        break;
    case F::TC_BOOLEAN:
        out.append(m_value.toBool() ? char(1) : char(0));
        break;
    case F::TC_BYTE:
        out.append(static_cast<char>(m_value.toLongLong() & 0xFF));
        break;
    case F::TC_SHORT:
        appendBig<qint16>(out, static_cast<qint16>(m_value.toLongLong()));
        break;
    case F::TC_INTEGER:
        appendBig<qint32>(out, static_cast<qint32>(m_value.toLongLong()));
        break;
    case F::TC_LONG:
    case F::TC_UTILDATE: {
        // A QDateTime gets here only through an explicit type, as from otherwise stores the
        // milliseconds already.
        const qint64 v = m_value.metaType() == QMetaType::fromType<QDateTime>()
                             ? m_value.toDateTime().toMSecsSinceEpoch()
                             : m_value.toLongLong();
        appendBig<qint64>(out, v);
        break;
    }
    case F::TC_FLOAT: {
        const float f = static_cast<float>(m_value.toDouble());
        quint32 bits;
        // Copying the bit pattern into an integer lets appendBig order its bytes; 1.0 gives 3F 80
        // 00 00.
        std::memcpy(&bits, &f, 4);
        appendBig<quint32>(out, bits);
        break;
    }
    case F::TC_DOUBLE: {
        const double d = m_value.toDouble();
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        appendBig<quint64>(out, bits);
        break;
    }
    case F::TC_SQLDATE:
    case F::TC_TIME: {
        QByteArray payload = m_value.toByteArray();
        if (payload.size() > 8)
            fail(m_type, QStringLiteral("takes 8 payload bytes"));
        // Shorter payloads are filled with zero bytes at the end, so three bytes given are
        // followed by five zeros.
        payload.append(QByteArray(8 - payload.size(), '\0'));
        out.append(payload);
        break;
    }
    case F::TC_STRING:
    case F::TC_STRINGLONG: {
        const QString text = m_value.toString();
        // Has to come before toLatin1, which cannot represent characters above 255. After it, the
        // character count is also the byte count.
        if (!isLatin1(text))
            fail(m_type, QStringLiteral("holds only characters below 256"));
        appendLength(out, m_type, text.size(), m_type == F::TC_STRINGLONG);
        out.append(text.toLatin1());
        break;
    }
    case F::TC_USTRING:
    case F::TC_USTRINGLONG: {
        const QByteArray bytes = utf16(m_value.toString());
        appendLength(out, m_type, bytes.size(), m_type == F::TC_USTRINGLONG);
        out.append(bytes);
        break;
    }
    case F::TC_BYTEARRAY: {
        const QByteArray bytes = m_value.toByteArray();
        appendLength(out, m_type, bytes.size(), true);
        out.append(bytes);
        break;
    }
    case F::TC_SHORTARRAY: {
        const QList<qint16> values = numberList<qint16>(m_type, m_value);
        // The length counts bytes, not elements: three shorts write 6.
        appendLength(out, m_type, values.size() * 2, true);
        for (const qint16 v : values)
            appendBig<qint16>(out, v);
        break;
    }
    case F::TC_INTARRAY: {
        const QList<qint32> values = numberList<qint32>(m_type, m_value);
        appendLength(out, m_type, values.size() * 4, true);
        for (const qint32 v : values)
            appendBig<qint32>(out, v);
        break;
    }
    case F::TC_STRINGARRAY: {
        const QStringList texts = m_value.toStringList();
        QByteArray nested;
        // Each element is a complete value with its own type byte, so one list can mix 'S', 'U'
        // and 'N'.
        for (const QString& t : texts)
            nested.append(t.isNull() ? null().encode() : from(t).encode());
        // Runs before the element count is added, so the count stays outside the encrypted part.
        // The outer length covers both.
        MyUtilBase64::encrypt(nested, 0, -1, F::ROW_KEY);
        QByteArray payload;
        appendBig<qint32>(payload, static_cast<qint32>(texts.size()));
        payload.append(nested);
        appendLength(out, m_type, payload.size(), true);
        out.append(payload);
        break;
    }
    case F::TC_SERIALIZABLE: {
        const QByteArray payload = m_value.toByteArray();
        appendLength(out, m_type, payload.size(), true);
        out.append(payload);
        break;
    }
    case F::TC_TIMESTAMP:
    case F::TC_BIGINTEGER:
    case F::TC_BIGDECIMAL: {
        const QByteArray payload = m_value.toByteArray();
        // These payloads have a one-byte length, so more than 255 bytes throw.
        appendLength(out, m_type, payload.size(), false);
        out.append(payload);
        break;
    }
    default:
        fail(m_type, QStringLiteral("is not a type of the format; use ModuleValue::raw for a damaged value"));
    }
    return out;
}
