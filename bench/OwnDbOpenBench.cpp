// Opening the user's own databases at start-up: each open first runs the
// damage check (the file's structure, and every page of a small file), so
// its cost must not grow with the user's data.
// Measured on a fresh database and on ones filled like a long-used program
// (notes with text, highlights), the check alone and the whole open.

#include "db/MyCon.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// A note database with the given number of notes (each a text of about a
/// kilobyte) and five highlights a note.
class FilledDb {
public:
    explicit FilledDb(int notes)
    {
        path = dir.path() + QStringLiteral("/MyNote.db");
        MyDictDbSQL db(path, true);
        db.createDb(QStringLiteral("MyNote"), QStringLiteral("MyNote"));
        MyDbTransaction transaction(db);
        const QString text = QStringLiteral("<p>A note on the verse with <b>some</b> words. </p>").repeated(20);
        for (int i = 0; i < notes; ++i) {
            const int id = db.setItem(0, QStringLiteral("Note %1").arg(i), -1);
            db.setItemContent(id, text);
            db.setItemVerse(id, 1, 1 + i % 66, 1 + i % 20, 1 + i % 30, 0);
            for (int h = 0; h < 5; ++h)
                db.setItemHighlight(id, 1, i * 5 + h, h, h + 10, 1, QString());
        }
        transaction.commit();
        db.close();
    }
    QTemporaryDir dir;
    QString path;
};

void sizeCounters(benchmark::State& state, const QString& path)
{
    state.counters["MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

void BM_DamageCheck(benchmark::State& state)
{
    FilledDb data(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(MyCon::findDamage(data.path));
    sizeCounters(state, data.path);
}

void BM_OwnDbOpen(benchmark::State& state)
{
    FilledDb data(int(state.range(0)));
    for (auto _ : state) {
        auto db = MyDbSQL::openOwnDb<MyDictDbSQL>(data.path, QStringLiteral("MyNote"));
        benchmark::DoNotOptimize(db->getItemRowCount());
        db->close();
    }
    sizeCounters(state, data.path);
}

} // namespace

BENCHMARK(BM_DamageCheck)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnDbOpen)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
