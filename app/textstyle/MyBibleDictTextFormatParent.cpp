/*
 * Writes text as HTML for the formatters derived from this class. addHtml records the text and its
 * set if asked, creates the buffer when there is none, and hands over to addHtml2, which puts the
 * set's start and end tags around the text. It then notes whether a paragraph is open, a state
 * kept between calls.
 */
#include "textstyle/MyBibleDictTextFormatParent.h"

#include "search/MySearching.h"
#include "textstyle/MyHtmlAttributeSetParser.h"
#include "textstyle/SimpleAttributeSet.h"
#include "util/MyUtilString.h"

bool MyBibleDictTextFormatParent::isLoneTag(const QString& text)
{
    // The first ">" must also be the last character: "<p>" passes, while "<b>x</b>" fails because
    // its first ">" is at index 2 of 8 characters.
    return text.startsWith(QLatin1Char('<')) && text.endsWith(QLatin1Char('>')) &&
           text.indexOf(QLatin1Char('>')) == text.size() - 1;
}

void MyBibleDictTextFormatParent::addHtml2(StringBuilder& buffer, const QString& text, const SimpleAttributeSet* set,
                                           const SimpleAttributeSet* defaultSet, bool escape, bool withNames,
                                           bool withFontSize, bool withColors)
{
    if (!set) {
        buffer.append(text);
        return;
    }
    const QString written = escape ? MyUtilString::convertPlainToHTML(text) : text;
    // A tag such as "<p>" wrapped in style tags would break the nesting, so it goes out bare. The
    // test sees the text after escaping.
    if (isLoneTag(written)) {
        buffer.append(written);
        return;
    }
    MyHtmlAttributeSetParser parser;
    parser.defaultSet = defaultSet;
    parser.withNames = withNames;
    parser.withFontSize = withFontSize;
    parser.withColors = withColors;
    // The switches must be set before this call, which fills the start and end tags used below.
    parser.parse(*set);
    // The buffer writes a null text as "null": append only what there is.
    if (!parser.startHtmlSB.isEmpty())
        buffer.append(parser.startHtmlSB);
    if (!written.isEmpty())
        buffer.append(written);
    if (!parser.endHtmlSB.isEmpty())
        buffer.append(parser.endHtmlSB);
}

QString MyBibleDictTextFormatParent::attributedStringToHtml(const QString& text, const SimpleAttributeSet* set)
{
    StringBuilder buffer;
    addHtml2(buffer, text, set, nullptr, false, true, true, true);
    return buffer.toString();
}

void MyBibleDictTextFormatParent::addHtml(const QString& text, const SimpleAttributeSet* set,
                                          const SimpleAttributeSet* defaultSet, bool escape)
{
    QString written = text;
    if (recordHtmlTags) {
        if (!htmlTagV)
            htmlTagV = std::make_shared<MyVector<MyTextFormatHtmlTag>>();
        MyTextFormatHtmlTag tag;
        tag.text = isDocumentOutput ? text : MyUtilString::convertHTMLToPlain(text);
        if (set)
            tag.attributeSet = *set;
        htmlTagV->add(tag);
        // Text that is HTML already goes out as it came: its decoded form
        // would turn an escaped "<b>" or "#OP;" link of a module into markup.
        // Plain text is written decoded and escaped again.
        if (escape)
            written = tag.text;
    }
    if (!htmlSB)
        htmlSB = std::make_shared<StringBuilder>();
    if (htmlWithAttributes)
        addHtml2(*htmlSB, written, set, defaultSet, escape, htmlWithNames, htmlWithFontSize, htmlWithColors);
    else
        htmlSB->append(written);
    // Only exact matches count: a "<p>" with attributes leaves the state as it was.
    if (written == QLatin1String("<p>"))
        isParagraphOpen = true;
    else if (written == QLatin1String("</p>"))
        isParagraphOpen = false;
}

MyVector<QString> MyBibleDictTextFormatParent::splitTextAtLineFeed(const QString& text) const
{
    QString t = text;
    t.replace(QLatin1String("<br>"), QLatin1String("\n"));
    t.replace(QLatin1String("<br/>"), QLatin1String("\n"));
    t.replace(QLatin1String("<br />"), QLatin1String("\n"));
    MyVector<QString> items = MyUtilString::tokenizeWithDelims(t, QStringLiteral("\n"));
    // A single piece means that no line feed divided the text, so carriage returns are tried.
    if (items.size() == 1)
        items = MyUtilString::tokenizeWithDelims(t, QStringLiteral("\r"));
    // "a\r\nb" leaves a "\r" at the end of its first piece. A piece made only of carriage returns
    // becomes empty but stays in the list.
    for (QString& item : items)
        item.remove(QLatin1Char('\r'));
    return items;
}

void MyBibleDictTextFormatParent::initSearchBase(std::shared_ptr<MySearching> search)
{
    mySearching = std::move(search);
    // The old keys go first, so a search without keys leaves null, not an empty list. The new list
    // is a copy: keys added to the search later do not appear in it, though the key objects are
    // shared.
    searchWordList.reset();
    if (mySearching && !mySearching->searchKeys.empty())
        searchWordList = std::make_shared<MyVector<std::shared_ptr<MySearchKey>>>(mySearching->searchKeys);
}
