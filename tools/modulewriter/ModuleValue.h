#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

/// One value as a module file stores it: its type byte and what the payload
/// is made from. Raw values are written byte for byte (to build damaged files).
class ModuleValue {
public:
    ModuleValue() = default;

    static ModuleValue null() { return ModuleValue('N', {}); }
    static ModuleValue inMemory() { return ModuleValue('M', {}); }
    static ModuleValue boolean(bool v) { return ModuleValue('B', v); }
    static ModuleValue byte(int v) { return ModuleValue('Y', v); }
    static ModuleValue shortInt(int v) { return ModuleValue('R', v); }
    static ModuleValue integer(qint32 v) { return ModuleValue('I', v); }
    static ModuleValue longInt(qint64 v) { return ModuleValue('L', v); }
    static ModuleValue floatNum(float v) { return ModuleValue('F', static_cast<double>(v)); }
    static ModuleValue doubleNum(double v) { return ModuleValue('D', v); }
    /// Milliseconds since the epoch.
    static ModuleValue utilDate(qint64 ms) { return ModuleValue('E', ms); }
    /// One byte per character (each below 256); at most 255 characters.
    static ModuleValue string(const QString& v) { return ModuleValue('S', v); }
    static ModuleValue stringLong(const QString& v) { return ModuleValue('>', v); }
    /// UTF-16; at most 127 code units.
    static ModuleValue ustring(const QString& v) { return ModuleValue('U', v); }
    static ModuleValue ustringLong(const QString& v) { return ModuleValue(')', v); }
    static ModuleValue byteArray(const QByteArray& v) { return ModuleValue('y', v); }
    static ModuleValue shortArray(const QList<qint16>& v) { return ModuleValue('r', QVariant::fromValue(v)); }
    static ModuleValue intArray(const QList<qint32>& v) { return ModuleValue('j', QVariant::fromValue(v)); }
    /// Null entries of the list are stored as null.
    static ModuleValue stringArray(const QStringList& v) { return ModuleValue('g', v); }
    /// A value of a type the reader skips (Q, :, s, T, i, d) with that payload.
    static ModuleValue skipped(char type, const QByteArray& payload) { return ModuleValue(type, payload); }
    /// Bytes written into the body as they stand, type byte included.
    static ModuleValue raw(const QByteArray& bytes);

    /// A value of the given type made from a plain value; type 0 picks the
    /// type from the value (integers I or L, reals D, texts S, >, U or ), byte
    /// lists y, QList<qint16> r, QList<qint32> j, string lists g, dates E,
    /// yes/no B). A null value is always N.
    static ModuleValue from(const QVariant& value, char type = 0);

    char type() const { return m_type; }
    const QVariant& value() const { return m_value; }
    bool isRaw() const { return m_raw; }

    /// Type byte and payload. Throws MyException for a value its type cannot hold.
    QByteArray encode() const;

private:
    ModuleValue(char type, QVariant value) : m_type(type), m_value(std::move(value)) {}

    char m_type = 'N';
    QVariant m_value;
    bool m_raw = false;
};
