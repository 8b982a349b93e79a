// Free text split into verse references, and one reference read from text.
#include "FuzzTarget.h"

#include "bible/VerseParam.h"
#include "prgutil/MyBookUtil.h"

#include <exception>

LV_FUZZ_TARGET(VerseRefs)
{
    const QString text = QString::fromUtf8(data);
    try {
        (void)MyBookUtil::splitToVerseRef(text, false);
        (void)MyBookUtil::splitToVerseRef(text, true);
    } catch (const std::exception&) {
    }
    for (const bool allowZero : {false, true}) {
        try {
            VerseParam verse;
            verse.setVerseParamText(text, allowZero);
            (void)verse.toString();
        } catch (const std::exception&) {
        }
    }
}
