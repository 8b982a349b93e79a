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
    bench::timeStarts(state, home);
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
