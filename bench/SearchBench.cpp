// Whole searches over the King James Version: parse, module search,
// evaluation and the result table. The "/N" runs search N Bibles in turn (the
// default KJV, WEB and RV1909 over and over, each opened as a module of its
// own), as the search task does, without its waits between modules.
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
    /// The Bibles beside it (WEB, RV1909), when there are any.
    QStringList others;
    QString path;
    bool real = false;
    QString oneWord, strong, wildcard, proximity, phrase, frequent, frequentPhrase;
    /// n Bibles, opened once and kept.
    const std::vector<std::shared_ptr<MyBibleDbFile>>& bibles(int n)
    {
        while (int(opened.size()) < n) {
            const int i = int(opened.size()) % int(others.size() + 1);
            if (opened.empty())
                opened.push_back(bible);
            else
                opened.push_back(std::make_shared<MyBibleDbFile>(i == 0 ? path : others.at(i - 1)));
        }
        cut.assign(opened.begin(), opened.begin() + n);
        return cut;
    }
    std::vector<std::shared_ptr<MyBibleDbFile>> opened, cut;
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
            out.path = path;
            out.real = true;
            out.oneWord = QStringLiteral("faith");
            out.strong = QStringLiteral("G26");
            out.wildcard = QStringLiteral("lo*e");
            out.proximity = QStringLiteral("faith <VERSE 2> hope");
            out.phrase = QStringLiteral("\"in the beginning\"");
            out.frequent = QStringLiteral("lord");
            out.frequentPhrase = QStringLiteral("\"the lord\"");
            for (const char* other : {"WEB.bbl", "RV1909.bbl"})
                if (const QString p = QFileInfo(path).dir().filePath(QLatin1String(other)); QFileInfo::exists(p))
                    out.others << p;
            const QString greek = QFileInfo(path).dir().filePath(QStringLiteral("StrongsGreek.dic"));
            if (QFileInfo::exists(greek))
                out.greek = std::make_shared<MyDictDbFile>(greek);
            std::fprintf(stderr, "Searching %s\n", qPrintable(path));
        } else {
            const QString generated = dir.filePath(QStringLiteral("full.bbl"));
            ModuleKindWriter::bible(ModuleKindWriter::fullSizeBible()).write(generated);
            out.bible = std::make_shared<MyBibleDbFile>(generated);
            out.path = generated;
            out.oneWord = QStringLiteral("bace");
            out.strong = QStringLiteral("G26");
            out.wildcard = QStringLiteral("ba*e");
            out.proximity = QStringLiteral("bace <VERSE 2> cedi");
            out.phrase = QStringLiteral("\"bace cedi\"");
            out.frequent = QStringLiteral("ba");
            out.frequentPhrase = QStringLiteral("\"ba ce\"");
            std::fprintf(stderr, "No KJV found: searching the generated full-size Bible\n");
        }
        return out;
    }();
    return c;
}

/// The query over the first n Bibles (range 0) with the
/// interval, as the task searches them one after the other.
void search(benchmark::State& state, QString Corpus::*query, const char* interval = "ENTIRE")
{
    Corpus& c = corpus();
    const QString text = c.*query;
    const auto& bibles = c.bibles(int(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const auto& bible : bibles) {
            auto param = MySearchParam::fromEmpty();
            param->searchInterval = QString::fromLatin1(interval);
            MySearching s(bible, text, param);
            awaitTask(s.doSearch());
            rows += s.searchDS->getRowCount();
        }
    }
    state.counters["rows"] = rows;
    state.counters["kjv"] = c.real ? 1 : 0;
    state.SetLabel(text.toStdString() + " " + interval);
}

void BM_OneWord(benchmark::State& state) { search(state, &Corpus::oneWord); }
void BM_StrongNumber(benchmark::State& state) { search(state, &Corpus::strong); }
void BM_Wildcard(benchmark::State& state) { search(state, &Corpus::wildcard); }
void BM_TwoWordProximity(benchmark::State& state) { search(state, &Corpus::proximity); }
void BM_Phrase(benchmark::State& state) { search(state, &Corpus::phrase); }
// Thousands of verses hold both words: where they stand decides, not the verses.
void BM_FrequentPhrase(benchmark::State& state) { search(state, &Corpus::frequentPhrase); }
// A scope narrows the walk: it never costs more than the whole Bible.
void BM_OneWordOldTestament(benchmark::State& state) { search(state, &Corpus::oneWord, "OLD"); }
void BM_OneWordNewTestament(benchmark::State& state) { search(state, &Corpus::oneWord, "NEW"); }
void BM_FrequentWord(benchmark::State& state) { search(state, &Corpus::frequent); }
void BM_FrequentWordOldTestament(benchmark::State& state) { search(state, &Corpus::frequent, "OLD"); }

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
// One Bible, eight, and as many as a well-stocked library holds.
BENCHMARK(BM_OneWord)->Arg(1)->Arg(8)->Arg(63)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneWordOldTestament)->Arg(1)->Arg(8)->Arg(63)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneWordNewTestament)->Arg(1)->Arg(8)->Arg(63)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrequentWord)->Arg(1)->Arg(8)->Arg(63)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrequentWordOldTestament)->Arg(1)->Arg(8)->Arg(63)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrongNumber)->Arg(1)->Arg(8)->Arg(63)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wildcard)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoWordProximity)->Arg(1)->Arg(8)->Arg(63)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phrase)->Arg(1)->Arg(8)->Arg(63)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrequentPhrase)->Arg(1)->Arg(8)->Arg(63)->Unit(benchmark::kMillisecond);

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
