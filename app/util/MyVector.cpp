/*
 * Words and throws the errors for the vector template's failed index checks and for cloning a list
 * nested in itself.
 */
#include "util/MyVector.h"

namespace MyVectorDetail {

void throwRange(int index, int size, bool endAllowed)
{
    // With endAllowed an empty list still has one valid index: "0 to 0".
    const QString range = size == 0 && !endAllowed
        ? QStringLiteral("the list is empty")
        : QStringLiteral("valid range 0 to %1").arg(endAllowed ? size : size - 1);
    throw std::out_of_range(QStringLiteral("Index %1 out of range (%2)").arg(index).arg(range).toStdString());
}

void throwCyclicClone()
{
    throw MyException(QStringLiteral("A list that holds itself cannot be copied"));
}

} // namespace MyVectorDetail
