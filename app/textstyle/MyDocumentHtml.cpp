// The reader of the program's HTML dialect (part of MyDocument).
#include "textstyle/MyDocument.h"

#include "prgutil/FontProperty.h"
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
#include "textstyle/MyTextSpan.h"
#include "uiutil/HtmlSpanSource.h"
#include "uiutilandroid/Button.h"
#include "uiutilandroid/TextView.h"
#include "util/MyColor.h"
#include "util/MyHTMLParser.h"

using Kind = MyDocumentMarkBase::Kind;

namespace {

// Matches only the exact lower-case names h1 to h6; "hr" and "h7" are refused.
bool isHeader(const QString& name)
{
    return name.size() == 2 && name.at(0) == QLatin1Char('h') && name.at(1) >= QLatin1Char('1') &&
           name.at(1) <= QLatin1Char('6');
}

// The whole trimmed text must be a number: "120" gives 120, while "120px" and "50%" give none.
std::optional<double> numberAttribute(const MyHtmlElement& element, const char* name)
{
    const QString value = element.getAttributeValue(QLatin1String(name));
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

std::optional<quint32> argbOf(const std::optional<QColor>& color)
{
    return color ? std::optional<quint32>(color->rgba()) : std::nullopt;
}

// The common controls show HTML through this reader from the start.
[[maybe_unused]] const bool g_installed = (MyDocument::installAsHtmlSpanSource(), true);

} // namespace

void MyDocument::installAsHtmlSpanSource()
{
    HtmlSpanSource::setReader([](const QString& html, std::optional<double> fontSize, std::optional<QColor> color,
                                 bool detectLinks) -> std::shared_ptr<const StyledSpan> {
        // The fraction is cut off, not rounded: 13.9 becomes 13.
        const std::optional<int> size = fontSize ? std::optional<int>(static_cast<int>(*fontSize)) : std::nullopt;
        return fromHtml(html, size, argbOf(color), std::nullopt, detectLinks);
    });
}

void MyDocument::configureParser(MyHTMLParser& parser)
{
    parser.isFixElement = true;
    parser.isDecodeText = true;
    parser.isDecodeAttribute = true;
}

std::shared_ptr<MyTextSpan> MyDocument::fromHtml(const QString& html, std::optional<int> fontSize,
                                                 std::optional<quint32> color, std::optional<quint32> backgroundColor,
                                                 bool detectLinks)
{
    // Each call reads into a document of its own. It has to be owned by a shared_ptr, because
    // fromHtmlFull calls shared_from_this, which throws otherwise. The null source below means
    // that no picture database is handed on.
    auto document = std::make_shared<MyDocument>();
    document->detectLinks = detectLinks;
    return document->fromHtmlFull(nullptr, html, fontSize, color, backgroundColor);
}

// Starts a fresh reading: spans, ranges, open marks and the position counter are dropped, so
// offsets begin at 0 again and ranges copied from an earlier reading no longer fit. Size and
// background keep their earlier defaults when none is given, whereas the text colour is set anew
// by every call.
std::shared_ptr<MyTextSpan> MyDocument::fromHtmlFull(std::shared_ptr<MyDb> source, const QString& html,
                                                     std::optional<int> size, std::optional<quint32> textColor,
                                                     std::optional<quint32> background)
{
    imageGetter = std::make_shared<MyDocumentImageGetter>(std::move(source));
    textSpanList.clear();
    mySpanV.clear();
    spanMarkV.clear();
    replacementSpan.reset();
    curText.clear();
    lastText.clear();
    textLen = 0;
    if (size)
        fontSize = *size;
    // In the 64-bit field opaque white, 0xFFFFFFFF, is 4294967295 and so stays distinct from the
    // unset value -1.
    color = textColor ? *textColor : FontProperty::getProgramForeground();
    if (background)
        backgroundColor = *background;

    MyHTMLParser parser;
    configureParser(parser);
    parser.parse(html);
    for (const auto& element : parser.elemV)
        if (element)
            addHtml(*element);
    // Text after the last tag is still pending here. It has to be emitted before the span list is
    // copied below, and before the marks are cleared, since tags left open still style it.
    flushLastText();
    spanMarkV.clear();

    auto span = std::make_shared<MyTextSpan>();
    span->myDocument = shared_from_this();
    span->children = textSpanList;
    span->color = color == -1 ? 0xFF000000u : static_cast<quint32>(color);
    return span;
}

std::shared_ptr<MyTextSpan> MyDocument::fromHtmlWithTextView(const QString& html, const TextView& view)
{
    // A view without a size reads at 16, not at the 20 that getRealDefaultFONTSIZE falls back to,
    // because a size is passed in either case.
    const int size = view.textSize > 0 ? static_cast<int>(view.textSize) : 16;
    const quint32 textColor = view.textColor ? view.textColor->rgba() : FontProperty::getProgramForeground();
    return fromHtml(html, size, textColor, argbOf(view.backgroundColor), true);
}

std::shared_ptr<MyTextSpan> MyDocument::fromHtmlWithButton(const QString& html, const Button& button)
{
    // A button without its own size leaves sizes to the control.
    const std::optional<int> size =
        button.fontSize > 0 ? std::optional<int>(static_cast<int>(button.fontSize)) : std::nullopt;
    // A button without a colour passes none, and fromHtmlFull then takes the program's foreground.
    // Links keep their look but do not open, as detection is off.
    return fromHtml(html, size, argbOf(button.color), argbOf(button.backgroundColor), false);
}

// Text is only collected in curText; it becomes a run when a tag changes the style, a picture
// arrives or the reader flushes. One element can be start and end at once, so both halves below
// may run for it. Line breaks and table tags act on the end half alone, pictures on the start half
// alone. Tags not listed change nothing, while the text inside them is still shown.
void MyDocument::addHtml(const MyHtmlElement& element)
{
    if (element.isText) {
        curText += element.textNonHtml;
        return;
    }
    const QString& name = element.tagName;
    if (element.isStartTag) {
        if (name == QLatin1String("p") || name == QLatin1String("li") || name == QLatin1String("div")) {
            handleP();
        } else if (name == QLatin1String("em") || name == QLatin1String("b") || name == QLatin1String("strong")) {
            startHtmlTag(std::make_shared<MyDocumentBold>());
        } else if (name == QLatin1String("cite") || name == QLatin1String("dfn") || name == QLatin1String("i")) {
            startHtmlTag(std::make_shared<MyDocumentItalic>());
        } else if (name == QLatin1String("big")) {
            startHtmlTag(std::make_shared<MyDocumentBig>());
        } else if (name == QLatin1String("small")) {
            startHtmlTag(std::make_shared<MyDocumentSmall>());
        } else if (name == QLatin1String("font") || name == QLatin1String("span")) {
            startFont(element);
        } else if (name == QLatin1String("blockquote")) {
            // The break is queued before the mark opens, so startHtmlTag emits it with the text
            // outside the quotation. Headers do the same.
            handleP();
            startHtmlTag(std::make_shared<MyDocumentBlockquote>());
        } else if (name == QLatin1String("tt")) {
            startHtmlTag(std::make_shared<MyDocumentMonospace>());
        } else if (name == QLatin1String("a")) {
            if (!element.getAttributeValue(QStringLiteral("name")).isEmpty())
                startNameA(element);
            else
                startA(element);
        } else if (name == QLatin1String("u")) {
            startHtmlTag(std::make_shared<MyDocumentUnderline>());
        } else if (name == QLatin1String("s") || name == QLatin1String("strike")) {
            startHtmlTag(std::make_shared<MyDocumentStrikeThrough>());
        } else if (name == QLatin1String("sup")) {
            startHtmlTag(std::make_shared<MyDocumentSup>());
        } else if (name == QLatin1String("sub")) {
            startHtmlTag(std::make_shared<MyDocumentSub>());
        } else if (isHeader(name)) {
            handleP();
            startHtmlTag(std::make_shared<MyDocumentHeader>());
        } else if (name == QLatin1String("img")) {
            startImg(element);
        } else if (name == QLatin1String("center")) {
            startHtmlTag(std::make_shared<MyDocumentCenter>());
        }
    }
    if (!element.isEndTag)
        return;
    if (name == QLatin1String("br") || name == QLatin1String("hr") || name == QLatin1String("th") ||
        name == QLatin1String("tr")) {
        handleBr();
    } else if (name == QLatin1String("p") || name == QLatin1String("li") || name == QLatin1String("div")) {
        handleP();
    } else if (name == QLatin1String("em") || name == QLatin1String("b") || name == QLatin1String("strong")) {
        endHtmlTag(Kind::Bold);
    } else if (name == QLatin1String("cite") || name == QLatin1String("dfn") || name == QLatin1String("i")) {
        endHtmlTag(Kind::Italic);
    } else if (name == QLatin1String("big")) {
        endHtmlTag(Kind::Big);
    } else if (name == QLatin1String("small")) {
        endHtmlTag(Kind::Small);
    } else if (name == QLatin1String("font") || name == QLatin1String("span")) {
        endFont();
    } else if (name == QLatin1String("blockquote")) {
        // Here the break is queued while the mark is still open, so it ends the run inside the
        // quotation. Swapping the two calls would move it into the text that follows.
        handleP();
        endHtmlTag(Kind::Blockquote);
    } else if (name == QLatin1String("tt")) {
        endHtmlTag(Kind::Monospace);
    } else if (name == QLatin1String("a")) {
        // Link and name anchors share one kind, so an end tag closes whichever was opened last,
        // and its href decides the road. With no open anchor, endNameA merely emits the pending
        // text.
        const MySpanMark* anchor = getLastSpanMark(Kind::Href);
        if (anchor && static_cast<const MyDocumentHref*>(anchor->mark.get())->hasHref())
            endA();
        else
            endNameA();
    } else if (name == QLatin1String("u")) {
        endHtmlTag(Kind::Underline);
    } else if (name == QLatin1String("s") || name == QLatin1String("strike")) {
        endHtmlTag(Kind::StrikeThrough);
    } else if (name == QLatin1String("sup")) {
        endHtmlTag(Kind::Sup);
    } else if (name == QLatin1String("sub")) {
        endHtmlTag(Kind::Sub);
    } else if (isHeader(name)) {
        handleP();
        endHtmlTag(Kind::Header);
    } else if (name == QLatin1String("td")) {
        curText += QStringLiteral(" \t ");
    } else if (name == QLatin1String("center")) {
        endHtmlTag(Kind::Center);
    }
}

// Pending text has to be emitted first: it belongs to the marks already open, and only afterwards
// does textLen hold the position where the new mark's text begins.
void MyDocument::startHtmlTag(std::shared_ptr<MyDocumentMarkBase> mark)
{
    addCurTextWithTextStyle();
    addSpanMark(std::move(mark), textLen);
}

// The mark must still be open while its text is emitted, or the text would lose the style. The
// last mark of the kind is removed even when others were opened after it, so crossed tags such as
// b, i, /b, /i close properly. An end tag without a start only splits the run.
void MyDocument::endHtmlTag(Kind kind)
{
    addCurTextWithTextStyle();
    getAndRemoveLastSpanMark(kind);
}

void MyDocument::startA(const MyHtmlElement& element)
{
    addCurTextWithTextStyle();
    addSpanMark(std::make_shared<MyDocumentHref>(MyDocumentHref::link(element.getAttributeValue(QStringLiteral("href")))),
                textLen);
}

// Records the meaning of a link as a range over its text. With a start of 10 and the text "word",
// an href of "#sG25" gives STRONG with the value "G25" over [10, 14). Start and address are copied
// out because the mark is removed at the end.
void MyDocument::endA()
{
    const MySpanMark* anchor = getLastSpanMark(Kind::Href);
    if (!anchor) {
        addCurTextWithTextStyle();
        return;
    }
    const int start = anchor->startPos;
    const QString href = static_cast<const MyDocumentHref*>(anchor->mark.get())->mHref;
    // The end is taken after the text is emitted, so that a raised run inside
    // the link ends the range after its one position.
    addCurTextWithTextStyle();
    const int end = textLen;
    // A link without text covers no position and records no range. Prefixes are compared with
    // their case, and an address that matches none of them adds no range either.
    if (end != start) {
        if (href.startsWith(QLatin1String("#d")))
            mySpanV.append({QStringLiteral("DICTREF"), href.mid(2), start, end});
        else if (href.startsWith(QLatin1String("#s")))
            mySpanV.append({QStringLiteral("STRONG"), href.mid(2), start, end});
        else if (href.startsWith(QLatin1String("#b")))
            mySpanV.append({QStringLiteral("BIBLEREF"), href.mid(2), start, end});
        else if (href.startsWith(QLatin1String("#OP;")))
            mySpanV.append({QStringLiteral("OPERATION"), href.mid(4), start, end});
        else if (href.startsWith(QLatin1String("http://")) || href.startsWith(QLatin1String("https://")))
            mySpanV.append({QStringLiteral("INTERNET"), href, start, end});
    }
    getAndRemoveLastSpanMark(Kind::Href);
}

void MyDocument::startNameA(const MyHtmlElement& element)
{
    addCurTextWithTextStyle();
    addSpanMark(
        std::make_shared<MyDocumentHref>(MyDocumentHref::named(element.getAttributeValue(QStringLiteral("name")))),
        textLen);
}

// Turns the pairs of an anchor name into ranges that all cover the anchor's text. The name
// "A;1;B;2" around five positions from 20 gives A with "1" and B with "2", both over [20, 25).
void MyDocument::endNameA()
{
    const MySpanMark* anchor = getLastSpanMark(Kind::Href);
    if (!anchor) {
        addCurTextWithTextStyle();
        return;
    }
    const int start = anchor->startPos;
    const QString name = static_cast<const MyDocumentHref*>(anchor->mark.get())->name;
    addCurTextWithTextStyle();
    const int end = textLen;
    // The name is null for an "a" that had neither a name nor an href; such an anchor ends here
    // and leaves no range.
    if (end != start && !name.isNull()) {
        const QStringList parts = MyDocumentHref::splitName(name);
        // Parts are taken two by two, and a last key without a value is dropped. splitName has
        // already undone the escapes, so a value may itself contain ";".
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            mySpanV.append({parts.at(i), parts.at(i + 1), start, end});
    }
    getAndRemoveLastSpanMark(Kind::Href);
}

void MyDocument::startFont(const MyHtmlElement& element)
{
    addCurTextWithTextStyle();
    addSpanMark(std::make_shared<MyDocumentFont>(MyDocumentFont::fromElement(element)), textLen);
}

// "font" and "span" make marks of the same kind, so either end tag closes the innermost of both.
void MyDocument::endFont()
{
    addCurTextWithTextStyle();
    getAndRemoveLastSpanMark(Kind::Font);
}

void MyDocument::startImg(const MyHtmlElement& element)
{
    const QString source = element.getAttributeValue(QStringLiteral("src"));
    // Without a source nothing happens at all; even the pending text stays unbroken.
    if (source.isNull())
        return;
    // The text before the picture has to become a run first, or it would be shown after it.
    addCurTextWithTextStyle();
    auto span = std::make_shared<MyDocumentSpan>();
    span->kind = MyDocumentSpan::Kind::Picture;
    span->imageWidth = numberAttribute(element, "width");
    span->imageHeight = numberAttribute(element, "height");
    // With no getter set, or when the getter finds nothing, the source text is kept as the
    // picture's address instead.
    std::optional<QIcon> image = imageGetter ? imageGetter->getDrawable(source) : std::nullopt;
    if (image)
        span->image = *image;
    else
        span->imageUrl = source;
    appendSpan(std::move(span));
    // The picture counts as one position. Without this step every later range would start one
    // position too early.
    textLen += 1;
}

void MyDocument::handleBr() { curText += QLatin1Char('\n'); }

// Ensures that a blank line separates paragraphs without piling up breaks. "abc" gains two line
// feeds, "abc\n" gains one and "abc\n\n" none, so an end tag followed directly by a start tag
// makes a single gap. With no text so far nothing is added, and the document does not open with
// blank lines.
void MyDocument::handleP()
{
    // The last emitted run is looked at too, because curText is empty right after a style tag
    // although a line feed may just have been emitted.
    const QString text = lastText + curText;
    if (text.endsWith(QLatin1Char('\n'))) {
        if (!text.endsWith(QLatin1String("\n\n")))
            curText += QLatin1Char('\n');
    } else if (!text.isEmpty()) {
        curText += QLatin1String("\n\n");
    }
}

void MyDocument::addSpanMark(std::shared_ptr<MyDocumentMarkBase> mark, int position)
{
    spanMarkV.append(MySpanMark{std::move(mark), position});
}

// The pointer leads into spanMarkV and is good only until that list changes, so callers copy what
// they need before they remove the mark.
MySpanMark* MyDocument::getLastSpanMark(Kind kind) { return findLastSpanMark(spanMarkV, kind); }

bool MyDocument::getAndRemoveLastSpanMark(Kind kind) { return removeLastSpanMark(spanMarkV, kind); }

std::optional<double> MyDocument::enclosingSize(qsizetype end) const
{
    // Each group of marks opened at one position sizes the text inside it;
    // a group without a size keeps the size of the groups around it.
    std::optional<double> result;
    // Marks are appended at the current textLen, which only grows during a reading, so marks with
    // the same position stand side by side and the list runs from outermost to innermost.
    qsizetype i = 0;
    while (i < end) {
        const int position = spanMarkV.at(i).startPos;
        std::optional<int> size;
        double relative = 1;
        bool hasRelative = false;
        for (; i < end && spanMarkV.at(i).startPos == position; ++i) {
            const MyDocumentMarkBase& mark = *spanMarkV.at(i).mark;
            if (const auto own = mark.getFontSize())
                size = own;
            if (const auto r = mark.getRelativeFontSize()) {
                relative *= *r;
                hasRelative = true;
            }
        }
        // A fixed size replaces what the outer groups gave; a relative one scales it. With the
        // default of 20, "big" at 0 gives 25. A font of size 12 opened together with "big" at 5
        // gives 15, whatever their order. Another "big" at 8 then gives 18.75.
        if (size)
            result = *size * relative;
        else if (hasRelative)
            result = (result ? *result : getRealDefaultFONTSIZE()) * relative;
    }
    return result;
}

namespace {

// The innermost group of marks before `end` that answers gives the value;
// within a group the innermost mark wins, as for the text's own group.
template <class Answer>
auto enclosingAnswer(const QList<MySpanMark>& marks, qsizetype end, Answer answer)
{
    using Value = decltype(answer(*marks.at(0).mark));
    // Walks outwards group by group. With marks at 0, 0 and 5 and an end of 3, the one at 5 is
    // asked first, then the second and the first at 0. An empty optional or an empty string counts
    // as no answer, so the search goes on.
    while (end > 0) {
        const int position = marks.at(end - 1).startPos;
        qsizetype first = end - 1;
        while (first > 0 && marks.at(first - 1).startPos == position)
            --first;
        for (qsizetype i = end - 1; i >= first; --i)
            if (Value value = answer(*marks.at(i).mark); !(value == Value{}))
                return value;
        end = first;
    }
    return Value{};
}

} // namespace

// Makes one run of the pending text and moves the position counter past it. The style comes first
// from the innermost group of marks; what that group leaves open is then looked up in the groups
// around it. Callers run this before they open or close a mark, so the marks seen here are those
// the text was read under.
void MyDocument::addCurTextWithTextStyle()
{
    // Tags that follow each other without text make no empty run and leave textLen alone, which is
    // how their marks come to share one position.
    if (curText.isEmpty())
        return;
    // Only the marks opened together with the innermost one style the run.
    qsizetype first = spanMarkV.size();
    // Take a font around the anchored words "ab" and "cd" with a space between. The font and the
    // first anchor both open at 0 and form one group. The second anchor opens at 3 and stands
    // alone, so "cd" finds the font only through the enclosing lookup further down.
    if (!spanMarkV.isEmpty()) {
        const int position = spanMarkV.constLast().startPos;
        first = spanMarkV.size() - 1;
        while (first > 0 && spanMarkV.at(first - 1).startPos == position)
            --first;
    }
    std::optional<quint32> textColor;
    std::optional<quint32> background;
    QString family;
    std::optional<int> size;
    std::optional<int> weight;
    std::optional<bool> italic;
    std::optional<MyDocumentMarkBase::Decoration> decoration;
    double relative = 1;
    bool hasRelative = false;
    bool sup = false;
    bool sub = false;
    bool linkAnchor = false;
    const MyDocumentHref* firstAnchor = nullptr;
    // A mark opened inside another at the same place styles the text as it
    // does after a line break, where it opens alone: the innermost mark that
    // answers wins. A footnote's first line is wrapped in the page's font
    // together with its own smaller one, its second line only in its own.
    for (qsizetype i = spanMarkV.size() - 1; i >= first; --i) {
        // Going backwards, each value is filled once and then kept, so an outer mark of the group
        // supplies only what the inner ones left open.
        const MyDocumentMarkBase& mark = *spanMarkV.at(i).mark;
        if (!textColor)
            textColor = mark.getColor();
        if (!background)
            background = mark.getBackgroundColor();
        if (family.isEmpty())
            family = mark.getFontFamily();
        if (!size)
            size = mark.getFontSize();
        if (!weight)
            weight = mark.getFontWeight();
        if (!italic)
            italic = mark.getFontStyle();
    }
    // This pass runs from outer to inner. Relative sizes multiply, so two "big" marks opened
    // together give 1.25 * 1.25 = 1.5625. A run has a single decoration, and the first mark in
    // this order that brings one sets it; a link brings an underline.
    for (qsizetype i = first; i < spanMarkV.size(); ++i) {
        const MyDocumentMarkBase& mark = *spanMarkV.at(i).mark;
        if (const auto r = mark.getRelativeFontSize()) {
            relative *= *r;
            hasRelative = true;
        }
        sup = sup || mark.isSup();
        sub = sub || mark.isSub();
        if (mark.kind() == Kind::Href) {
            const auto& anchor = static_cast<const MyDocumentHref&>(mark);
            if (!firstAnchor)
                firstAnchor = &anchor;
            if (anchor.hasHref()) {
                linkAnchor = true;
                if (!decoration)
                    decoration = MyDocumentMarkBase::Decoration::Underline;
            }
        } else if (!decoration) {
            decoration = mark.getTextDecoration();
        }
    }
    // Has to stand before the enclosing lookup: a link inside an earlier opened coloured font
    // turns blue, while a colour given by its own group is kept.
    if (linkAnchor && !textColor)
        textColor = MyColor::MyBlue4.rgba();

    // A verse's words are name anchors inside the tags the verse shares
    // (its font, red letters, a bold title): only its first word opens
    // together with them, so the rest take what the marks around them give,
    // as they take their size below. Being a link is not passed on: an
    // enclosing anchor's address does not reach the run either.
    if (first > 0) {
        // Only values still missing are looked up. Background and the raised or lowered state are
        // not, so they come from the run's own group alone.
        if (family.isEmpty())
            family = enclosingAnswer(spanMarkV, first, [](const auto& m) { return m.getFontFamily(); });
        if (!textColor)
            textColor = enclosingAnswer(spanMarkV, first, [](const auto& m) { return m.getColor(); });
        if (!weight)
            weight = enclosingAnswer(spanMarkV, first, [](const auto& m) { return m.getFontWeight(); });
        if (!italic)
            italic = enclosingAnswer(spanMarkV, first, [](const auto& m) { return m.getFontStyle(); });
        if (!decoration)
            decoration = enclosingAnswer(spanMarkV, first, [](const auto& m) { return m.getTextDecoration(); });
    }

    auto span = std::make_shared<MyDocumentSpan>();
    span->text = curText;
    span->family = family;
    std::optional<double> realSize = size ? std::optional<double>(*size) : std::nullopt;
    if (!size) {
        // A link or name anchor opened after the first word must not drop the
        // size of the font or small/big mark around it.
        const std::optional<double> outer = enclosingSize(first);
        // A relative mark scales the size around it, or the default when there is none: "big"
        // inside a 12 gives 15, on its own 25 with the default of 20. Without any size the span's
        // size stays unset.
        realSize = hasRelative ? (outer ? *outer : getRealDefaultFONTSIZE()) * relative : outer;
    } else if (hasRelative) {
        realSize = *size * relative;
    }
    span->bold = weight && *weight == 700;
    span->italic = italic && *italic;
    span->underline = decoration == MyDocumentMarkBase::Decoration::Underline;
    span->strikeThrough = decoration == MyDocumentMarkBase::Decoration::LineThrough;
    span->color = textColor;
    span->background = background;
    if (firstAnchor && firstAnchor->hasHref())
        span->linkAddress = firstAnchor->mHref;
    if (sup || sub) {
        // A raised or lowered run needs a definite size to shrink, so an unset one is replaced by
        // the default; 20 becomes 16. The 12 is reached only when the document's own size is 0 or
        // negative other than -1. If both kinds of mark are open in the group, raised wins.
        const double base = realSize && *realSize > 0         ? *realSize
                            : getRealDefaultFONTSIZE() > 0 ? getRealDefaultFONTSIZE()
                                                           : 12;
        span->size = base * 0.8;
        span->kind = sup ? MyDocumentSpan::Kind::Superscript : MyDocumentSpan::Kind::Subscript;
        span->baselineShift = sup ? 7 : -4;
    } else {
        span->size = realSize;
        span->opensLink = detectLinks && !span->linkAddress.isEmpty();
    }
    // Decided when the run is made, so the callbacks have to be set before reading. The position
    // reported is where the innermost mark starts, not where the run does, and -1 when no mark is
    // open.
    if (onSpanEnter || onSpanExit) {
        span->hasHover = true;
        span->hoverPosition = spanMarkV.isEmpty() ? -1 : spanMarkV.constLast().startPos;
    }
    // Read before the span is moved away. The span's own length is used instead of the text's,
    // since a raised or lowered run takes one position however long its text is.
    const int length = span->length();
    appendSpan(std::move(span));
    // Kept for handleP, which needs to know how the shown text ends once curText is empty.
    lastText = curText;
    curText.clear();
    textLen += length;
}
