#pragma once

#include "util/MyVector.h"

#include <QString>

/// One written word of a verse with the Strong numbers that belong to it.
class MyDbVerseWordStrongInfo {
public:
    qint64 wordNumber = 0;
    /// The numbers without their letter.
    MyVector<int> strongNumbers;
    /// The word as written.
    QString text;

    /// "(text:wordNumber-[numbers])".
    QString toString() const;
};
