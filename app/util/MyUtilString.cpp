/*
 * Works on strings through independent static functions: cutting and padding, replacing, splitting
 * and wrapping, and converting between plain text and HTML. Most build a new string and leave
 * their input alone; replaceAllSB is the one that changes its argument. The simple HTML
 * conversions work on characters directly, while htmlToPlain and htmlNormalize set options on a
 * MyHTMLParser, parse, and then assemble output from its elements. Several functions keep a null
 * string apart from an empty one, so their early returns matter to callers.
 */
#include "util/MyUtilString.h"

#include "util/MyException.h"
#include "util/MyHTMLParser.h"
#include "util/StringBuilder.h"

QString MyUtilString::left(const QString& text, int n)
{
    if (text.isNull())
        return text;
    // QString::left returns the whole string for a negative count, so counts below 1 are handled
    // here.
    return n <= 0 ? QStringLiteral("") : text.left(n);
}

QString MyUtilString::right(const QString& text, int n)
{
    if (text.isNull())
        return text;
    return n <= 0 ? QStringLiteral("") : text.right(n);
}

QString MyUtilString::leftSB(const StringBuilder& buffer, int n)
{
    return n <= 0 ? QStringLiteral("") : buffer.toString().left(n);
}

QString MyUtilString::replicate(const QString& text, int n)
{
    return n <= 0 ? QStringLiteral("") : text.repeated(n);
}

QString MyUtilString::strZeroForString(const QString& text, int width)
{
    // A text that is already wide enough is returned whole, not cut: "7" with width 3 gives "007",
    // but "1234" stays "1234".
    return text.size() >= width ? text : QString(width - text.size(), u'0') + text;
}

QString MyUtilString::strZero(qint64 number, int width)
{
    return strZeroForString(QString::number(number), width);
}

QString MyUtilString::replaceAll(const QString& text, const QString& from, const QString& to)
{
    // Checked first, so a null replacement throws even when there is nothing to replace.
    if (to.isNull())
        throw MyException(QStringLiteral("replaceAll: no replacement text"));
    // QString::replace would match an empty search text at every position and insert the
    // replacement there.
    if (text.isNull() || from.isEmpty())
        return text;
    QString out = text;
    return out.replace(from, to, Qt::CaseSensitive);
}

StringBuilder& MyUtilString::replaceAllSB(StringBuilder& buffer, const QString& from, const QString& to)
{
    // The result is complete before the buffer is cleared, so a throw from replaceAll leaves the
    // buffer's content in place.
    const QString replaced = replaceAll(buffer.toString(), from, to);
    buffer.setLength(0);
    buffer.append(replaced);
    return buffer;
}

int MyUtilString::indexOfSB(const StringBuilder& buffer, const QString& text, int start)
{
    const int from = std::max(start, 0);
    // QString::indexOf would report an empty text as found at from; here it counts as not found.
    if (from >= buffer.length() || text.isEmpty())
        return -1;
    return static_cast<int>(buffer.toString().indexOf(text, from));
}

bool MyUtilString::isContains(const QString& text, const QString& characters)
{
    for (QChar c : text)
        if (characters.contains(c))
            return true;
    return false;
}

bool MyUtilString::isConsistOf(const QString& text, const QString& characters)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!characters.contains(c))
            return false;
    return true;
}

QString MyUtilString::trim(const QString& text, const QString& characters)
{
    // b and e enclose the part to keep, with e exclusive. Trimming blanks from "  ab " moves b to
    // 2 and e to 4, which leaves "ab". If every character is trimmed, b meets e and the result is
    // empty.
    qsizetype b = 0, e = text.size();
    while (b < e && characters.contains(text.at(b)))
        ++b;
    while (e > b && characters.contains(text.at(e - 1)))
        --e;
    return (b == 0 && e == text.size()) ? text : text.mid(b, e - b);
}

QString MyUtilString::textTrim(const QString& text)
{
    return trim(text, QStringLiteral(" \n\r\t"));
}

MyVector<QString> MyUtilString::tokenize(const QString& text, const QString& delimiters)
{
    MyVector<QString> out;
    if (text.isEmpty())
        return out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (delimiters.contains(text.at(i))) {
            out.add(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // Runs even when the text ends in a delimiter, which yields the closing empty piece: after
    // "a,,b," start is 5, the length of the text.
    out.add(text.mid(start));
    return out;
}

MyVector<QString> MyUtilString::myTokenize(const QString& text, const QString& delimiters)
{
    MyVector<QString> out;
    if (text.isEmpty())
        return out;
    QString token = QStringLiteral("");
    for (QChar c : text) {
        if (delimiters.contains(c)) {
            out.add(token);
            token = QStringLiteral("");
        } else {
            token += c;
        }
    }
    // Only a piece at the very end is dropped when empty; empty pieces between delimiters were
    // already added in the loop.
    if (!token.isEmpty())
        out.add(token);
    return out;
}

MyVector<QString> MyUtilString::tokenizeWithDelims(const QString& text, const QString& delimiters)
{
    MyVector<QString> out;
    if (text.isEmpty())
        return out;
    QString word;
    bool lastIsRun = false; // whether the last item is a delimiter run
    for (QChar c : text) {
        if (!delimiters.contains(c)) {
            word += c;
            continue;
        }
        if (!word.isEmpty()) {
            out.add(word);
            word.clear();
            lastIsRun = false;
        }
        // The run grows only if the longer run appears in delimiters in that order. With
        // delimiters "\r\n,", the text "a\r\nb" gives "a", "\r\n", "b", whereas ",," gives two
        // separate commas.
        if (lastIsRun && !out.empty() && delimiters.contains(out.list.constLast() + c))
            out.list.last() += c;
        else {
            out.add(QString(c));
            lastIsRun = true;
        }
    }
    if (!word.isEmpty())
        out.add(word);
    return out;
}

MyVector<QString> MyUtilString::lineTokenizeIntoVector(const QString& text, int width)
{
    MyVector<QString> lines;
    const qsizetype n = text.size();
    const qsizetype w = std::max(width, 1); // a width below 1 could never move on
    qsizetype s = 0;
    while (s < n) {
        const qsizetype e = s + w;
        if (e >= n) {
            lines.add(text.mid(s));
            break;
        }
        // Searching from e, one past the width, lets a line of exactly w characters end at the
        // break that follows it. The search can run back past s into lines already taken, hence
        // the test for end < s.
        qsizetype end = text.lastIndexOf(u'\n', e);
        bool dropBreak = true;
        if (end < s) {
            end = text.at(e) == u' ' ? e : text.lastIndexOf(u' ', e);
            // No blank in this line either, so cut at the width and keep the character at e:
            // "abcdefgh" with width 3 gives "abc", "def", "gh".
            if (end < s) {
                end = e;
                dropBreak = false;
            }
        }
        lines.add(text.mid(s, end - s));
        // A line feed or blank used as the break belongs to neither line: "hello world" with width
        // 7 breaks at 5 and goes on at 6.
        s = dropBreak ? end + 1 : end;
    }
    return lines;
}

QString MyUtilString::lineTokenize(const QString& text, int width)
{
    return lineTokenizeIntoVector(text, width).list.join(u'\n');
}

QRegularExpression MyUtilString::myRegularExpressionPattern(const QString& pattern)
{
    QString out;
    out.reserve(pattern.size() + 8);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // The character before is looked up in the input, not in out, so "ab.*" passes unchanged.
        // Other special characters keep their regular expression meaning, and no anchors are
        // added.
        if ((c == u'*' || c == u'?' || c == u'+') && (i == 0 || pattern.at(i - 1) != u'.'))
            out += u'.';
        out += c;
    }
    return QRegularExpression(out);
}

bool MyUtilString::isHtml(const QString& text)
{
    return !text.isNull() && (text.startsWith(QLatin1String("<html")) || text.contains(u'<'));
}

QString MyUtilString::convertPlainToHTML(const QString& text)
{
    if (text.isNull())
        return text;
    QString s = text;
    // The ampersand must go first, or the "&lt;" made from "<" would turn into "&amp;lt;". The
    // <br> tags come last for the same reason: their angle brackets must not be escaped.
    s.replace(u'&', QLatin1String("&amp;"));
    s.replace(u'<', QLatin1String("&lt;"));
    s.replace(u'>', QLatin1String("&gt;"));
    s.replace(u' ', QLatin1String("&nbsp;"));
    // The pair is replaced before the single characters, so that a Windows line end gives one
    // <br>, not two.
    s.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    s.replace(u'\r', QLatin1String("<br>"));
    s.replace(u'\n', QLatin1String("<br>"));
    return s;
}

QString MyUtilString::convertHTMLToPlain(const QString& text)
{
    if (text.isNull())
        return text;
    // One pass, so that a decoded "&" never starts a second entity.
    static const struct {
        QLatin1String from;
        QChar to;
    } entities[] = {{QLatin1String("&amp;"), u'&'},
                    {QLatin1String("&lt;"), u'<'},
                    {QLatin1String("&gt;"), u'>'},
                    {QLatin1String("&nbsp;"), u' '},
                    {QLatin1String("<br>"), u'\n'}};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        bool matched = false;
        if (text.at(i) == u'&' || text.at(i) == u'<') {
            for (const auto& e : entities) {
                if (QStringView(text).mid(i).startsWith(e.from)) {
                    out += e.to;
                    i += e.from.size();
                    matched = true;
                    break;
                }
            }
        }
        // Anything not in the table, a lone "&" included, is copied unchanged. The match is
        // case-sensitive, so "<BR>" stays.
        if (!matched)
            out += text.at(i++);
    }
    return out;
}

QString MyUtilString::htmlToPlain(const QString& html)
{
    MyHTMLParser parser;
    parser.isDecodeText = true;
    parser.isFixElement = true;
    parser.parse(html);
    QString out;
    for (const MyHTMLParser::Element& e : parser.elemV)
        out += e->textNonHtml;
    return out;
}

QString MyUtilString::htmlNormalize(const QString& html)
{
    MyHTMLParser parser;
    parser.isDecodeText = false;
    parser.isFixElement = true;
    parser.isCorrectStartEnd = false;
    parser.parse(html);
    QString out;
    out.reserve(html.size() + 16);
    // Run next() until it returns null, so the last element is accounted for
    // on the stack of open tags too.
    while (const MyHTMLParser::Element e = parser.next()) {
        if (e->isText) {
            out += e->text;
            continue;
        }
        if (e->isStartTag && !e->isEndTag && e->tagName == QLatin1String("p")) {
            auto& open = parser.stackV.list;
            const auto firstP = std::find_if(open.begin(), open.end(), [](const MyHTMLParser::Element& o) {
                return o->tagName == QLatin1String("p");
            });
            if (firstP != open.end()) {
                // Taking the p off the stack keeps the loop at the end from closing it a second
                // time.
                open.erase(firstP);
                out += QLatin1String("</p>");
            }
        }
        out += e->tagText;
    }
    // Closes from the top of the stack down: with div and then b left open, this appends
    // "</b></div>".
    for (qsizetype i = parser.stackV.list.size() - 1; i >= 0; --i)
        out += QLatin1String("</") + parser.stackV.list.at(i)->tagName + QLatin1Char('>');
    return out;
}

bool MyUtilString::endsWithBr(const QString& html)
{
    QStringView s(html);
    // Removes the 7 characters of one trailing "</font>" from the view only; html itself is not
    // changed.
    if (s.endsWith(QLatin1String("</font>")))
        s.chop(7);
    return s.endsWith(QLatin1String("<br>")) || s.endsWith(QLatin1String("<br/>")) || s.endsWith(QLatin1String("<br />"));
}
