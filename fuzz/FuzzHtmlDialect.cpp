// The program's HTML dialect (stored notes, commentary, copied text) read
// into a styled document.
#include "FuzzTarget.h"

#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"

#include <exception>

LV_FUZZ_TARGET(HtmlDialect)
{
    try {
        if (auto span = MyDocument::fromHtml(QString::fromUtf8(data), 16, 0xff000000u, 0xffffffffu, true))
            (void)span->toPlainText();
    } catch (const std::exception&) {
    }
}
