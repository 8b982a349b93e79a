#pragma once

#include "util/MyDataStoreBase.h"

class MyDataStoreFile;

/// Decodes one record body of a module file into a row of values.
class MyDataStoreFileReadConvert {
public:
    explicit MyDataStoreFileReadConvert(MyDataStoreFile* fileStore);

    /// Unscrambles bytes[0, length) with the row key in place and appends the
    /// values it holds to row. recordPosition is the record's absolute offset
    /// (for error texts). Throws MyException for a damaged body.
    void step1(char* bytes, qint64 length, qint64 recordPosition);
    /// The same for the first `count` values only; bytes may be the start of
    /// a longer body. False when those values run past the bytes given.
    bool stepLeading(char* bytes, qint64 length, qint64 recordPosition, int count);

    MyDataRowPtr row;
    MyDataStoreFile* outerclass;

private:
    /// Decodes an unscrambled body; a nested body (of a string list) may hold
    /// only texts and nulls.
    void decode(char* bytes, qint64 length, bool nested, MyDataRow& into, int maxValues = -1);
    [[noreturn]] void damaged(const QString& what) const;

    qint64 m_recordPosition = 0;
};
