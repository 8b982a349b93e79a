// A verse list filled as the add dialog fills it: each verse added, then the
// list put back into Bible order once, in one transaction. Four sizes, each
// twice the one before, so that the growth of the fill shows. The bookmark
// database is the program's own, in the fake services' temporary documents
// folder; each run fills a new list and removes it again afterwards.

#include "UserDataFixture.h"

#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"
#include "prgutil/MyDbUtil.h"
#include "support/FakeNativeServices.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

/// Every verse of a Bible of 66 books, 1189 chapters and 31,102 verses, in
/// Bible order (30 verses a chapter and the rest in the last ones).
bench::BibleRows bibleOrder()
{
    bench::BibleRows rows;
    rows.code = QStringLiteral("KJV");
    for (int i = 0; rows.verses.size() < 31102; ++i) {
        const int book = 1 + i / (18 * 30);
        const int chapter = 1 + (i / 30) % 18;
        rows.verses << VerseParam(std::min(book, 66), chapter, 1 + i % 30);
        rows.rows << i;
    }
    return rows;
}

void BM_FillVerseList(benchmark::State& state)
{
    static const bench::BibleRows rows = bibleOrder();
    const auto db = MyHighlight::getBookmarkDb();
    const int count = int(state.range(0));
    for (auto _ : state) {
        double seconds = 0;
        const int list = bench::fillVerseList(*db, rows, count, &seconds);
        state.SetIterationTime(seconds);
        state.PauseTiming();
        db->deleteItemVerses(list);
        db->execSQL(QStringLiteral("DELETE FROM item WHERE id = ?"), {list});
        db->initCache();
        state.ResumeTiming();
    }
    state.counters["verses"] = count;
    state.counters["us_per_verse"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_FillVerseList)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FakeNativeServices services;
    MyDbUtil::initPaths();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MyHighlight::releaseDatabases();
    return 0;
}
