// A plain start of the real program, measured from outside: from starting
// the Lumenverse process to its first painted chapter (the default content,
// KJV John 1, offscreen). The first start of the home creates the settings
// and fills the file cache; the measured starts are the ones after it.

#include "ProcessHome.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using bench::Home;

void BM_PlainStartProcessToFirstPaint(benchmark::State& state)
{
    Home home;
    if (!QFile::exists(home.executable) || home.bibles == 0) {
        state.SkipWithError("no program or no default content in the build");
        return;
    }
    if (!home.start()) {
        state.SkipWithError("the first start painted no chapter");
        return;
    }
    double program = 0;
    double entry = 0;
    for (auto _ : state) {
        const auto figures = home.start();
        if (!figures) {
            state.SkipWithError("no chapter was painted");
            return;
        }
        state.SetIterationTime(figures->wallMs / 1000.0);
        program += figures->programMs;
        entry += figures->sinceEntryMs;
    }
    // The program's own figures: its process age (in clock ticks) and the time since the library's entry.
    state.counters["program_ms"] = benchmark::Counter(program, benchmark::Counter::kAvgIterations);
    state.counters["since_entry_ms"] = benchmark::Counter(entry, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_PlainStartProcessToFirstPaint)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
