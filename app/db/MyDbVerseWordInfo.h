#pragma once

#include "db/MyDbVerseWordStrongInfo.h"
#include "util/MyVector.h"

#include <QString>

#include <optional>

class MyBibleDb;

/// The words of one verse as they are written, each with the Strong numbers
/// that belong to it: the verse text is rebuilt with this object told about
/// every word and space, and the verse's Strong codes are attached to the
/// words by their word numbers.
class MyDbVerseWordInfo {
public:
    /// Collects the information of a verse row; borrows the Bible.
    MyDbVerseWordInfo(MyBibleDb& bible, int row);

    /// Called by the text rebuilding: (position, -1, " ") after a space,
    /// (position, word id, word) after a word, (-1, -1, " ") at the end.
    void descriptionExtender(int position, int wordId, const QString& text, const QString& builder);

    /// The verse's BOOK, 0 when the module has no BOOK column.
    qint64 book = 0;
    MyVector<int> wordIds;
    MyVector<QString> wordTexts;
    MyVector<MyDbVerseWordStrongInfo> wordInfos;
    /// The WORDNUMBERS of the verse (entry k: the word of Strong code k).
    std::optional<QList<qint64>> wordNumbers;
    /// The STRONGCODES of the verse as texts with their letter in front.
    std::optional<MyVector<QString>> strongCodes;
    /// Position of the last written word since the last space, -1 for none.
    qint64 lastWord = -1;
    qint64 currentWordNumber = 1;
    MyBibleDb* bible = nullptr;

private:
    QString m_delims;
};
