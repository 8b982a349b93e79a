/*
 * Sorts a QVariant into a small set of kinds and builds equality, hashing and text output on that
 * classification. myKind comes first in each of these operations, and the branch it selects
 * decides how the stored data may be read. Program objects are recognised by pointerOf, which
 * equality and hashing use to treat them by identity. Equality and hashing have to be changed
 * together, since a hashed container finds a key only if equal keys hash alike.
 */
#include "util/MyValue.h"

#include "util/MyCodeString.h"
#include "util/MyVector.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHashFunctions>

#include <cmath>
#include <limits>

namespace {

using SharedVector = std::shared_ptr<MyVector<QVariant>>;
using SharedPair = std::shared_ptr<MyCodeString>;

bool isUnsigned64(const QVariant& v)
{
    // The size of unsigned long depends on the platform: 8 bytes on 64-bit Linux, 4 on Windows.
    // Narrower unsigned types fit into a signed 64-bit value and need no special care.
    const int id = v.metaType().id();
    return id == QMetaType::ULongLong || (id == QMetaType::ULong && sizeof(unsigned long) == 8);
}

bool integersEqual(const QVariant& a, const QVariant& b)
{
    const bool ua = isUnsigned64(a), ub = isUnsigned64(b);
    if (!ua && !ub)
        return a.toLongLong() == b.toLongLong();
    if (ua && ub)
        return a.toULongLong() == b.toULongLong();
    const QVariant& s = ua ? b : a;
    const QVariant& u = ua ? a : b;
    // The sign is tested before the cast, because -1 cast to quint64 would equal the largest
    // unsigned value.
    return s.toLongLong() >= 0 && static_cast<quint64>(s.toLongLong()) == u.toULongLong();
}

const void* pointerOf(const QVariant& v)
{
    const QMetaType t = v.metaType();
    // The temporary shared pointer ends with this statement, but the variant still holds its own
    // reference. The raw address is therefore valid as long as v keeps its value.
    if (t == QMetaType::fromType<SharedVector>())
        return v.value<SharedVector>().get();
    if (t == QMetaType::fromType<SharedPair>())
        return v.value<SharedPair>().get();
    // For a plain pointer type the variant stores the pointer itself, so constData gives the
    // address of that pointer and has to be dereferenced once.
    if (t.flags() & (QMetaType::IsPointer | QMetaType::PointerToQObject))
        return *static_cast<const void* const*>(v.constData());
    return nullptr;
}

} // namespace

MyValueKind myKind(const QVariant& value)
{
    const QMetaType t = value.metaType();
    switch (t.id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return MyValueKind::Null;
    case QMetaType::Bool:
        return MyValueKind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return MyValueKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return MyValueKind::Real;
    case QMetaType::QString:
        return MyValueKind::Text;
    default:
        if ((t.flags() & (QMetaType::IsPointer | QMetaType::PointerToQObject)) && !pointerOf(value))
            return MyValueKind::Null;
        return MyValueKind::Other;
    }
}

bool myEquals(const QVariant& a, const QVariant& b)
{
    const MyValueKind ka = myKind(a), kb = myKind(b);
    const bool na = ka == MyValueKind::Integer || ka == MyValueKind::Real;
    const bool nb = kb == MyValueKind::Integer || kb == MyValueKind::Real;
    if (na && nb) {
        // Two integers are compared as integers, because a double cannot hold every 64-bit value
        // exactly.
        if (ka == MyValueKind::Integer && kb == MyValueKind::Integer)
            return integersEqual(a, b);
        return a.toDouble() == b.toDouble();
    }
    // Past this point both values are of the same kind, so the number 1 and true, or 2 and the
    // text "2", are unequal.
    if (ka != kb)
        return false;
    switch (ka) {
    case MyValueKind::Null:
        return true;
    case MyValueKind::Bool:
        return a.toBool() == b.toBool();
    case MyValueKind::Text:
        // The Text kind is given only to QString, which makes this direct read of the stored data
        // valid and spares a conversion.
        return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
    default:
        // QVariant's own == may convert between types, so values of different types are ruled out
        // before it is used.
        if (a.metaType() != b.metaType())
            return false;
        if (const void* p = pointerOf(a))
            return p == pointerOf(b);
        return a == b;
    }
}

size_t myHash(const QVariant& key, size_t seed) noexcept
{
    switch (myKind(key)) {
    case MyValueKind::Null:
        return seed ^ 0x9e3779b9u;
    case MyValueKind::Bool:
        return qHash(key.toBool(), seed);
    case MyValueKind::Integer:
        // Only values above the signed maximum are hashed as unsigned. An unsigned 5 goes through
        // the signed line below and hashes like an int 5.
        if (isUnsigned64(key) && key.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return qHash(key.toULongLong(), seed);
        return qHash(key.toLongLong(), seed);
    case MyValueKind::Real: {
        // Integral reals must hash as the equal integer.
        const double d = key.toDouble();
        // Casting a double outside the qint64 range is undefined, so the limit lies just below
        // 2^63, about 9.22e18. 2.0 is hashed as the integer 2, while 2.5 is hashed as a double.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return qHash(static_cast<qint64>(d), seed);
        return qHash(d, seed);
    }
    case MyValueKind::Text:
        return qHash(*static_cast<const QString*>(key.constData()), seed);
    case MyValueKind::Other:
        break;
    }
    // Objects hash by address, in line with the identity test in myEquals; the content of a vector
    // plays no part.
    if (const void* p = pointerOf(key))
        return qHash(reinterpret_cast<quintptr>(p), seed);
    const int id = key.metaType().id();
    switch (id) {
    case QMetaType::QByteArray:
        return qHash(key.toByteArray(), seed);
    case QMetaType::QDateTime:
        return qHash(key.toDateTime(), seed);
    case QMetaType::QDate:
        return qHash(key.toDate(), seed);
    case QMetaType::QChar:
        return qHash(key.toChar(), seed);
    default:
        // Equal values of a type we cannot hash share one bucket: slow, never wrong.
        return qHash(id, seed);
    }
}

QString myToString(const QVariant& value)
{
    const QMetaType t = value.metaType();
    switch (myKind(value)) {
    case MyValueKind::Null:
        return QStringLiteral("null");
    case MyValueKind::Bool:
        return myToString(value.toBool());
    case MyValueKind::Text:
        // Goes through the QString overload, so that a null QString inside a valid variant is
        // written as "null".
        return myToString(*static_cast<const QString*>(value.constData()));
    case MyValueKind::Integer:
    case MyValueKind::Real:
        return value.toString();
    case MyValueKind::Other:
        break;
    }
    if (t == QMetaType::fromType<SharedVector>())
        return myToString(value.value<SharedVector>());
    if (t == QMetaType::fromType<SharedPair>())
        return myToString(value.value<SharedPair>());
    // Wrapped in a MyVector so that a plain list gets its text from the same toString as the
    // program's own vectors.
    if (t == QMetaType::fromType<QVariantList>()) {
        MyVector<QVariant> v;
        v.list = value.toList();
        return v.toString();
    }
    if (value.canConvert<QString>())
        return value.toString();
    // Last resort for types without a text form: the type name, "@" and the address in
    // hexadecimal, which is 0 when pointerOf finds no pointer.
    return QStringLiteral("%1@%2").arg(QString::fromLatin1(t.name())).arg(reinterpret_cast<quintptr>(pointerOf(value)), 0, 16);
}
