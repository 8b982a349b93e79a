#pragma once

#include "util/MyVector.h"

#include <QList>
#include <QString>

#include <stdexcept>

/// Clock and array copying.
class System {
public:
    /// Milliseconds since the epoch, from the program's clock (MyClock).
    static qint64 currentTimeMillis();

    /// Copies length elements of src from srcPos into dest from destPos. A
    /// range that does not fit either list throws std::out_of_range and copies
    /// nothing. src and dest may be the same list.
    template <class T>
    static void arraycopy(const QList<T>& src, int srcPos, QList<T>& dest, int destPos, int length)
    {
        if (srcPos < 0 || destPos < 0 || length < 0 || qsizetype(srcPos) + length > src.size()
            || qsizetype(destPos) + length > dest.size())
            throwRange(srcPos, destPos, length, src.size(), dest.size());
        if (&src == &dest && srcPos < destPos) {
            for (int i = length - 1; i >= 0; --i)
                dest[destPos + i] = src.at(srcPos + i);
        } else {
            for (int i = 0; i < length; ++i)
                dest[destPos + i] = src.at(srcPos + i);
        }
    }
    template <class T>
    static void arraycopy(const MyVector<T>& src, int srcPos, MyVector<T>& dest, int destPos, int length)
    {
        arraycopy(src.list, srcPos, dest.list, destPos, length);
    }

private:
    [[noreturn]] static void throwRange(int srcPos, int destPos, int length, qsizetype srcSize, qsizetype destSize);
};
