#pragma once

#include <QString>

/// The tests on texts that recognise Strong numbers and verse references,
/// and the capitalising of titles. Meant to be reached as AppUtil's.
class AppUtilText {
public:
    /// The number of a Strong number ("H1234", "g25a", or a bare "1234"); 0 when none.
    static int getStrongNumber(const QString& text);
    /// Whether the text is "H" or "G" (any case) and a number above 0, one
    /// trailing letter allowed.
    static bool isStrongNumber(const QString& text);
    /// Whether the text reads as a Bible reference with a book.
    static bool isVerseNumber(const QString& text);
    /// Every blank-separated word with its first character upper-cased and
    /// the rest lower-cased; null and "" are returned unchanged.
    static QString getInitalsToUppercase(const QString& text);
};
