// The HTML/XML pull parser, in both of its reading modes.
#include "FuzzTarget.h"

#include "util/MyHTMLParser.h"
#include "util/MyHtmlElement.h"

LV_FUZZ_TARGET(HtmlParser)
{
    const QString text = QString::fromUtf8(data);
    // The three switches change together, so the input is read with all of them off, then all on,
    // with no mixtures.
    for (const bool fix : {false, true}) {
        MyHTMLParser parser;
        parser.isFixElement = fix;
        parser.isConvertXMLToHtml = fix;
        parser.isDecodeAttribute = fix;
        parser.parse(text);
        while (auto element = parser.next()) {
            // Each element goes through pushPop in reading order, before it is printed.
            parser.pushPop(element);
            (void)element->toString();
        }
    }
    (void)MyHTMLParser::getHtmlDecodedStr(text);
}
