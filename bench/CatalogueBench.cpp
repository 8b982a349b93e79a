/*
 * Times two uses of the built-in module catalogue: building a single record by its code, and
 * listing the codes for one language. Both fix the language first, so results do not depend on the
 * machine's settings.
 */
#include "module/MyModule.h"
#include "prgutil/MyLanguageUtil.h"

#include <benchmark/benchmark.h>

namespace {

void fixLanguage()
{
    // Answers "en" for every setting and discards writes.
    MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
    MyLanguageUtil::setLocaleNameSource([] { return QStringLiteral("de_DE"); });
    MyLanguageUtil::clearCurLanguageCode();
}

// One record built from the built-in catalogue: a hash look-up and the defaults.
void BM_CatalogueLookupByCode(benchmark::State& state)
{
    fixLanguage();
    const QString codes[] = {QStringLiteral("KJV"), QStringLiteral("FD_en_hu"), QStringLiteral("MapQuestOpenAerial"),
                             QStringLiteral("NoSuchCode")};
    int i = 0;
    for (auto _ : state) {
        // The mask steps through indexes 0 to 3 and round again, so the array must keep four
        // entries.
        MyModule record(codes[i++ & 3]);
        benchmark::DoNotOptimize(record.title);
    }
}
BENCHMARK(BM_CatalogueLookupByCode);

// The codes of one language over every downloadable code.
void BM_CodesByLanguage(benchmark::State& state)
{
    fixLanguage();
    for (auto _ : state) {
        auto codes = MyModule::getAllDownloadableModuleTypesFromLang(QStringLiteral("de"), true, true, true, true, true);
        benchmark::DoNotOptimize(codes);
    }
}
BENCHMARK(BM_CodesByLanguage)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
