#include "TestPrinters.h"

#include "ModuleSearchFixture.h"

#include "db/MyDb.h"
#include "db/MyDbFile.h"

// A phrase is found from where the word index says its words stand; a module
// without those positions, or with positions counted over other gaps, reads
// the verses instead. Every way finds the same verses.

namespace {

using PhrasePositions = ModuleSearchTest;

const char* const kBible = R"(
param BIBLE_TYPE = %1
param LANGUAGE = en
1.1.1 In the beginning God created the heaven.
1.1.2 And the earth was without form, and void; and darkness was upon the face of the deep: and in the
2.1.1 beginning was the word.
2.1.2 Who is he? said the king, and the king said: he is the king of glory.
39.4.6 The Lord will come in the end; in <FI>the<Fi> beginning he came.
40.1.1 In the beginning was the Word, and the Word was with God.
40.1.2 The same was in the beginning with God.
)";

/// A Bible of kBible with the code, written with or without word positions;
/// patch changes the tables before they are written.
void writeBible(const QString& code, bool positions, const std::function<void(ModuleKindWriter::Module&)>& patch = {})
{
    auto description = ModuleKindWriter::Bible::fromText(QString::fromLatin1(kBible).arg(code));
    description.wordPositions = positions;
    auto module = ModuleKindWriter::bible(description);
    if (patch)
        patch(module);
    module.write(MyDbUtil::getDatabasePath() + QLatin1Char('/') + code.toLower() + QStringLiteral(".bbl"));
}

} // namespace

TEST_F(PhrasePositions, EveryLayoutFindsTheSameVerses)
{
    writeBible(QStringLiteral("POS"), true);
    writeBible(QStringLiteral("OLD"), false);
    // Positions counted with "?" as a word: they would part "he said" where the text holds "he? said".
    writeBible(QStringLiteral("GAP"), true, [](ModuleKindWriter::Module& module) {
        QStringList forms;
        for (const auto& row : module.table(QStringLiteral("WORD")).rows)
            forms << row.at(0).value().toString();
        const ModuleTable& items = module.table(QStringLiteral("ITEM"));
        qsizetype column = 0;
        while (items.columns.at(column).name != u"WORDIDS")
            ++column;
        QList<QList<int>> itemWords;
        for (const auto& row : items.rows) {
            QList<int> ids;
            for (const qint16 id : row.at(column).value().value<QList<qint16>>())
                ids << quint16(id);
            itemWords << ids;
        }
        const QString gaps =
            ModuleKindWriter::gapDelims(MyDb::defaultNonSearchableDelims(), MyDb::defaultSearchableDelims())
                .remove(u'?');
        module.table(QStringLiteral("WORD_POSITION_INDEX")) =
            *ModuleKindWriter::wordPositionIndex(forms, itemWords, gaps);
    });
    const auto gaps = [](const char* code) {
        auto* file = dynamic_cast<MyDbFile*>(MyDbUtil::getBibleDb(QString::fromLatin1(code)).get());
        return file && file->hasWordPositions(MySearching::phraseGapDelims(file));
    };
    EXPECT_TRUE(gaps("POS"));
    EXPECT_FALSE(gaps("OLD"));
    EXPECT_FALSE(gaps("GAP"));

    struct Case {
        const char* query;
        QList<int> rows;
        const char* interval = "ENTIRE";
        const char* type = "WORDEXACT";
    };
    const Case cases[] = {
        // At a verse's start, inside it, across a style mark; never across a verse's end.
        {"'in the beginning'", {0, 4, 5, 6}},
        {"'the beginning was'", {5}},
        {"'created the heaven'", {0}},
        {"'the deep and'", {1}},
        {"'and in the beginning'", {}},
        {"'the beginning god'", {0}},
        // Across punctuation, and a word that is a delimiter itself.
        {"'he said'", {3}},
        {"'he ? said'", {3}},
        {"'he who'", {}},
        {"'king said he'", {3}},
        {"'the king the'", {}},
        // A word met twice, the second time in the phrase.
        {"'the king of glory'", {3}},
        {"'the word and'", {5}},
        // Word starts: each key stands for several words.
        {"'th beg'", {0, 4, 5, 6}, "ENTIRE", "WORDSTART"},
        {"'wor an'", {5}, "ENTIRE", "WORDSTART"},
        // A scope at the testaments' border, also under a negation and beside other words.
        {"'in the beginning'", {0, 4}, "OLD"},
        {"'in the beginning'", {5, 6}, "NEW"},
        {"NOT 'in the beginning'", {1, 2, 3}, "OLD"},
        {"'in the beginning' God", {5, 6}, "NEW"},
        {"'in the beginning' <VERSE 1> 'the word'", {4, 5, 6}},
    };
    for (const char* code : {"POS", "OLD", "GAP"})
        for (const Case& c : cases) {
            auto param = MySearchParam::fromEmpty();
            param->searchType = QString::fromLatin1(c.type);
            param->searchInterval = QString::fromLatin1(c.interval);
            MySearching searching(MyDbUtil::getBibleDb(QString::fromLatin1(code)), QString::fromUtf8(c.query), param);
            awaitTask(searching.doSearch());
            QList<int> rows;
            for (int r = 0; r < searching.searchDS->getRowCount(); ++r)
                rows << *searching.searchDS->getIntegerValueAt2(r, MySearchDataStore::COL_ROWID);
            EXPECT_EQ(rows, c.rows) << code << ": " << c.query << " / " << c.interval << " / " << c.type;
        }
    EXPECT_TRUE(scope.errors.isEmpty()) << scope.errors.join(u'\n').toStdString();
}
