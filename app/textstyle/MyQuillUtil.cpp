/*
 * Reads stored HTML into the editor's insert operations and writes such operations back as HTML.
 * On the way in, the parsed elements pass one by one through addHtml, which gathers text in
 * curText and keeps the open elements in spanMarkV. Each tag that changes the style first flushes
 * the gathered text as one operation, styled by the marks open at that moment, so the order of
 * flushing and of adding or dropping a mark decides what a style covers. curPos counts the flushed
 * text and gives mySpanV its ranges. The way out keeps no state but the output buffer, which each
 * operation also reads to see how the line so far ends.
 */
#include "textstyle/MyQuillUtil.h"

#include "prgutil/FontProperty.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyDocumentBig.h"
#include "textstyle/MyDocumentBlockquote.h"
#include "textstyle/MyDocumentBold.h"
#include "textstyle/MyDocumentCenter.h"
#include "textstyle/MyDocumentFont.h"
#include "textstyle/MyDocumentHeader.h"
#include "textstyle/MyDocumentHref.h"
#include "textstyle/MyDocumentItalic.h"
#include "textstyle/MyDocumentMonospace.h"
#include "textstyle/MyDocumentSmall.h"
#include "textstyle/MyDocumentStrikeThrough.h"
#include "textstyle/MyDocumentSub.h"
#include "textstyle/MyDocumentSup.h"
#include "textstyle/MyDocumentUnderline.h"
#include "util/MyColor.h"
#include "util/MyHTMLParser.h"
#include "util/MyHtmlElement.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"
#include "util/StringBuilder.h"

#include <cmath>
#include <optional>

using Kind = MyDocumentMarkBase::Kind;

namespace {

// Only a lower-case h with a digit from 1 to 6 matches. The length is tested first, so both
// characters exist when they are read.
bool isHeader(const QString& name)
{
    return name.size() == 2 && name.at(0) == QLatin1Char('h') && name.at(1) >= QLatin1Char('1') &&
           name.at(1) <= QLatin1Char('6');
}

QString hexOf(quint32 color) { return MyColor::getColorHexString(color); }

} // namespace

// HTML size 12 stands for the program's font size, and the distance from it is kept. With a
// program size of 16, HTML 14 becomes 16 + 14 - 12 = 18.
QString MyQuillUtil::toQuillZoomedFontSize(int htmlSize)
{
    return QString::number(FontProperty::getFontSize() + htmlSize - 12);
}

// This is the inverse of toQuillZoomedFontSize while the program's font size is the same: with 16,
// editor size 18 gives 18 - 16 + 12 = 14. A fraction is cut off first, so 18.7 counts as 18.
QString MyQuillUtil::fromQuillToHtmlFontSize(const QVariant& editorSize)
{
    int size = 0;
    switch (myKind(editorSize)) {
    case MyValueKind::Integer:
    case MyValueKind::Real:
        size = static_cast<int>(std::trunc(editorSize.toDouble()));
        break;
    default:
        size = MyUtil::stringToInt(editorSize.toString(), 0);
        break;
    }
    return QString::number(size - FontProperty::getFontSize() + 12);
}

QList<MyQuillUtil::Operation> MyQuillUtil::fromHtml(const QString& html)
{
    MyQuillUtil util;
    return util.fromHtmlFull(html);
}

// All state is reset first, so one object can read several texts in turn. An input that yields no
// text gives an empty list, without even a closing line feed; otherwise the last operation ends
// with at least one. "a" becomes "a\n", and "a" with a br after it becomes "a\n\n".
QList<MyQuillUtil::Operation> MyQuillUtil::fromHtmlFull(const QString& html)
{
    operationList.clear();
    mySpanV.clear();
    lastText.clear();
    curText.clear();
    curPos = 0;
    spanMarkV.clear();
    endsWithLineBreak = false;
    MyHTMLParser parser;
    MyDocument::configureParser(parser);
    parser.parse(html.isNull() ? QString(QLatin1String("")) : html);
    for (const auto& element : parser.elemV)
        if (element)
            addHtml(*element);
    flushLastText();
    // Marks of elements that were never closed are still here. They go only after the flush,
    // because the last text must still take their style.
    spanMarkV.clear();
    if (!operationList.isEmpty()) {
        Operation& last = operationList.last();
        const QString text = last.value(QStringLiteral("insert")).toString();
        // The editor's document ends with a line feed of its own: a line break that
        // ends the text (a new note's date) leaves an empty line to write on.
        if (!text.endsWith(QLatin1Char('\n')) || endsWithLineBreak)
            last.insert(QStringLiteral("insert"), text + QLatin1Char('\n'));
    }
    return operationList;
}

// Tags named in neither half change nothing themselves, while text within them still arrives as
// its own element. The names are compared exactly, so they have to be in lower case.
void MyQuillUtil::addHtml(const MyHtmlElement& element)
{
    if (element.isText) {
        // The editor keeps every blank as typed; a no-break space of the stored
        // form would only stop its lines from breaking between words.
        curText += QString(element.textNonHtml).replace(QChar(0xA0), u' ');
        // An empty text leaves the flag as it was; any other text means that the line break no
        // longer ends the document.
        endsWithLineBreak = endsWithLineBreak && element.textNonHtml.isEmpty();
        return;
    }
    const QString& name = element.tagName;
    const auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (name == QLatin1String(n))
                return true;
        return false;
    };
    if (element.isStartTag) {
        if (is({"p", "li", "div"}))
            handleP();
        else if (is({"b", "strong", "em"}))
            startHtmlTag(std::make_shared<MyDocumentBold>());
        else if (is({"i", "cite", "dfn"}))
            startHtmlTag(std::make_shared<MyDocumentItalic>());
        else if (is({"big"}))
            startHtmlTag(std::make_shared<MyDocumentBig>());
        else if (is({"small"}))
            startHtmlTag(std::make_shared<MyDocumentSmall>());
        else if (is({"font", "span"}))
            startFont(element);
        else if (is({"blockquote"})) {
            // The paragraph break comes before the mark, so startHtmlTag flushes it with the style
            // of the text before. Swapped, the break would belong to the quotation.
            handleP();
            startHtmlTag(std::make_shared<MyDocumentBlockquote>());
        } else if (is({"tt"}))
            startHtmlTag(std::make_shared<MyDocumentMonospace>());
        else if (is({"a"})) {
            // A name takes precedence: an anchor with both a name and an address is read by its
            // name alone.
            if (!element.getAttributeValue(QStringLiteral("name")).isEmpty())
                startNameA(element);
            else
                startA(element);
        } else if (is({"u"}))
            startHtmlTag(std::make_shared<MyDocumentUnderline>());
        else if (is({"s", "strike"}))
            startHtmlTag(std::make_shared<MyDocumentStrikeThrough>());
        else if (is({"sup"}))
            startHtmlTag(std::make_shared<MyDocumentSup>());
        else if (is({"sub"}))
            startHtmlTag(std::make_shared<MyDocumentSub>());
        else if (isHeader(name)) {
            handleP();
            startHtmlTag(std::make_shared<MyDocumentHeader>());
        } else if (is({"center"}))
            startHtmlTag(std::make_shared<MyDocumentCenter>());
    }
    // This is a second test and no else branch, since an element may be flagged as start and end
    // at once and then goes through both halves. A br, for one, acts only here.
    if (!element.isEndTag)
        return;
    if (is({"br", "hr", "th", "tr"})) {
        handleBr();
        // A table row or a rule ending the text ends its own block.
        endsWithLineBreak = is({"br"});
    } else if (is({"p", "li", "div"}))
        handleP();
    else if (is({"b", "strong", "em"}))
        endHtmlTag(Kind::Bold);
    else if (is({"i", "cite", "dfn"}))
        endHtmlTag(Kind::Italic);
    else if (is({"big"}))
        endHtmlTag(Kind::Big);
    else if (is({"small"}))
        endHtmlTag(Kind::Small);
    else if (is({"font", "span"}))
        endFont();
    else if (is({"blockquote"})) {
        // Here the break is added while the mark is still open, so the quotation's last operation
        // contains it.
        handleP();
        endHtmlTag(Kind::Blockquote);
    } else if (is({"tt"}))
        endHtmlTag(Kind::Monospace);
    else if (is({"a"})) {
        // Which kind of anchor ends is decided by the innermost open one, as it was recorded at
        // its start. Without an open anchor endNameA merely flushes the text.
        const MySpanMark* anchor = getLastSpanMark(Kind::Href);
        if (anchor && static_cast<const MyDocumentHref*>(anchor->mark.get())->hasHref())
            endA();
        else
            endNameA();
    } else if (is({"u"}))
        endHtmlTag(Kind::Underline);
    else if (is({"s", "strike"}))
        endHtmlTag(Kind::StrikeThrough);
    else if (is({"sup"}))
        endHtmlTag(Kind::Sup);
    else if (is({"sub"}))
        endHtmlTag(Kind::Sub);
    else if (isHeader(name)) {
        handleP();
        endHtmlTag(Kind::Header);
    } else if (is({"td"}))
        curText += QStringLiteral(" \t ");
    else if (is({"center"}))
        endHtmlTag(Kind::Center);
}

// The flush has to come first: it gives the text before the tag the old style, and it moves curPos
// to where the new mark starts.
void MyQuillUtil::startHtmlTag(std::shared_ptr<MyDocumentMarkBase> mark)
{
    addCurTextWithTextStyle();
    addSpanMark(std::move(mark), curPos);
}

// The order mirrors startHtmlTag: the text is flushed while the mark still applies, then the mark
// is dropped. Marks are found by kind and not by nesting, so b and i elements that overlap each
// end their own. An end tag without an open mark only splits the text into two operations.
void MyQuillUtil::endHtmlTag(Kind kind)
{
    addCurTextWithTextStyle();
    getAndRemoveLastSpanMark(kind);
}

void MyQuillUtil::startFont(const MyHtmlElement& element)
{
    addCurTextWithTextStyle();
    addSpanMark(std::make_shared<MyDocumentFont>(MyDocumentFont::fromElement(element)), curPos);
}

void MyQuillUtil::endFont() { endHtmlTag(Kind::Font); }

void MyQuillUtil::startA(const MyHtmlElement& element)
{
    addCurTextWithTextStyle();
    addSpanMark(std::make_shared<MyDocumentHref>(MyDocumentHref::link(element.getAttributeValue(QStringLiteral("href")))),
                curPos);
}

void MyQuillUtil::startNameA(const MyHtmlElement& element)
{
    addCurTextWithTextStyle();
    addSpanMark(
        std::make_shared<MyDocumentHref>(MyDocumentHref::named(element.getAttributeValue(QStringLiteral("name")))),
        curPos);
}

// Turns the address of the link into a semantic range over its text. The first characters choose
// the key and the rest is the value: "#s123" gives STRONG with "123". A web address is kept whole,
// and any other address leaves no range.
void MyQuillUtil::endA()
{
    const MySpanMark* anchor = getLastSpanMark(Kind::Href);
    if (!anchor) {
        addCurTextWithTextStyle();
        return;
    }
    // Position and address are copied out, as the mark itself is removed at the end.
    const int start = anchor->startPos;
    const QString href = static_cast<const MyDocumentHref*>(anchor->mark.get())->mHref;
    addCurTextWithTextStyle();
    // curPos is right only after the flush above. If it has not moved, the link had no text and a
    // range would be empty.
    if (curPos != start) {
        if (href.startsWith(QLatin1String("#d")))
            mySpanV.append({QStringLiteral("DICTREF"), href.mid(2), start, curPos});
        else if (href.startsWith(QLatin1String("#s")))
            mySpanV.append({QStringLiteral("STRONG"), href.mid(2), start, curPos});
        else if (href.startsWith(QLatin1String("#b")))
            mySpanV.append({QStringLiteral("BIBLEREF"), href.mid(2), start, curPos});
        else if (href.startsWith(QLatin1String("#OP;")))
            mySpanV.append({QStringLiteral("OPERATION"), href.mid(4), start, curPos});
        else if (href.startsWith(QLatin1String("http://")) || href.startsWith(QLatin1String("https://")))
            mySpanV.append({QStringLiteral("INTERNET"), href, start, curPos});
    }
    getAndRemoveLastSpanMark(Kind::Href);
}

// One name can hold several keys, and each becomes a range of its own over the same text.
void MyQuillUtil::endNameA()
{
    const MySpanMark* anchor = getLastSpanMark(Kind::Href);
    if (!anchor) {
        addCurTextWithTextStyle();
        return;
    }
    const int start = anchor->startPos;
    const QString name = static_cast<const MyDocumentHref*>(anchor->mark.get())->name;
    addCurTextWithTextStyle();
    if (curPos != start && !name.isNull()) {
        const QStringList parts = MyDocumentHref::splitName(name);
        // Keys and values alternate in the list. The bound i + 1 leaves out a last key that has no
        // value.
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            mySpanV.append({parts.at(i), parts.at(i + 1), start, curPos});
    }
    getAndRemoveLastSpanMark(Kind::Href);
}

// Makes sure that a blank line separates blocks without piling up more of them: "a" gets two line
// feeds, "a\n" gets one, and "a\n\n" gets none. An empty text gets none either, so the document
// does not start with a blank line. That also lets the end of one paragraph and the start of the
// next both call it.
void MyQuillUtil::handleP()
{
    endsWithLineBreak = false;
    // The line feeds may already have been flushed with the last operation, so curText alone would
    // not show them.
    const QString text = lastText + curText;
    if (text.endsWith(QLatin1String("\n\n")))
        return;
    if (text.endsWith(QLatin1Char('\n')))
        curText += QLatin1Char('\n');
    else if (!text.isEmpty())
        curText += QLatin1String("\n\n");
}

void MyQuillUtil::handleBr() { curText += QLatin1Char('\n'); }

void MyQuillUtil::addSpanMark(std::shared_ptr<MyDocumentMarkBase> mark, int position)
{
    spanMarkV.append(MySpanMark{std::move(mark), position});
}

MySpanMark* MyQuillUtil::getLastSpanMark(Kind kind) { return findLastSpanMark(spanMarkV, kind); }

bool MyQuillUtil::getAndRemoveLastSpanMark(Kind kind) { return removeLastSpanMark(spanMarkV, kind); }

void MyQuillUtil::flushLastText()
{
    if (!curText.isEmpty())
        addCurTextWithTextStyle();
}

// Writes the gathered text as one operation with the combined style of all open marks. With no
// text it does nothing, so tags that follow each other directly create no empty operations and
// lastText keeps the last real run.
void MyQuillUtil::addCurTextWithTextStyle()
{
    if (curText.isEmpty())
        return;
    std::optional<quint32> color;
    std::optional<quint32> background;
    std::optional<int> size;
    bool bold = false;
    bool italic = false;
    std::optional<MyDocumentMarkBase::Decoration> decoration;
    bool big = false;
    bool small = false;
    bool sup = false;
    bool sub = false;
    // Full opacity, then red 69, green 163 and blue 230, which makes 0xFF45A3E6.
    const quint32 link = 0xFF000000u | (69u << 16) | (163u << 8) | 230u;
    // Innermost to outermost: an outer value replaces an inner one.
    for (qsizetype i = spanMarkV.size() - 1; i >= 0; --i) {
        const MyDocumentMarkBase& mark = *spanMarkV.at(i).mark;
        if (const auto c = mark.getColor())
            color = c;
        if (const auto b = mark.getBackgroundColor())
            background = b;
        if (const auto s = mark.getFontSize())
            size = s;
        if (const auto w = mark.getFontWeight(); w && *w == 700)
            bold = true;
        if (const auto it = mark.getFontStyle(); it && *it)
            italic = true;
        // There is one decoration for underline and strike-through, so the outermost mark that
        // sets it wins: struck text inside a u element comes out underlined only.
        switch (mark.kind()) {
        case Kind::Bold:
            bold = true;
            break;
        case Kind::Italic:
            italic = true;
            break;
        case Kind::Underline:
            decoration = MyDocumentMarkBase::Decoration::Underline;
            break;
        case Kind::StrikeThrough:
            decoration = MyDocumentMarkBase::Decoration::LineThrough;
            break;
        case Kind::Big:
            big = true;
            break;
        case Kind::Small:
            small = true;
            break;
        case Kind::Sup:
            sup = true;
            break;
        case Kind::Sub:
            sub = true;
            break;
        case Kind::Href:
            // The link colour is only a fallback: a colour set by a mark further in is kept, and a
            // mark further out can still replace this one.
            if (!color)
                color = link;
            decoration = MyDocumentMarkBase::Decoration::Underline;
            break;
        default:
            break;
        }
    }
    QVariantMap attributes;
    if (color)
        attributes.insert(QStringLiteral("color"), hexOf(*color));
    if (background)
        attributes.insert(QStringLiteral("background"), hexOf(*background));
    if (size)
        attributes.insert(QStringLiteral("size"), toQuillZoomedFontSize(*size));
    if (bold)
        attributes.insert(QStringLiteral("bold"), true);
    if (italic)
        attributes.insert(QStringLiteral("italic"), true);
    if (decoration == MyDocumentMarkBase::Decoration::Underline)
        attributes.insert(QStringLiteral("underline"), true);
    else if (decoration == MyDocumentMarkBase::Decoration::LineThrough)
        attributes.insert(QStringLiteral("strike"), true);
    if (sub)
        attributes.insert(QStringLiteral("script"), QStringLiteral("sub"));
    // Subscript and superscript share the key "script"; inserted later, superscript wins when both
    // are open.
    if (sup)
        attributes.insert(QStringLiteral("script"), QStringLiteral("super"));
    // The words for small and big use the same key as the number and are inserted after it, so
    // they replace a size in figures, and big replaces small.
    if (small)
        attributes.insert(QStringLiteral("size"), QStringLiteral("small"));
    if (big)
        attributes.insert(QStringLiteral("size"), QStringLiteral("huge"));
    Operation operation;
    if (!attributes.isEmpty())
        operation.insert(QStringLiteral("attributes"), attributes);
    operation.insert(QStringLiteral("insert"), curText);
    operationList.append(operation);
    // A raised or lowered run takes one position however long it is. After "ab" and a superscript
    // "12", curPos is 3 and not 4. The ranges in mySpanV are counted this way, so they do not
    // index the joined operation texts.
    curPos += (sup || sub) ? 1 : static_cast<int>(curText.size());
    lastText = curText;
    curText.clear();
}

// Operations are written in order, and only the last may be shortened. When the document ends with
// an empty line, its final line feed is cut: "a\n\n" is written as "a\n", and a last operation
// that is a lone line feed is left out altogether.
QString MyQuillUtil::toHtml(const QList<Operation>& operations)
{
    StringBuilder buffer;
    const qsizetype count = operations.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (i + 1 < count || !endsWithEmptyLine(operations)) {
            withinHtml(buffer, operations.at(i));
            continue;
        }
        // The document's own closing line feed after the text's last line break
        // is no line of the text: written, every edit would add an empty line.
        Operation last = operations.at(i);
        const QString text = last.value(QStringLiteral("insert")).toString();
        if (text.size() > 1) {
            last.insert(QStringLiteral("insert"), text.chopped(1));
            withinHtml(buffer, last);
        }
    }
    return buffer.toString();
}

// "a\n\n" ends with an empty line and "a\n" does not. The two line feeds may also be split over
// two operations, but a document of a single "\n" does not count, having no line before it.
bool MyQuillUtil::endsWithEmptyLine(const QList<Operation>& operations)
{
    if (operations.isEmpty())
        return false;
    const Operation& last = operations.last();
    const QVariantMap attributes = last.value(QStringLiteral("attributes")).toMap();
    // Such an attribute belongs to the line that the line feed ends. Cutting the line feed would
    // lose it, so its mere presence is enough here.
    if (attributes.contains(QStringLiteral("align")) || attributes.contains(QStringLiteral("header")))
        return false;
    const QString text = last.value(QStringLiteral("insert")).toString();
    if (!text.endsWith(QLatin1Char('\n')))
        return false;
    if (text.size() > 1)
        return text.at(text.size() - 2) == QLatin1Char('\n');
    // A lone closing line feed: the line it ends is empty when the text before it ended one.
    return operations.size() > 1 &&
           operations.at(operations.size() - 2).value(QStringLiteral("insert")).toString().endsWith(QLatin1Char('\n'));
}

namespace {

/// Whether the HTML written so far, its trailing tags aside, ends where the
/// reader drops a leading blank: at the start, at a line start or after a blank.
bool endsAtBlankOrLineStart(const QString& html)
{
    // Trailing tags are stepped over from the back, so "a <b>" is judged by "a ". A ">" of the
    // text itself is written as "&gt;" and cannot be taken for the end of a tag.
    qsizetype end = html.size();
    while (end > 0 && html.at(end - 1) == u'>') {
        const qsizetype open = html.lastIndexOf(u'<', end - 1);
        if (open < 0)
            break;
        end = open;
    }
    const QStringView text = QStringView(html).left(end);
    return text.isEmpty() || text.endsWith(u' ') || text.endsWith(u'\n') || text.endsWith(u"&nbsp;");
}

/// Blanks stay blanks, so lines still break between words; only a blank the
/// reader would fold away (one after another, or at a line start) is kept
/// as a no-break space.
QString keepBlanks(const QString& text, bool afterBlank)
{
    // Only the first blank of a run stays plain: "a  b" becomes "a &nbsp;b". When afterBlank is
    // set at the start, the first one is replaced as well.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u' ')
            out += afterBlank ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
        else
            out += c;
        afterBlank = c == u' ' || c == u'\n';
    }
    return out;
}

} // namespace

// A lone line feed is an end of line and may carry the line's alignment or header; everything else
// is text wrapped in its style tags.
void MyQuillUtil::withinHtml(StringBuilder& buffer, const Operation& operation)
{
    const QString text = operation.value(QStringLiteral("insert")).toString();
    const QVariantMap attributes = operation.value(QStringLiteral("attributes")).toMap();
    const auto isTrue = [&](const char* name) { return attributes.value(QLatin1String(name)).toBool(); };
    // The attributes of this line feed describe the whole line before it, whose text is already in
    // the buffer. The opening tag therefore has to be put in afterwards.
    if (text == QLatin1String("\n")) {
        const QString align = attributes.value(QStringLiteral("align")).toString();
        QString alignment;
        if (align == QLatin1String("center") || align == QLatin1String("right") || align == QLatin1String("justify"))
            alignment = QStringLiteral(" align=\"") + align + QLatin1Char('"');
        QString start;
        QString end = QStringLiteral("<br/>\n");
        if (!alignment.isEmpty()) {
            start = QStringLiteral("<p") + alignment + QLatin1Char('>');
            end = QStringLiteral("</p>\n");
        }
        const int header = attributes.value(QStringLiteral("header")).toInt();
        // A header replaces the paragraph tag but keeps the alignment as its own attribute. Levels
        // outside 1 to 4 are ignored, and a missing attribute reads as 0.
        if (header >= 1 && header <= 4) {
            start = QStringLiteral("<h%1").arg(header) + alignment + QLatin1Char('>');
            end = QStringLiteral("</h%1>\n").arg(header);
        }
        if (!start.isEmpty()) {
            QString written = buffer.toString();
            // Every line written so far ends with a line feed, so the current one begins after the
            // last. With none found, -1 + 1 gives the start of the buffer. "x<br/>\n<b>T</b>" with
            // header 2 becomes "x<br/>\n<h2><b>T</b></h2>\n".
            const qsizetype lineStart = written.lastIndexOf(QLatin1Char('\n')) + 1;
            written.insert(lineStart, start);
            buffer = StringBuilder(written);
        }
        buffer.append(end);
        return;
    }
    QStringList starts;
    QStringList ends;
    // End tags are put in front of the earlier ones, so they close in reverse order: italic and
    // bold give "<i><b>text</b></i>".
    const auto add = [&](const QString& s, const QString& e) {
        starts << s;
        ends.prepend(e);
    };
    if (isTrue("italic"))
        add(QStringLiteral("<i>"), QStringLiteral("</i>"));
    if (isTrue("bold"))
        add(QStringLiteral("<b>"), QStringLiteral("</b>"));
    if (isTrue("underline"))
        add(QStringLiteral("<u>"), QStringLiteral("</u>"));
    if (isTrue("strike"))
        add(QStringLiteral("<strike>"), QStringLiteral("</strike>"));
    if (attributes.contains(QStringLiteral("font"))) {
        const QString font = attributes.value(QStringLiteral("font")).toString();
        if (font.compare(QLatin1String("monospace"), Qt::CaseInsensitive) == 0)
            add(QStringLiteral("<tt>"), QStringLiteral("</tt>"));
        else
            add(QStringLiteral("<font style=\"font-family: ") + MyUtilString::convertPlainToHTML(font).replace(
                                                                    QLatin1String("\""), QLatin1String("&quot;")) +
                    QStringLiteral("\">"),
                QStringLiteral("</font>"));
    }
    const QString script = attributes.value(QStringLiteral("script")).toString();
    if (script == QLatin1String("super"))
        add(QStringLiteral("<sup>"), QStringLiteral("</sup>"));
    else if (script == QLatin1String("sub"))
        add(QStringLiteral("<sub>"), QStringLiteral("</sub>"));
    // The size is either a word or a number. "large" and "huge" both become big, which is read
    // back as "huge".
    if (attributes.contains(QStringLiteral("size"))) {
        const QVariant size = attributes.value(QStringLiteral("size"));
        const QString sizeText = size.toString();
        if (sizeText == QLatin1String("small")) {
            add(QStringLiteral("<small>"), QStringLiteral("</small>"));
        } else if (sizeText == QLatin1String("large") || sizeText == QLatin1String("huge")) {
            add(QStringLiteral("<big>"), QStringLiteral("</big>"));
        } else {
            // HTML size 12 is the program's own size and needs no tag. Leaving it out lets the
            // text follow a later change of that size.
            const QString html = fromQuillToHtmlFontSize(size);
            if (html != QLatin1String("12"))
                add(QStringLiteral("<font style=\"font-size:") + html + QStringLiteral("\">"), QStringLiteral("</font>"));
        }
    }
    if (const auto color = MyColor::getColor(attributes.value(QStringLiteral("color")).toString()))
        add(QStringLiteral("<font color=\"") + hexOf(*color) + QStringLiteral("\">"), QStringLiteral("</font>"));
    if (const auto color = MyColor::getColor(attributes.value(QStringLiteral("background")).toString()))
        add(QStringLiteral("<span style=\"background-color:") + hexOf(*color) + QStringLiteral("\">"),
            QStringLiteral("</span>"));
    // The ampersand goes first, or the ones brought in by "&lt;" and "&gt;" would be escaped
    // again. For the same reason keepBlanks, which adds "&nbsp;", comes after it.
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    // The buffer tells how the operation before ended, so a pair of blanks split over two
    // operations is noticed too: "a " followed by " b" gives "a &nbsp;b".
    escaped = keepBlanks(escaped, endsAtBlankOrLineStart(buffer.toString()));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br/>\n"));
    for (const QString& s : starts)
        buffer.append(s);
    buffer.append(escaped);
    for (const QString& e : ends)
        buffer.append(e);
}
