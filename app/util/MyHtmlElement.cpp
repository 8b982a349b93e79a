/*
 * Fills and queries one element of parsed markup and derives its plain-text reading. Attributes
 * stay in the order they were added, and both the value and the containment query go through
 * getAttribute, so they agree on which duplicate counts. parseFillTextHtml reads the flags,
 * tagName and text and writes only textNonHtml, so the others must be set before it runs.
 */
#include "util/MyHtmlElement.h"

namespace {

// Expects a lower-case name: "h1" to "h6" match, "H1", "h7" and "hr" do not.
bool isHeading(const QString& tag)
{
    return tag.size() == 2 && tag.at(0) == QLatin1Char('h') && tag.at(1) >= QLatin1Char('1') &&
           tag.at(1) <= QLatin1Char('6');
}

struct PlainReference {
    QLatin1String name;
    QChar character;
};

} // namespace

MyHtmlElement::MyHtmlElement() = default;

MyHtmlElement::MyHtmlElement(const QString& content)
{
    if (!content.isEmpty()) {
        this->text = content;
        isText = true;
        isStartTag = false;
    }
}

void MyHtmlElement::addAttribute(const QString& name, const QString& value)
{
    attributeV.add(MyHtmlElementAttribute(name, value));
}

void MyHtmlElement::addAttribute2(const MyHtmlElementAttribute& attribute) { attributeV.add(attribute); }

const MyHtmlElementAttribute* MyHtmlElement::getAttribute(const QString& name) const
{
    const QString wanted = name.toUpper();
    for (const auto& a : attributeV)
        if (a.name.toUpper() == wanted)
            return &a;
    return nullptr;
}

QString MyHtmlElement::getAttributeValue(const QString& name) const
{
    const MyHtmlElementAttribute* a = getAttribute(name);
    return a ? a->value : QString();
}

bool MyHtmlElement::containsAttribute(const QString& name) const { return getAttribute(name) != nullptr; }

const MyHtmlElementAttribute& MyHtmlElement::getAttributeAtIndex(int index) const { return attributeV.elementAt(index); }

void MyHtmlElement::parseFillTextHtml(bool isLastTextNonBlank, bool isTextDecoded)
{
    if (!isText) {
        // A p start tag breaks the line only after non-blank text, while its end tag does so
        // regardless. The other names ignore the flags, so a li pair gives one break at its start
        // and another at its end.
        const bool newLine = tagName == QLatin1String("br") || tagName == QLatin1String("hr") ||
                             tagName == QLatin1String("td") || tagName == QLatin1String("li") || isHeading(tagName) ||
                             (tagName == QLatin1String("p") && (isEndTag || isLastTextNonBlank));
        textNonHtml = newLine ? QStringLiteral("\n") : QString(QLatin1String(""));
        return;
    }

    static const PlainReference references[] = {
        {QLatin1String("&nbsp;"), QChar(0x00A0)}, {QLatin1String("&quot;"), QLatin1Char('"')},
        {QLatin1String("&amp;"), QLatin1Char('&')}, {QLatin1String("&lt;"), QLatin1Char('<')},
        {QLatin1String("&gt;"), QLatin1Char('>')},
    };
    QString out;
    out.reserve(text.size());
    QChar previous;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = text.at(i);
        if (c == QLatin1Char('&') && !isTextDecoded) {
            bool replaced = false;
            for (const auto& r : references) {
                if (QStringView(text).mid(i).startsWith(r.name)) {
                    out += r.character;
                    // The loop's own ++i takes the last step: "&lt;" at index 0 sets i to 3 and
                    // the scan resumes at 4. Replaced text is not scanned again, so "&amp;lt;"
                    // becomes "&lt;".
                    i += r.name.size() - 1;
                    // Counts as a non-blank, so a space right after a reference is kept, even
                    // after "&nbsp;".
                    previous = QLatin1Char('&');
                    replaced = true;
                    break;
                }
            }
            if (replaced)
                continue;
        }
        // Tabs and line breaks become spaces here; a no-break space lies above 32 and is left
        // alone.
        if (c.unicode() <= 32)
            c = QLatin1Char(' ');
        // Keeps the first blank of a run, so "a", two spaces, "b" gives "a b". A leading blank
        // also stays, since runs are joined only within this element.
        if (c == QLatin1Char(' ') && i > 0 && previous == QLatin1Char(' ')) {
            previous = c;
            continue;
        }
        out += c;
        previous = c;
    }
    textNonHtml = out;
}

QString MyHtmlElement::toString() const
{
    QString s;
    // A self-closed tag has both flags set and shows both labels.
    if (isStartTag)
        s += QLatin1String("START TAG ");
    if (isEndTag)
        s += QLatin1String("END TAG ");
    if (isStartTag || isEndTag)
        s += QLatin1String("  ");
    if (isText)
        s += QLatin1String("TEXT:*") + text + QLatin1String("*") + QLatin1String("  TEXTNONHTML:*") + textNonHtml +
             QLatin1String("*");
    if (!tagName.isEmpty())
        s += QLatin1String("  tagName:") + tagName;
    if (attributeV.size() > 0)
        s += QLatin1String("  attr:") + attributeV.toString();
    return s;
}
