#pragma once

#include <QString>

/// A word of a module's word index as the look-ups return it.
class MyDbWord {
public:
    MyDbWord() = default;
    MyDbWord(qint64 wordId, const QString& wordText, qint64 wordMark) : id(wordId), text(wordText), mark(wordMark) {}

    /// -1: no word.
    qint64 id = -1;
    /// Null for no word.
    QString text;
    /// 3 for a word read from an index, -1 for no word.
    qint64 mark = -1;

    friend bool operator==(const MyDbWord& a, const MyDbWord& b)
    {
        return a.id == b.id && a.mark == b.mark && a.text.isNull() == b.text.isNull() && a.text == b.text;
    }
    /// "text(id)".
    QString toString() const;
};
