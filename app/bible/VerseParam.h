#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

/// A place in the Bible: a start (book, chapter, verse), an optional range
/// end, an optional module code, the free text it was recognised in and a
/// caller's payload. A plain value: copying it is what clone() does.
class VerseParam {
public:
    /// Book, chapter and verse; module code none (a null text), no payload.
    VerseParam(qint64 book = 0, qint64 chapter = 0, qint64 verse = 0, const QString& moduleCode = QString(),
               const QVariant& payload = QVariant());

    /// 1..66; 0 none; -1 a book name that was not recognised.
    qint64 book = 0;
    qint64 chapter = 0;
    /// 0: the whole chapter.
    qint64 verse = 0;
    /// Null: none.
    QString moduleCode;
    /// 0 and 0: no range end.
    qint64 endChapter = 0;
    qint64 endVerse = 0;
    /// The piece of free text the reference was recognised in; "" otherwise.
    QString text = QStringLiteral("");
    /// Never interpreted here; compared by identity for program objects.
    QVariant payload;

    VerseParam clone() const { return *this; }

    /// Whether a range end is present: an end chapter other than 0 and the
    /// chapter, or an end verse other than 0 and the verse.
    bool isEndExist() const;

    /// Book, chapter, verse, then end chapter and end verse: -1, 0 or 1.
    int compareTo(const VerseParam& other) const;
    /// A missing reference sorts before every reference (1).
    int compareTo(const VerseParam* other) const { return other ? compareTo(*other) : 1; }
    /// Anything that is not a reference sorts before it (1).
    int compareTo(const QVariant& other) const;

    /// Same book, chapter and verse; the module codes when compareModule (two
    /// absent codes are equal); the payloads when comparePayload. The range
    /// end is not compared.
    bool equalsVerseParam(const VerseParam& other, bool compareModule, bool comparePayload = true) const;
    bool equals(const VerseParam& other) const { return equalsVerseParam(other, true, true); }
    /// Whether the display form equals the text.
    bool equals(const QString& other) const { return toString() == other; }
    /// A reference as equals(VerseParam), a text as equals(QString), else false.
    bool equals(const QVariant& other) const;
    friend bool operator==(const VerseParam& a, const VerseParam& b) { return a.equals(b); }

    /// "43.3.16", with a range end "43.3.16.3.18".
    QString getVerseParamInternalString() const;
    /// Every number padded to three digits: "043.003.016"; sorts as text.
    QString getVerseParamInternalString3() const;
    /// "Jn 3:16", "Jn 3:16-18", "Jn 3:16-4:2", "Jn 3".
    QString getVerseParamText() const;
    /// The human form and, when a module code is set, a blank and the code.
    QString toString() const;
    /// The human form shortened against base: "#:16", "#5:2", "Gen 1:1".
    QString getRelativeVerseParamText(const VerseParam& base) const;
    /// The book-and-verse text of the start alone.
    QString getBookName() const;

    /// Fills the value from the internal form ("#b", ranges, "/" module code,
    /// book names in place of numbers); falls back to human text when no book
    /// is found. The module code is taken over only with keepModuleCode.
    void setVerseParamInternalString(const QString& text, bool keepModuleCode = false);
    /// Fills the value from the first reference among the first two pieces of
    /// human text; keeps what it had when none is found.
    void setVerseParamText(const QString& text, bool allowZero = false);

private:
    QString rangeEndText() const;
};

Q_DECLARE_METATYPE(VerseParam)
