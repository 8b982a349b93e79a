/*
 * Times opening a Bible module, reading one long chapter and running exact word and Strong number
 * searches. All benchmarks use one generated module file, written on first use. The open benchmark
 * makes its own database object in each pass, while the others share one that stays open. Each
 * fetches its file or database before the timing loop, so the set-up is not measured.
 */
#include "modulefixtures/ModuleKindWriter.h"

#include "db/MyBibleDb.h"
#include "search/MySearchKey.h"
#include "search/MySearchParam.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// A Bible of the full size (31,102 verses, about 13,000 words), written once.
const QString& fullBiblePath()
{
    static QTemporaryDir dir;
    // The initializer runs on the first call only; later calls return the same path. The directory
    // is static too, because the file has to outlive this call.
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("full.bbl"));
        ModuleKindWriter::bible(ModuleKindWriter::fullSizeBible()).write(p);
        return p;
    }();
    return path;
}

std::shared_ptr<MyBibleDbFile> openedBible()
{
    // Construction finishes after the temporary directory's, so at exit the database is destroyed
    // before the folder is removed.
    static const auto db = std::make_shared<MyBibleDbFile>(fullBiblePath());
    return db;
}

void BM_OpenBible(benchmark::State& state)
{
    const QString& path = fullBiblePath();
    for (auto _ : state) {
        MyBibleDbFile db(path);
        benchmark::DoNotOptimize(db.getItemRowCount());
        db.close();
    }
}
BENCHMARK(BM_OpenBible)->Unit(benchmark::kMillisecond);

/// Locating and rebuilding every verse of Psalm 119 (176 verses).
void BM_ChapterVerseRows(benchmark::State& state)
{
    auto db = openedBible();
    for (auto _ : state) {
        const int start = db->searchStartRowID(19, 119, 1);
        // The last verse number serves as the row count, which holds only while the chapter's
        // verses fill consecutive rows from verse 1.
        const int count = db->getLastVerse(19, 119);
        qsizetype length = 0;
        for (int row = start; row < start + count; ++row)
            length += db->getDbItemDescription(row).size();
        // Using the summed length keeps the compiler from dropping the reads.
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_ChapterVerseRows)->Unit(benchmark::kMillisecond);

void searchOnce(benchmark::State& state, const QString& word, bool strong)
{
    auto db = openedBible();
    MySearchParam param = *MySearchParam::fromEmpty();
    param.searchType = QStringLiteral("WORDEXACT");
    for (auto _ : state) {
        param.searchText = word;
        // A new key with empty maps in each pass keeps hits from piling up across passes; building
        // it is part of the measured time.
        auto key = std::make_shared<MySearchKey>(word.toUpper());
        key->targetDb = db;
        key->hitHashMap = std::make_shared<MyCalcHashMap>();
        key->wordIdHashMap = std::make_shared<MyCalcHashMap>();
        if (strong) {
            key->isStrongNumber = true;
            // "H2" splits into number 2 and prefix "H".
            key->strongNumber = word.mid(1).toInt();
            key->strongPrefix = word.left(1);
        } else {
            key->word = MySearchKey::getConvertedString(param, key->word, false, false);
        }
        key->setPatterns(param.searchType);
        db->search(param, MyVector<std::shared_ptr<MySearchKey>>{key});
        benchmark::DoNotOptimize(key->hitHashMap->map.size());
    }
}

void BM_OneWordLookup(benchmark::State& state) { searchOnce(state, QStringLiteral("bace"), false); }
BENCHMARK(BM_OneWordLookup)->Unit(benchmark::kMillisecond);

void BM_StrongNumberLookup(benchmark::State& state) { searchOnce(state, QStringLiteral("H2"), true); }
BENCHMARK(BM_StrongNumberLookup)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
