/*
 * Splits markup into a flat list of tag and text elements and then walks that list while keeping
 * track of the open tags. parse fills elemV through tokenize, normalises the elements in document
 * order and resets the walk; next then returns one element after another and maintains stackV. The
 * decoding and fixing switches are read during parse, so they must be set before it, while
 * isCorrectStartEnd takes effect in next. pushPop keeps a separate list of open tags, which parse
 * and next leave alone.
 */
#include "util/MyHTMLParser.h"

#include "util/MyUtil.h"

#include <QHash>

namespace {

// Tags may be broken over lines, and some writers indent attributes with tabs.
bool isTagSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
}

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

const QHash<QString, QString>& namedReferences()
{
    // Built once, on first use. Lookups are case-sensitive, as "Aacute" and "aacute" are different
    // letters.
    static const QHash<QString, QString> table = [] {
        const std::pair<const char*, char16_t> entries[] = {
            {"quot", 0x22},    {"amp", 0x26},     {"lt", 0x3C},      {"gt", 0x3E},      {"nbsp", 0xA0},
            {"tilde", 0x2DC},  {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019},
            {"sbquo", 0x201A}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"euro", 0x20AC},
            {"cent", 0xA2},    {"pound", 0xA3},   {"sect", 0xA7},    {"uml", 0xA8},     {"copy", 0xA9},
            {"reg", 0xAE},     {"raquo", 0xBB},   {"Aacute", 0xC1},  {"aacute", 0xE1},  {"Eacute", 0xC9},
            {"eacute", 0xE9},  {"Iacute", 0xCD},  {"iacute", 0xED},  {"Oacute", 0xD3},  {"oacute", 0xF3},
            {"Odblac", 0x150}, {"odblac", 0x151}, {"Otilde", 0xD5},  {"otilde", 0xF5},  {"Ouml", 0xD6},
            {"ouml", 0xF6},    {"Uacute", 0xDA},  {"uacute", 0xFA},  {"Udblac", 0x170}, {"udblac", 0x171},
            {"Uuml", 0xDC},    {"uuml", 0xFC},
        };
        QHash<QString, QString> t;
        for (const auto& [name, code] : entries)
            t.insert(QString::fromLatin1(name), QString(QChar(code)));
        return t;
    }();
    return table;
}

// The position of the tokenizer. AfterName waits to see whether "=" follows a name that was ended
// by a space. For <a b c="d"> the states are TagName, InTag, AttrName, AfterName, AttrName,
// AttrValue, InTag and Outside again.
enum class State { Outside, TagName, Comment, InTag, AttrName, AfterName, AttrValue };

} // namespace

MyHTMLParser::MyHTMLParser() = default;

void MyHTMLParser::parse(const QString& text)
{
    elemV.removeAllElements();
    try {
        tokenize(text);
        // The order matters with isFixElement on, because fixElement carries the blank state of
        // the text before over to the next element.
        for (const Element& e : elemV) {
            if (isFixElement)
                fixElement(e);
            else
                e->tagName = e->tagName.toLower();
        }
        initStack();
    } catch (...) {
        // The failure is shown here and goes no further, so the caller of parse gets no exception.
        MyUtil::msgError(std::current_exception());
    }
}

// A single pass over the characters. token collects the piece being read (text, name or value),
// raw the tag as written, cur the element under construction and attr its current attribute.
void MyHTMLParser::tokenize(const QString& s)
{
    const qsizetype n = s.size();
    QString token;
    QString raw;
    Element cur;
    MyHtmlElementAttribute attr;
    State state = State::Outside;

    // Starts a fresh attribute after storing, so a value cannot leak into a following attribute
    // that has none.
    auto addAttribute = [&] {
        if (isDecodeAttribute)
            attr.value = getHtmlDecodedStr(attr.value);
        cur->addAttribute2(attr);
        attr = MyHtmlElementAttribute();
    };
    auto finishTag = [&] {
        cur->tagText = raw;
        elemV.add(cur);
        cur.reset();
        raw.clear();
        state = State::Outside;
    };
    auto beginAttribute = [&](QChar c) {
        attr = MyHtmlElementAttribute();
        token = QString(c);
        state = State::AttrName;
    };

    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (state == State::Outside) {
            // Of two "<" in a row the first is text and the second may open a tag: "a<<b>" gives
            // the text "a<" and the tag b.
            if (c == QLatin1Char('<') && !(i + 1 < n && s.at(i + 1) == QLatin1Char('<'))) {
                if (!token.isEmpty()) {
                    elemV.add(std::make_shared<MyHtmlElement>(token));
                    token.clear();
                }
                cur = std::make_shared<MyHtmlElement>();
                raw = QStringLiteral("<");
                const qsizetype following = n - i - 1;
                if (following >= 4 && QStringView(s).mid(i + 1, 3) == QLatin1String("!--")) {
                    // Together with the loop's own step this lands on the first character after
                    // "<!--".
                    i += 3;
                    state = State::Comment;
                } else if (following >= 8 && QStringView(s).mid(i + 1, 8) == QLatin1String("![CDATA[")) {
                    // The content starts 9 characters after "<" and is taken as it stands, without
                    // looking for tags or references. In "<![CDATA[ab]]>" end is 11, the text is
                    // "ab" and i moves to 13, the closing ">". Without a "]]>" the section is read
                    // as an ordinary tag.
                    const qsizetype end = s.indexOf(QLatin1String("]]>"), i + 9);
                    if (end >= 0) {
                        auto cdata = std::make_shared<MyHtmlElement>();
                        cdata->tagName = QStringLiteral("cdata");
                        cdata->isText = true;
                        cdata->isStartTag = false;
                        cdata->text = s.mid(i + 9, end - (i + 9));
                        elemV.add(cdata);
                        cur.reset();
                        raw.clear();
                        i = end + 2;
                    } else {
                        state = State::TagName;
                    }
                } else {
                    state = State::TagName;
                }
            } else if (c == QLatin1Char('&') && isDecodeText) {
                // A reference name has 1 to 9 characters before its ";".
                qsizetype semi = -1;
                for (qsizetype k = i + 1; k < n && k <= i + 10; ++k) {
                    if (s.at(k) == QLatin1Char(';')) {
                        semi = k;
                        break;
                    }
                }
                // "&&amp;" holds one reference, the second "&" and what follows.
                const QString name = semi > i + 1 ? s.mid(i + 1, semi - i - 1) : QString();
                const QString decoded =
                    name.isEmpty() || name.contains(QLatin1Char('&')) ? QString() : getHtmlDecodedCode(name);
                // A null result means that this is no known reference. The "&" then stays as text
                // and reading goes on with the next character, so "&&amp;" becomes "&&".
                if (!decoded.isNull()) {
                    token += decoded;
                    i = semi;
                } else {
                    token += c;
                }
            } else {
                token += c;
            }
            continue;
        }

        // Comments leave no element behind, but they do split the text around them in two. An
        // unclosed comment swallows the rest of the input.
        if (state == State::Comment) {
            if (c == QLatin1Char('-') && i + 2 < n && s.at(i + 1) == QLatin1Char('-') && s.at(i + 2) == QLatin1Char('>')) {
                i += 2;
                cur.reset();
                raw.clear();
                state = State::Outside;
            }
            continue;
        }

        // Done ahead of the switch so that raw already holds the closing ">" when finishTag copies
        // it into tagText.
        raw += c;
        switch (state) {
        case State::TagName:
            if (isTagSpace(c)) {
                cur->tagName = token;
                token.clear();
                state = State::InTag;
            } else if (c == QLatin1Char('/') && token.isEmpty()) {
                // A slash before the name makes a pure end tag, as in "</p>". After the name, as
                // in "<br/>", it adds the end flag and leaves the start flag alone, so the element
                // opens and closes itself.
                cur->isStartTag = false;
                cur->isEndTag = true;
            } else if (c == QLatin1Char('/')) {
                cur->isEndTag = true;
                cur->tagName = token;
                token.clear();
                state = State::InTag;
            } else if (c == QLatin1Char('>')) {
                cur->tagName = token;
                token.clear();
                finishTag();
            } else {
                token += c;
            }
            break;
        case State::InTag:
            if (isTagSpace(c)) {
            } else if (c == QLatin1Char('/')) {
                cur->isEndTag = true;
            } else if (c == QLatin1Char('>')) {
                finishTag();
            } else {
                beginAttribute(c);
            }
            break;
        case State::AttrName:
            if (isTagSpace(c) || c == QLatin1Char('/')) {
                attr.name = token;
                token.clear();
                state = State::AfterName;
            } else if (c == QLatin1Char('>')) {
                // The tag ends right after a name, as in "<input disabled>": the attribute is
                // stored without a value being set.
                attr.name = token;
                token.clear();
                addAttribute();
                finishTag();
            } else if (c == QLatin1Char('=')) {
                attr.name = token;
                token.clear();
                state = State::AttrValue;
            } else {
                token += c;
            }
            break;
        case State::AfterName:
            if (c == QLatin1Char('>')) {
                addAttribute();
                finishTag();
            } else if (c == QLatin1Char('=')) {
                token.clear();
                state = State::AttrValue;
            } else if (isTagSpace(c)) {
            } else {
                // Another name follows without "=", so the attribute before it has no value: in
                // "<input checked name=x>" the "n" stores checked and begins name.
                addAttribute();
                beginAttribute(c);
            }
            break;
        case State::AttrValue:
            // The opening quote stays at the front of token as the mark of a quoted value. Until
            // the same quote returns, spaces, ">" and the other kind of quote belong to the value,
            // so "a>b" in quotes does not end the tag; mid(1) then drops the mark.
            if (token.isEmpty() || !isQuote(token.at(0))) {
                if (isTagSpace(c) && !token.isEmpty()) {
                    attr.value = token;
                    token.clear();
                    addAttribute();
                    state = State::InTag;
                } else if (c == QLatin1Char('>') || c == QLatin1Char('/')) {
                    attr.value = token;
                    token.clear();
                    addAttribute();
                    finishTag();
                } else {
                    token += c;
                }
            } else if (c == token.at(0)) {
                attr.value = token.mid(1);
                token.clear();
                addAttribute();
                state = State::InTag;
            } else {
                token += c;
            }
            break;
        case State::Outside:
        case State::Comment:
            break;
        }
    }

    // Text is otherwise added when the next "<" arrives, so what follows the last tag has to be
    // added here.
    if (!token.isEmpty()) {
        if (state == State::Outside)
            elemV.add(std::make_shared<MyHtmlElement>(token));
        else if (state != State::Comment)
            elemV.add(std::make_shared<MyHtmlElement>(raw)); // an unfinished tag reads as text
    }
}

// Position -1 stands before the first element. elemV is kept, so the same list can be walked
// again.
void MyHTMLParser::initStack()
{
    stackV.removeAllElements();
    position = -1;
    currentElem.reset();
}

bool MyHTMLParser::hasNext() const { return position + 1 < elemV.size(); }

MyHTMLParser::Element MyHTMLParser::next()
{
    // The stack is updated for the element returned by the previous call. While a caller handles
    // an element, stackV therefore holds the tags around it and not the element itself: for
    // "<b>x</b>" it is empty at the start tag and holds b at both "x" and the end tag.
    if (currentElem && !currentElem->isText) {
        if (currentElem->isStartTag && !currentElem->isEndTag) {
            stackV.add(currentElem);
        } else if (currentElem->isEndTag && !currentElem->isStartTag) {
            // An end tag that does not match the innermost open tag leaves the stack as it is.
            if (!stackV.empty() && stackV.peek()->tagName == currentElem->tagName)
                stackV.pop();
        }
    }
    if (!hasNext()) {
        currentElem.reset();
        return nullptr;
    }
    ++position;
    currentElem = elemV.elementAt(position);
    Element& e = currentElem;
    if (!e->isText && isCorrectStartEnd && e->isStartTag && !e->isEndTag) {
        // A start tag whose name does not come up again can have no end tag, so it is marked as
        // closing itself and is not pushed on the next call. For input, a later start tag of that
        // name also shows that this one was never closed.
        const Element later = getNextElement(e->tagName, position + 1);
        if (!later || (e->tagName.compare(QLatin1String("input"), Qt::CaseInsensitive) == 0 && later->isStartTag))
            e->isEndTag = true;
    }
    return currentElem;
}

MyHTMLParser::Element MyHTMLParser::getElem(int index) const { return elemV.elementAt(index); }

// Searches forward from start, with a negative start taken as 0, and ignores case. Null means that
// none was found.
MyHTMLParser::Element MyHTMLParser::getNextElement(const QString& tagName, int start) const
{
    for (int i = qMax(0, start); i < elemV.size(); ++i) {
        const Element& e = elemV.elementAt(i);
        if (e->tagName.compare(tagName, Qt::CaseInsensitive) == 0)
            return e;
    }
    return nullptr;
}

void MyHTMLParser::pushPop(const Element& element)
{
    if (!element || element->isText || (element->isStartTag && element->isEndTag))
        return;
    if (element->isStartTag) {
        pushPopV.add(element);
        return;
    }
    // The end tag need not match the tag added last, so overlapping tags such as "<b><i></b></i>"
    // are both taken out. Names are compared exactly, which relies on parse having put them in
    // lower case.
    for (int i = 0; i < pushPopV.size(); ++i) {
        if (pushPopV.elementAt(i)->tagName == element->tagName) {
            pushPopV.removeAt(i);
            return;
        }
    }
}

void MyHTMLParser::fixElement(const Element& element)
{
    MyHtmlElement& e = *element;
    e.tagName = e.tagName.toLower();
    // Text the tokenizer decoded must not be decoded again ("&amp;lt;" stays "&lt;").
    const bool decoded = e.isText && e.tagName != QLatin1String("cdata") && isDecodeText;
    e.parseFillTextHtml(isLastTextNonBlank, decoded);

    if (!e.isText) {
        const QString& tag = e.tagName;
        if (tag == QLatin1String("br") || tag == QLatin1String("hr")) {
            // Both "<br />" and "<br/>" end up as "<br>": the first replacement takes the slash
            // with its space, the second a slash without one.
            if (isConvertXMLToHtml && e.isEndTag) {
                e.tagText.replace(QLatin1String(" /"), QString());
                e.tagText.replace(QLatin1String("/"), QString());
            }
            // Any form of br, even "</br>", counts as opening and closing itself, so next does not
            // push it.
            if (tag == QLatin1String("br")) {
                e.isStartTag = true;
                e.isEndTag = true;
            }
            // A new line begins here, so the following text loses its leading space. The tags in
            // the next branch have the same effect, whether they open or close.
            isLastTextNonBlank = false;
        } else if (tag == QLatin1String("p") || tag == QLatin1String("td") || tag == QLatin1String("li") ||
                   (tag.size() == 2 && tag.at(0) == QLatin1Char('h') && tag.at(1) >= QLatin1Char('1') &&
                    tag.at(1) <= QLatin1Char('6'))) {
            isLastTextNonBlank = false;
        }
        return;
    }
    // Avoids a double space across elements: in "a <b> b</b>" the first text ends with a space, so
    // the second becomes "b" and the two join as "a b".
    if (e.textNonHtml.startsWith(QLatin1Char(' ')) && !isLastTextNonBlank)
        e.textNonHtml.remove(0, 1);
    // An empty text says nothing about blanks, so it leaves the state of the text before in force.
    if (!e.textNonHtml.isEmpty())
        isLastTextNonBlank = !e.textNonHtml.endsWith(QLatin1Char(' '));
}

// Takes a reference with or without its "&" and ";". A null string, not an empty one, means
// unknown, and the callers test for that.
QString MyHTMLParser::getHtmlDecodedCode(const QString& reference)
{
    QStringView name(reference);
    if (name.startsWith(QLatin1Char('&')))
        name = name.mid(1);
    if (name.endsWith(QLatin1Char(';')))
        name.chop(1);
    if (name.startsWith(QLatin1Char('#'))) {
        const int code = MyUtil::stringToInt(name.mid(1).toString(), 0);
        // 0 is also the fallback passed to stringToInt, so this refuses an unreadable number along
        // with codes outside Unicode.
        if (code < 1 || code > 0x10FFFF)
            return QString();
        const char32_t ucs4 = static_cast<char32_t>(code);
        // A code above 65535 becomes two UTF-16 units: 128512 gives D83D DE00.
        return QString::fromUcs4(&ucs4, 1);
    }
    const auto& table = namedReferences();
    const auto it = table.constFind(name.toString());
    return it == table.cend() ? QString() : *it;
}

// Decodes in one pass and does not look at its own output again, so "&amp;lt;" gives "&lt;" and
// not "<". Unknown references are copied unchanged.
QString MyHTMLParser::getHtmlDecodedStr(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype semi = -1; // the next ";" at or after the current position
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&')) {
            // A ";" that has been passed is of no more use. One still ahead is kept, which saves a
            // search for each "&" in front of it.
            if (semi >= 0 && semi <= i)
                semi = -1;
            if (semi < 0)
                semi = text.indexOf(QLatin1Char(';'), i + 1);
            if (semi < 0)
                semi = n; // none left: do not search again
            if (semi < n) {
                const QString name = text.mid(i + 1, semi - i - 1);
                const QString decoded =
                    name.isEmpty() || name.contains(QLatin1Char('&')) ? QString() : getHtmlDecodedCode(name);
                if (!decoded.isNull()) {
                    out += decoded;
                    i = semi;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}
