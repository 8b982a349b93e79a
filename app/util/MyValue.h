#pragma once

#include <QString>
#include <QVariant>

#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>

// A value of any kind is a QVariant: invalid for null, bool, integers, reals,
// QString for texts, and std::shared_ptr (or a plain pointer) for program
// objects, which compare by identity. QVariant's own == treats the text "2" as
// equal to the number 2, so the containers use these helpers instead.

enum class MyValueKind { Null, Bool, Integer, Real, Text, Other };
/// Null for an invalid value or a null pointer; Integer for every integral
/// type except bool; Real for double and float; Text for QString.
MyValueKind myKind(const QVariant& value);

/// Equality of values: numbers by value whatever their type (2 equals 2.0),
/// texts by content, booleans with booleans only, null only with null, other
/// values when they are of one type and that type's == says so.
bool myEquals(const QVariant& a, const QVariant& b);

template <class T>
bool myEquals(const T& a, const T& b)
{
    return a == b;
}

/// Hash consistent with myEquals.
size_t myHash(const QVariant& key, size_t seed = 0) noexcept;

/// Hash and equality functors for the hashed containers: QVariant keys use
/// myHash/myEquals, every other key its qHash and ==.
struct MyValueHash {
    size_t operator()(const QVariant& key) const noexcept { return myHash(key); }
    template <class T>
    size_t operator()(const T& key) const noexcept(noexcept(qHash(key)))
    {
        return qHash(key);
    }
};

struct MyValueEqual {
    template <class T>
    bool operator()(const T& a, const T& b) const
    {
        return myEquals(a, b);
    }
};

/// The text form of a value as the containers and string builders write it:
/// "null" for an absent value (a null QString, an invalid QVariant, a null
/// pointer), "true"/"false", decimal numbers, and toString() of program objects.
QString myToString(const QVariant& value);

inline QString myToString(const QString& value) { return value.isNull() ? QStringLiteral("null") : value; }
inline QString myToString(const char* value) { return value ? QString::fromUtf8(value) : QStringLiteral("null"); }
inline QString myToString(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString myToString(std::nullptr_t) { return QStringLiteral("null"); }

template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
QString myToString(T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return QVariant(static_cast<double>(value)).toString();
    else
        return QString::number(value);
}

template <class T>
    requires requires(const T& t) { { t.toString() } -> std::convertible_to<QString>; }
QString myToString(const T& value)
{
    return value.toString();
}

template <class T>
QString myToString(const std::shared_ptr<T>& value)
{
    if (!value)
        return QStringLiteral("null");
    if constexpr (requires(const T& t) { myToString(t); })
        return myToString(*value);
    else
        return QString::asprintf("%p", static_cast<const void*>(value.get()));
}

template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char>)
QString myToString(T* value)
{
    if (!value)
        return QStringLiteral("null");
    if constexpr (requires(const T& t) { myToString(t); })
        return myToString(*value);
    else
        return QString::asprintf("%p", static_cast<const void*>(value));
}
