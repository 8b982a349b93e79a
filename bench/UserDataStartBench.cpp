// Start-up of the real program to its first painted chapter, with a lifetime
// of user data (100,000 notes, 100,000 highlights, a verse list of 100,000
// verses) against the same home with no user data. The databases are filled
// through the program's writers before the first start; the measured starts
// are the warm ones after it.

#include "ProcessHome.h"
#include "UserDataFixture.h"

#include "db/MyBibleDb.h"
#include "db/MyDictDbSQL.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

constexpr int kLifetime = 100000;

/// Fills the home's user databases, as a long-used program left them.
bool fillHome(const bench::Home& home)
{
    const QDir modules(home.modulesPath());
    QStringList bibles = modules.entryList({QStringLiteral("*.bbl")}, QDir::Files, QDir::Name);
    if (bibles.isEmpty())
        return false;
    // The program opens KJV first when it is there; its chapter carries the marks.
    if (bibles.contains(QStringLiteral("KJV.bbl")))
        bibles = {QStringLiteral("KJV.bbl")};
    MyBibleDbFile bible(modules.filePath(bibles.first()));
    const bench::BibleRows rows = bench::bibleRows(bible);
    bible.close();
    QDir().mkpath(home.configPath());
    const auto open = [&](const char* code) {
        return MyDbSQL::openOwnDb<MyDictDbSQL>(home.configPath() + QLatin1String(code) + QStringLiteral(".db"),
                                               QString::fromLatin1(code));
    };
    auto notes = open("MyNote");
    bench::fillNotes(*notes, kLifetime);
    notes->close();
    auto highlights = open("MyHighlight");
    bench::fillHighlights(*highlights, rows, kLifetime);
    highlights->close();
    auto lists = open("MyBookmark");
    bench::fillVerseList(*lists, rows, kLifetime, nullptr);
    lists->close();
    // The fill leaves about 40 MB for the system to write out: written out
    // during the measured starts, it holds up the program's own disk
    // flushes, which a long-used program does not meet at its start.
    ::sync();
    return true;
}

void BM_StartToFirstPaint(benchmark::State& state)
{
    bench::Home home;
    if (!QFile::exists(home.executable) || home.bibles == 0) {
        state.SkipWithError("no program or no default content in the build");
        return;
    }
    if (state.range(0) != 0 && !fillHome(home)) {
        state.SkipWithError("no Bible to fill the user data against");
        return;
    }
    bench::timeStarts(state, home);
}

} // namespace

BENCHMARK(BM_StartToFirstPaint)->Arg(0)->Arg(kLifetime)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
