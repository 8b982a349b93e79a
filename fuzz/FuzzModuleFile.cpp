// The module file reader on arbitrary bytes: opened as each module kind,
// then every table's rows and the first items' texts read.
#include "FuzzTarget.h"

#include "db/MyBibleDb.h"
#include "db/MyDbItem.h"
#include "db/MyDictDbFile.h"
#include "db/MyMapDb.h"
#include "db/MyRefDb.h"
#include "modulefixtures/ModuleKindWriter.h"

#include <exception>
#include <memory>

namespace {

// Db is the module kind the file is opened as, whatever it really holds. An exception from opening
// or counting rows ends this kind only, and the caller goes on to the next.
template <class Db>
void readModule(const QString& path)
{
    try {
        auto db = std::make_shared<Db>(path);
        // The row count comes from the input, so a huge claimed count is cut to 64 to keep a run
        // short; zero or less reads nothing.
        const int rows = std::min(db->getItemRowCount(), 64);
        for (int i = 0; i < rows; ++i) {
            // Caught for each row, so that one broken item does not keep the later ones from being
            // read.
            try {
                if (auto item = db->getDbItem(db->convertItemIndexToId(i)))
                    (void)item->getDbItemDescription2(400);
            } catch (const std::exception&) {
            }
        }
        db->close();
    } catch (const std::exception&) {
        // A clear error is the expected answer to a damaged file.
    }
}

} // namespace

LV_FUZZ_TARGET(ModuleFile)
{
    const QString path = fuzzsupport::writeScratchFile(QStringLiteral("module.bin"), data);
    readModule<MyBibleDbFile>(path);
    readModule<MyDictDbFile>(path);
    readModule<MyRefDb>(path);
    readModule<MyMapDb>(path);
}

LV_FUZZ_SEEDS(ModuleFile)
{
    // Index 0 below is verse 16, the first verse line; the codes, footnote and title go on it
    // alone, and verse 17 stays plain.
    ModuleKindWriter::Bible bible = ModuleKindWriter::Bible::fromText(QStringLiteral(
        "param BIBLE_TYPE = KJV\nparam LANGUAGE = en\n43.3.16 For <b>God</b> so loved the world\n"
        "43.3.17 For God sent not his Son\n"));
    bible.strong = true;
    bible.footnoteTexts = true;
    bible.titles = true;
    bible.verses[0].strongCodes = {1063, 2316};
    bible.verses[0].wordNumbers = {0, 1};
    bible.verses[0].morphCodes = QStringLiteral("CONJ\tN-NSM");
    bible.verses[0].footnoteCodes = QStringLiteral("\ta");
    bible.verses[0].footnoteTexts = QStringLiteral("a note");
    bible.verses[0].sectionTitle = QStringLiteral("Love");

    ModuleKindWriter::Dictionary dict;
    dict.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("STRONG")}};
    dict.entries = {{QStringLiteral("G25"), 25, QStringLiteral("to love && see John 3:16"), {}},
                    {QStringLiteral("G2316"), 2316, QStringLiteral("God"), {}}};

    ModuleKindWriter::CrossReference refs;
    refs.params = {{QStringLiteral("REF_TYPE"), QStringLiteral("TSK")}};
    refs.items = {{QStringLiteral("John 3:16"), QStringLiteral("45.5.8|62.4.9")}};

    // Well-formed modules give the fuzzer a start past the first format checks. The target opens
    // each one as all four kinds, so a valid Bible also serves as a wrong file for the other
    // readers.
    return {ModuleKindWriter::bible(bible).toBytes(), ModuleKindWriter::dictionary(dict).toBytes(),
            ModuleKindWriter::crossReference(refs).toBytes()};
}
