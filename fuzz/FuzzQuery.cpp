// The query language: a query parsed into search keys and evaluated by the
// expression calculator over a small Bible, in each word mode; and the bare
// calculator on the same text.
#include "FuzzTarget.h"

#include "support/AwaitTask.h"

#include "db/MyBibleDb.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"
#include "util/MyCalc.h"

#include <exception>
#include <memory>

namespace {

// Builds the Bible on the first call and returns the same shared pointer afterwards, so every
// input and all three modes search one module and the cost of writing it is paid once. If building
// throws, the static stays uninitialised and the next call tries again.
std::shared_ptr<MyBibleDb> smallBible()
{
    static std::shared_ptr<MyBibleDb> bible = [] {
        ModuleKindWriter::Bible b = ModuleKindWriter::Bible::fromText(QStringLiteral(
            "param BIBLE_TYPE = KJV\nparam LANGUAGE = en\n"
            "1.1.1 In the beginning God created the heaven and the earth.\n"
            "43.3.16 For God so loved the world, that he gave his only begotten Son.\n"
            "43.3.17 For God sent not his Son into the world to condemn the world.\n"
            "66.22.21 The grace of our Lord Jesus Christ be with you all. Amen.\n"));
        b.strong = true;
        // Index 1 is the second verse of the text above, 43.3.16. It gets four codes and four word
        // numbers, so both lists have the same length.
        b.verses[1].strongCodes = {1063, 2316, 3779, 25};
        b.verses[1].wordNumbers = {0, 1, 2, 3};
        // The empty file is written for its path and to make the scratch folder exist; the module
        // writer then fills it.
        const QString path = fuzzsupport::writeScratchFile(QStringLiteral("query.bbl"), QByteArray());
        ModuleKindWriter::bible(b).write(path);
        return std::make_shared<MyBibleDbFile>(path);
    }();
    return bible;
}

} // namespace

LV_FUZZ_TARGET(Query)
{
    const QString text = QString::fromUtf8(data);
    // The calculator has a try block of its own, so text it refuses still goes on to the searches
    // below.
    try {
        MyCalc calc;
        calc.setExpression(text);
        (void)calc.calculate();
    } catch (const std::exception&) {
    }
    static const char* const modes[] = {"WORDSTART", "WORDEXACT", "WORDPORTION"};
    for (const char* mode : modes) {
        auto param = MySearchParam::fromEmpty();
        param->searchType = QString::fromLatin1(mode);
        param->bibleType = QStringLiteral("KJV");
        // Caught per mode: a query refused under WORDSTART is still run under WORDEXACT and
        // WORDPORTION.
        try {
            auto searching = std::make_shared<MySearching>(smallBible(), text, param);
            awaitTask(searching->doSearch());
        } catch (const std::exception&) {
        }
    }
}
