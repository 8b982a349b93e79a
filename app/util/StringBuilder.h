#pragma once

#include "util/MyValue.h"

#include <QString>
#include <QVariant>

#include <concepts>
#include <cstddef>
#include <type_traits>

/// A growable text buffer. append() of an integer appends the one character
/// with that code, as the callers expect; convert numbers to text first.
class StringBuilder {
public:
    StringBuilder() = default;
    StringBuilder(const QString& initial) : m_text(initial) {}
    StringBuilder(const char* initial) : m_text(QString::fromUtf8(initial)) {}
    /// A capacity; ignored, the buffer starts empty.
    explicit StringBuilder(int) {}

    /// Appends value's text form ("null" for null); an integer, also one held
    /// in a QVariant, appends the character with that code.
    StringBuilder& append(const QString& value);
    StringBuilder& append(const char* value) { return append(myToString(value)); }
    StringBuilder& append(std::nullptr_t) { return append(QString()); }
    StringBuilder& append(QChar value);
    StringBuilder& append(const QVariant& value);
    StringBuilder& append(const StringBuilder& value) { return append(value.m_text); }
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    StringBuilder& append(T code)
    {
        return appendCode(static_cast<qint64>(code));
    }
    StringBuilder& append(char c) { return append(QChar::fromLatin1(c)); }
    StringBuilder& append(bool value) { return append(myToString(value)); }
    StringBuilder& append(double value) { return append(myToString(value)); }
    /// Program objects: their toString(), "null" for a null pointer.
    template <class T>
        requires(!std::is_arithmetic_v<T> && !std::is_convertible_v<const T&, QString>
                 && !std::is_convertible_v<const T&, QVariant>
                 && requires(const T& t) { myToString(t); })
    StringBuilder& append(const T& value)
    {
        return append(myToString(value));
    }

    int length() const { return static_cast<int>(m_text.size()); }
    bool isEmpty() const { return m_text.isEmpty(); }
    void clear() { m_text.clear(); }
    const QString& toString() const { return m_text; }

    /// Cuts the text to length characters (0 empties the buffer).
    void setLength(int length);
    /// Characters from start up to end; a negative end means to the end.
    /// Throws std::out_of_range outside the text.
    QString substring(int start, int end = -1) const;
    /// Replaces the characters from start up to end (an end past the text
    /// means its end) by text. Throws std::out_of_range for a bad start or
    /// an end before start.
    void replace(int start, int end, const QString& text);
    /// Index of the first occurrence, or -1.
    int indexOf(const QString& text) const { return static_cast<int>(m_text.indexOf(text)); }

private:
    StringBuilder& appendCode(qint64 code);
    QString m_text;
};
