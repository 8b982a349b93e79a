// Whole searches over the King James Version: parse, module search,
// evaluation and the result table.
//
// The module comes from LUMENVERSE_KJV (a path to a built KJV .bbl), else it
// is built once by the content tool beside this program. Without any of them the generated full-size Bible is
// searched instead (its words are synthetic; the figures are then marked).

#include "support/AwaitTask.h"
#include "support/ModuleTestScope.h"

#include "db/MyBibleDb.h"
#include "db/MyDictDbFile.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "search/MySearchDataStore.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct Corpus {
    std::shared_ptr<MyBibleDbFile> bible;
    /// Strong's Greek beside the KJV, when there is one.
    std::shared_ptr<MyDictDbFile> greek;
    bool real = false;
    QString oneWord, strong, wildcard, proximity;
};

QString builtByTool(QTemporaryDir& dir)
{
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/lumenverse-content");
    if (!QFileInfo::exists(tool))
        return {};
    QProcess process;
    process.start(tool, {QStringLiteral("build"), dir.path()});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return {};
    const QString path = dir.filePath(QStringLiteral("KJV.bbl"));
    return QFileInfo::exists(path) ? path : QString();
}

Corpus& corpus()
{
    static QTemporaryDir dir;
    static Corpus c = [] {
        Corpus out;
        QString path = qEnvironmentVariable("LUMENVERSE_KJV");
        if (path.isEmpty() || !QFileInfo::exists(path))
            path = builtByTool(dir);
        if (!path.isEmpty()) {
            out.bible = std::make_shared<MyBibleDbFile>(path);
            out.real = true;
            out.oneWord = QStringLiteral("faith");
            out.strong = QStringLiteral("G26");
            out.wildcard = QStringLiteral("lo*e");
            out.proximity = QStringLiteral("faith <VERSE 2> hope");
            const QString greek = QFileInfo(path).dir().filePath(QStringLiteral("StrongsGreek.dic"));
            if (QFileInfo::exists(greek))
                out.greek = std::make_shared<MyDictDbFile>(greek);
            std::fprintf(stderr, "Searching %s\n", qPrintable(path));
        } else {
            const QString generated = dir.filePath(QStringLiteral("full.bbl"));
            ModuleKindWriter::bible(ModuleKindWriter::fullSizeBible()).write(generated);
            out.bible = std::make_shared<MyBibleDbFile>(generated);
            out.oneWord = QStringLiteral("bace");
            out.strong = QStringLiteral("G26");
            out.wildcard = QStringLiteral("ba*e");
            out.proximity = QStringLiteral("bace <VERSE 2> cedi");
            std::fprintf(stderr, "No KJV found: searching the generated full-size Bible\n");
        }
        return out;
    }();
    return c;
}

void search(benchmark::State& state, QString Corpus::*query)
{
    Corpus& c = corpus();
    const QString text = c.*query;
    int rows = 0;
    for (auto _ : state) {
        MySearching s(c.bible, text, MySearchParam::fromEmpty());
        awaitTask(s.doSearch());
        rows = s.searchDS->getRowCount();
    }
    state.counters["rows"] = rows;
    state.counters["kjv"] = c.real ? 1 : 0;
    state.SetLabel(text.toStdString());
}

void BM_OneWord(benchmark::State& state) { search(state, &Corpus::oneWord); }
void BM_StrongNumber(benchmark::State& state) { search(state, &Corpus::strong); }
void BM_Wildcard(benchmark::State& state) { search(state, &Corpus::wildcard); }
void BM_TwoWordProximity(benchmark::State& state) { search(state, &Corpus::proximity); }

// Without accents every word of the dictionary is folded and compared: the text search
// walks the whole word index, the headword search every entry.
void dictionaryWithoutAccents(benchmark::State& state, const char* where, const QString& text)
{
    Corpus& c = corpus();
    if (!c.greek) {
        state.SkipWithError("no Strong's Greek beside the KJV");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        auto param = MySearchParam::fromEmpty();
        param->searchWhere = QString::fromLatin1(where);
        param->searchAccents = QStringLiteral("WITHOUTACCENTS");
        MySearching s(c.greek, text, param);
        awaitTask(s.doSearch());
        rows = s.searchDS->getRowCount();
    }
    state.counters["rows"] = rows;
    state.SetLabel(text.toStdString());
}

void BM_GreekDictionaryTextWithoutAccents(benchmark::State& state)
{
    dictionaryWithoutAccents(state, "WHERETEXT", QStringLiteral("love"));
}
void BM_GreekDictionaryHeadwordWithoutAccents(benchmark::State& state)
{
    dictionaryWithoutAccents(state, "WHEREENTRY", QString::fromUtf8("αγαπη"));
}

} // namespace

BENCHMARK(BM_GreekDictionaryTextWithoutAccents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GreekDictionaryHeadwordWithoutAccents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrongNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wildcard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoWordProximity)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Book names without a settings database; errors printed, not shown.
    ModuleTestScope scope;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const QString& e : scope.errors)
        std::fprintf(stderr, "error: %s\n", qPrintable(e));
    return 0;
}
