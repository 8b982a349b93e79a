#pragma once

#include "util/MyVector.h"

#include <QRegularExpression>
#include <QString>

class StringBuilder;

/// Substrings, padding, replacing, trimming, tokenizers, word wrapping,
/// wildcard patterns and small HTML conversions. A null QString is "none"
/// and stays none where noted.
class MyUtilString {
public:
    /// The first n characters (all when shorter, "" for n <= 0); null stays null.
    static QString left(const QString& text, int n);
    /// The last n characters (all when shorter, "" for n <= 0); null stays null.
    static QString right(const QString& text, int n);
    static QString leftSB(const StringBuilder& buffer, int n);
    /// text n times; "" for n <= 0.
    static QString replicate(const QString& text, int n);
    /// text with "0" in front until it is width long.
    static QString strZeroForString(const QString& text, int width);
    /// strZeroForString of the decimal text (-5 with width 3 gives "0-5").
    static QString strZero(qint64 number, int width);
    /// Every occurrence of from replaced by to, left to right; null stays
    /// null. A null to throws MyException.
    static QString replaceAll(const QString& text, const QString& from, const QString& to);
    /// The same in place; the search goes on after each inserted text.
    static StringBuilder& replaceAllSB(StringBuilder& buffer, const QString& from, const QString& to);
    /// First occurrence at or after start (negative counts as 0); -1 when
    /// start is past the end, text is empty or absent.
    static int indexOfSB(const StringBuilder& buffer, const QString& text, int start);
    /// Whether any character of text occurs in characters.
    static bool isContains(const QString& text, const QString& characters);
    /// Whether text is not empty and every character of it occurs in characters.
    static bool isConsistOf(const QString& text, const QString& characters);
    static bool isNumberString(const QString& text) { return isConsistOf(text, QStringLiteral("0123456789")); }
    /// text without leading and trailing characters that occur in characters.
    static QString trim(const QString& text, const QString& characters);
    /// trim with blank, line feed, carriage return and tab.
    static QString textTrim(const QString& text);

    /// Pieces between single delimiter characters, empty pieces included
    /// ("a,,b," gives a, "", b, ""). Empty text gives no pieces.
    static MyVector<QString> tokenize(const QString& text, const QString& delimiters);
    /// Like tokenize, but a last empty piece is dropped ("a,,b," gives a, "", b).
    static MyVector<QString> myTokenize(const QString& text, const QString& delimiters);
    /// Words and delimiter runs; a run grows while it stays a substring of delimiters.
    static MyVector<QString> tokenizeWithDelims(const QString& text, const QString& delimiters);
    /// Word wrap at width, breaking at line feeds and blanks, hard where there is none.
    static MyVector<QString> lineTokenizeIntoVector(const QString& text, int width);
    static QString lineTokenize(const QString& text, int width);

    /// A case-sensitive expression from a wildcard pattern: "." before every
    /// "*", "?" and "+" not already preceded by "." (ab* becomes ab.*).
    static QRegularExpression myRegularExpressionPattern(const QString& pattern);

    static bool isHtml(const QString& text);
    /// Escapes &, <, >; blanks become &nbsp;, line breaks <br>.
    static QString convertPlainToHTML(const QString& text);
    /// Decodes &amp;, &lt;, &gt;, &nbsp; and <br>, each once ("&amp;lt;"
    /// gives "&lt;").
    static QString convertHTMLToPlain(const QString& text);
    /// The plain text of HTML: references decoded, a line break for br, p,
    /// hr, td, h1 to h6 and li, runs of white space collapsed.
    static QString htmlToPlain(const QString& html);
    /// HTML with an open p closed before the next p starts and every element
    /// still open closed at the end.
    static QString htmlNormalize(const QString& html);
    /// Whether html ends with <br>, <br/> or <br />, also followed by </font>.
    static bool endsWithBr(const QString& html);
};
