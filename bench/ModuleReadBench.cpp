/*
 * Writes one generated table of Bible-like verse rows to a temporary module file, then times
 * opening it and reading every row with two file cache settings. The benchmarks share the file
 * through function-local statics: the first to ask for its path pays for the writing, before its
 * timed loop begins. Each iteration opens a store of its own, so the row-reading figures include
 * the cost of the open.
 */
#include "modulewriter/ModuleWriter.h"
#include "util/MyDataStore.h"
#include "util/MyDataStoreFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 31000;

/// A Bible-sized verse table, written once per run.
const QString& modulePath()
{
    // Declared before path because path's initializer writes into this folder. The folder is
    // removed when the statics are destroyed at exit.
    static QTemporaryDir dir;
    static const QString path = [] {
        ModuleTable table;
        table.addColumn(QStringLiteral("BOOK"), 'I')
            .addColumn(QStringLiteral("CHAPTER"), 'I')
            .addColumn(QStringLiteral("VERSE"), 'I')
            .addColumn(QStringLiteral("TEXT"), ')')
            .addColumn(QStringLiteral("STRONG"), 'r');
        table.setProperty(QStringLiteral("DATASTORE_TYPE"), QStringLiteral("BIBLE"));
        const QString text = QStringLiteral("And God said, Let there be light: and there was light. "
                                            "And God saw the light, that it was good: and God divided");
        const QList<qint16> strong{559, 430, 1961, 216, 1961, 216, 7200, 430, 853, 216};
        // Row 805, for example, gets book 1 + 805 / 800 = 2, chapter 1 + 26 % 50 = 27 and verse 1
        // + 805 % 30 = 26. The last row, 30999, falls in book 39.
        for (int i = 0; i < kRows; ++i)
            table.addRow({1 + i / 800, 1 + (i / 30) % 50, 1 + i % 30, text, QVariant::fromValue(strong)});
        ModuleWriter writer;
        writer.addTable(table);
        const QString p = dir.filePath(QStringLiteral("bench.bbl"));
        writer.writeFile(p);
        return p;
    }();
    return path;
}

void readEveryRow(benchmark::State& state, qint64 window)
{
    const QString& path = modulePath();
    for (auto _ : state) {
        MyDataStore table;
        table.loadMergedDb(nullptr, path, 0);
        table.getFileStore()->setFileCacheSize(window);
        qint64 sum = 0;
        const int count = table.getRowCount();
        for (int r = 0; r < count; ++r) {
            // Columns count from 0 in the order modulePath adds them: 2 is VERSE, 3 TEXT and 4
            // STRONG. Adding to the sum uses every value read.
            sum += *table.getIntegerValueAt2(r, 2);
            sum += table.getStringValueAt2(r, 3).size();
            sum += table.getValueAt2(r, 4).value<QList<qint16>>().size();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReadEveryRow(benchmark::State& state) { readEveryRow(state, 0); }
void BM_ReadEveryRowWithWindow(benchmark::State& state) { readEveryRow(state, 4000); }

void BM_OpenTable(benchmark::State& state)
{
    const QString& path = modulePath();
    for (auto _ : state) {
        MyDataStore table;
        table.loadMergedDb(nullptr, path, 0);
        benchmark::DoNotOptimize(table.getRowCount());
    }
}

} // namespace

BENCHMARK(BM_ReadEveryRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryRowWithWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
