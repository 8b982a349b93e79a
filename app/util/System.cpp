/*
 * Reads the program's clock and builds the error for an array copy that does not fit.
 */
#include "util/System.h"

#include "util/MyClock.h"

qint64 System::currentTimeMillis()
{
    return MyClock::currentTimeMillis();
}

void System::throwRange(int srcPos, int destPos, int length, qsizetype srcSize, qsizetype destSize)
{
    // Each position is followed by its own list's size, so the order differs from the parameters'.
    throw std::out_of_range(QStringLiteral("arraycopy of %1 elements from %2 (of %3) to %4 (of %5) out of range")
                                .arg(length)
                                .arg(srcPos)
                                .arg(srcSize)
                                .arg(destPos)
                                .arg(destSize)
                                .toStdString());
}
