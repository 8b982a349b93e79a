// Stored verse markup through the Bible formatter and a dictionary entry's
// markup through the dictionary formatter. The input's fields, split at
// byte 0x1F: verse text, morphology codes, footnote codes, footnote texts,
// section title, text before and after the words, and the entry's text.
#include "FuzzTarget.h"

#include "bible/MyBiblePanelUtil.h"
#include "db/MyBibleDb.h"
#include "db/MyDictDbFile.h"
#include "dict/MyDictPanelUtil.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "textstyle/MyBibleTextFormat.h"
#include "textstyle/MyDictTextFormat.h"
#include "textstyle/MyDocument.h"

#include <exception>
#include <memory>

namespace {

// A field past the end of the input comes back as a null string, so a short input still reaches
// both formatters, and the entry text can be tested for absence.
QString field(const QList<QByteArray>& fields, int i) { return i < fields.size() ? QString::fromUtf8(fields[i]) : QString(); }

// The fields are not handed to the formatter directly: they go into a module of one verse, which
// is written to disk and opened again, so the formatter takes its markup from a real module
// database.
void formatVerse(const QList<QByteArray>& fields)
{
    ModuleKindWriter::Bible b;
    b.params = {{QStringLiteral("BIBLE_TYPE"), QStringLiteral("FUZ")}, {QStringLiteral("LANGUAGE"), QStringLiteral("en")}};
    ModuleKindWriter::Verse v;
    v.book = 43;
    v.chapter = 3;
    v.verse = 16;
    v.text = field(fields, 0);
    v.morphCodes = field(fields, 1);
    v.footnoteCodes = field(fields, 2);
    v.footnoteTexts = field(fields, 3);
    v.sectionTitle = field(fields, 4);
    v.beforeWord = field(fields, 5);
    v.afterWord = field(fields, 6);
    b.verses << v;
    b.footnoteTexts = true;
    b.titles = true;
    b.formatText = true;
    // The empty scratch file only provides the path; the writer then puts the module there.
    const QString path = fuzzsupport::writeScratchFile(QStringLiteral("format.bbl"), QByteArray());
    try {
        ModuleKindWriter::bible(b).write(path);
    } catch (const std::exception&) {
        return; // the writer refuses what no module could hold
    }
    try {
        auto bible = std::make_shared<MyBibleDbFile>(path);
        auto panel = std::make_shared<MyBiblePanelUtil>();
        MyBibleTextFormat format(panel, 0, bible);
        format.setMyDocument(std::make_shared<MyDocument>());
        // Row 0 is the one verse written above. It is formatted twice into the same document, with
        // the two flags swapped.
        format.bibleText(true, bible, 0, false);
        format.bibleText(false, bible, 0, true);
        (void)format.getHtml();
        bible->close();
    } catch (const std::exception&) {
    }
}

void formatEntry(const QString& text)
{
    // The same text is stored first as plain text, then as HTML. Both rounds use one file name, so
    // the database is closed before the next round writes. A text the writer refuses in the first
    // round ends both.
    for (const bool html : {false, true}) {
        ModuleKindWriter::Dictionary d;
        d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("FUZD")},
                    {QStringLiteral("IS_HTML_TEXT"), html ? QStringLiteral("Y") : QStringLiteral("N")}};
        d.entries = {{QStringLiteral("entry"), {}, text, {}}};
        const QString path = fuzzsupport::writeScratchFile(QStringLiteral("format.dic"), QByteArray());
        try {
            ModuleKindWriter::dictionary(d).write(path);
        } catch (const std::exception&) {
            return;
        }
        try {
            auto db = std::make_shared<MyDictDbFile>(path);
            MyDictTextFormat format(MyDictPanelUtil(), 0, db);
            format.setMyDocument(std::make_shared<MyDocument>());
            format.dictText(true, db, 0);
            db->close();
        } catch (const std::exception&) {
        }
    }
}

} // namespace

LV_FUZZ_TARGET(Formatters)
{
    const QList<QByteArray> fields = data.split('\x1f');
    formatVerse(fields);
    // The entry's text is the eighth field, so it takes seven separators to supply it. With fewer,
    // as in "a", 0x1F, "b", the verse gets "a" as its text and "b" as its morphology codes, while
    // the dictionary gets the whole input, separator included.
    formatEntry(field(fields, 7).isNull() ? QString::fromUtf8(data) : field(fields, 7));
}
