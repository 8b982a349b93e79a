// Resident memory of the running program as a reader uses it: started
// through the library's entry point on Psalm 119 in four parallel
// translations (the default content's Bibles, made up to four with generated
// full-size ones), then the dictionary window, with the two dictionaries and
// the commentary opened and an entry of each read. Also the time from the process's start to
// the first painted chapter. One start per process: both figures belong to
// a fresh process.

#include "db/MyDb.h"
#include "db/MySysDataDbSQL.h"
#include "entry/StartupTimer.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "support/FakeNativeServices.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>
#include <optional>

extern "C" int lumenverse_app_main(native::Registry* registry);

namespace {

QString contentDir()
{
    const QString env = qEnvironmentVariable("LUMENVERSE_CONTENT");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../content");
}

/// VmRSS of this process in MB; -1 where the system does not tell.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void settle(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Set in main before anything else runs.
double processAgeBeforeSetUp = 0;

void BM_ResidentMemoryFourBiblesTwoDictionariesCommentary(benchmark::State& state)
{
    QTemporaryDir documents;
    FakeNativeServices services;
    services.standardFolders.documents = documents.path();
    MyDbUtil::initPaths();
    const QString modules = MyDbUtil::getDatabasePath();
    QDir().mkpath(modules);
    // Made in a child process: generating a Bible must not count in this one's memory.
    if (const pid_t child = fork(); child == 0) {
        const QDir content(contentDir());
        for (const QString& file : content.entryList(QDir::Files | QDir::NoDotAndDotDot))
            QFile::copy(content.filePath(file), modules + QLatin1Char('/') + file);
        int count = int(QDir(modules).entryList({QStringLiteral("*.bbl")}, QDir::Files).size());
        for (int generated = 1; count < 4; ++generated, ++count) {
            auto bible = ModuleKindWriter::fullSizeBible();
            const QString code = QStringLiteral("GEN%1").arg(generated);
            for (auto& param : bible.params)
                if (param.first == QLatin1String("BIBLE_TYPE"))
                    param.second = code;
            ModuleKindWriter::bible(bible).write(modules + QLatin1Char('/') + code + QStringLiteral(".bbl"));
        }
        std::_Exit(0);
    } else if (child > 0) {
        waitpid(child, nullptr, 0);
    }
    QStringList bibles;
    for (const QString& file : QDir(modules).entryList({QStringLiteral("*.bbl")}, QDir::Files))
        bibles << file.section(QLatin1Char('.'), 0, 0);
    if (bibles.size() < 4) {
        state.SkipWithError("fewer than four Bibles");
        return;
    }
    auto db = AppUtil::getSysDataDb();
    db->setDbParameter(QStringLiteral("LAST_BIBLE_TYPE"), QStringLiteral("2\t") + bibles.mid(0, 4).join(QLatin1Char('\t')));
    db->setDbParameter(QStringLiteral("LAST_BOOK"), QStringLiteral("19"));
    db->setDbParameter(QStringLiteral("LAST_CHAPTER"), QStringLiteral("119"));
    db->setDbParameter(QStringLiteral("LAST_VERSE"), QStringLiteral("1"));

    QWidget* window = services.windowControl.contentParent();
    window->resize(1280, 800);
    window->show();
    QEventLoop loop;
    // The process as far as the program's entry, without this benchmark's own preparation.
    const double ageAtEntry = processAgeBeforeSetUp;
    std::optional<double> paintedAt;
    StartupTimer::setOnFirstChapterPainted([&] {
        paintedAt = ageAtEntry + StartupTimer::sinceEntryMs();
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        lumenverse_app_main(&services.registry);
        if (!paintedAt)
            loop.exec();
    }
    StartupTimer::setOnFirstChapterPainted(nullptr);
    if (!paintedAt) {
        state.SkipWithError("no chapter was painted");
        return;
    }
    settle(300);

    // The dictionary window, then the two dictionaries and the commentary opened and an entry of each read.
    MyUtil::launch(AppUIUtil::selectDictPanel());
    settle(300);
    int opened = 0;
    for (const QString& file : QDir(modules).entryList({QStringLiteral("*.dic"), QStringLiteral("*.cmt")}, QDir::Files)) {
        auto dict = MyDbUtil::getDictDb(file.section(QLatin1Char('.'), 0, 0));
        if (!dict || dict->getItemRowCount() == 0)
            continue;
        benchmark::DoNotOptimize(dict->getDbItem(dict->convertItemIndexToId(0)));
        settle(200);
        ++opened;
    }
    settle(300);
    state.counters["resident_MB"] = residentMb();
    state.counters["start_to_paint_ms"] = *paintedAt;
    state.counters["bibles"] = static_cast<double>(bibles.size());
    state.counters["dict_and_commentary_entries"] = opened;
}

} // namespace

BENCHMARK(BM_ResidentMemoryFourBiblesTwoDictionariesCommentary)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    processAgeBeforeSetUp = StartupTimer::processAgeMs().value_or(0);
    MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
    MyUtil::setErrorPresenter([](const QString& title, const QString& message, bool) {
        qWarning("%s: %s", qPrintable(title), qPrintable(message));
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The program's windows go with the process.
    std::_Exit(0);
}
