// Accent folding of Greek words as the search does it for every word it
// compares: decompose, then keep the base letters.
#include "transliteration/MyUnicodeConverter.h"
#include "transliteration/MyUnicodeTransliteration.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// Runs one fixed word list through two ways of decomposing Greek, each followed by the same letter
// filter, and through a transliteration. The words and converters are static locals, built once on
// first use and shared by the benchmarks. The text is split at spaces alone, so punctuation stays
// on its word, as in "λόγος,". The rates count words, not rounds.
const QStringList& words()
{
    // John 1:1-2.
    static const QStringList w =
        QStringLiteral("Ἐν ἀρχῇ ἦν ὁ λόγος, καὶ ὁ λόγος ἦν πρὸς τὸν θεόν, καὶ θεὸς ἦν ὁ λόγος. οὗτος ἦν ἐν "
                       "ἀρχῇ πρὸς τὸν θεόν. ᾠδῇ ἁμαρτιῶν Ἰησοῦς Χριστός υἱός ῥῆμα")
            .split(QLatin1Char(' '));
    return w;
}

// The two objects are filled by different init calls and are not interchangeable: decompose
// rewrites the word first, then letters drops what is not in its own set.
struct Converters {
    MyUnicodeConverter decompose;
    MyUnicodeConverter letters;
    Converters()
    {
        decompose.doubleCharGreekToSimpleCharGreek_init();
        letters.baseLatinToBaseGreek_init();
    }
};

const Converters& converters()
{
    static const Converters c;
    return c;
}

void BM_FoldWithCharacterMap(benchmark::State& state)
{
    const Converters& c = converters();
    for (auto _ : state)
        for (const QString& w : words())
            benchmark::DoNotOptimize(c.letters.removeCharsNotIn2(c.decompose.convertWordMore(w)));
    state.SetItemsProcessed(state.iterations() * words().size());
}
BENCHMARK(BM_FoldWithCharacterMap);

void BM_FoldWithOrderedTable(benchmark::State& state)
{
    const Converters& c = converters();
    // Differs from the loop above in the conversion call alone, so the gap between the two results
    // is the cost of that call.
    for (auto _ : state)
        for (const QString& w : words())
            benchmark::DoNotOptimize(c.letters.removeCharsNotIn2(c.decompose.convertWordMoreOrdered(w)));
    state.SetItemsProcessed(state.iterations() * words().size());
}
BENCHMARK(BM_FoldWithOrderedTable);

void BM_GreekTransliteration(benchmark::State& state)
{
    // The lambda runs the init call and hands back a finished object, so t can be const. Being
    // static, it is not rebuilt when the library calls this function again with another iteration
    // count.
    static const MyUnicodeTransliteration t = [] {
        MyUnicodeTransliteration x;
        x.greekToLatinTransliteration_init();
        return x;
    }();
    for (auto _ : state)
        for (const QString& w : words())
            benchmark::DoNotOptimize(t.greekToHungarianWordTransliteration(w));
    state.SetItemsProcessed(state.iterations() * words().size());
}
BENCHMARK(BM_GreekTransliteration);

} // namespace

BENCHMARK_MAIN();
