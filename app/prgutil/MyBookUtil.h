#pragma once

#include "util/MyVector.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

/// Bible book names in English and in the user-interface language, the map
/// of every accepted written form of a book name, and the splitting of free
/// text into plain pieces and verse references.
class MyBookUtil {
public:
    /// The name of a book 1..66, short or long, translated or English; "*"
    /// for any other number. Translated short names are cached.
    static QString getBookName(qint64 book, bool isShort = true, bool translate = true);
    /// The long name of a book in a module's language: English for "en", that
    /// language's where the program speaks it, else the user-interface language's.
    static QString getLongBookNameIn(qint64 book, const QString& languageCode);
    /// "Jn 3:16": the name, the chapter and ":" with the verse, each only when
    /// 1 or more; a blank and the suffix when the suffix is not empty.
    static QString getBookVerseName(qint64 book, qint64 chapter, qint64 verse, bool isShort = true,
                                    const QString& suffix = QString());
    /// Empties the short-name cache and drops the book-name map; both are
    /// rebuilt in the language current at their next use.
    static void clearBookHashMap();

    /// Builds the book-name map in the current user-interface language.
    static void initBookHashMap();
    /// The book number of a written name, -1 when it names no book.
    static int searchInBookHashMap(const QString& text);
    /// The pieces of text in order: each a QString (plain text) or a
    /// VerseParam (a reference, with the stretch of text it covers).
    static MyVector<QVariant> splitToVerseRef(const QString& text, bool allowZero = false);

private:
    static QString currentLanguage();
    static inline std::unique_ptr<QHash<QString, int>> bookHashMap;
    static inline std::unique_ptr<MyVector<QString>> shortNameCache;
};
