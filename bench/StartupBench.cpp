// Start-up to the first painted chapter: the library's entry point as the
// host calls it, offscreen, up to the first paint of a verse of the Bible
// panel. The data directory holds the default content (LUMENVERSE_CONTENT,
// else the build's content folder; generated full-size Bibles where neither
// exists). The first start creates the settings; the warm starts reuse the
// data directory and its settings, as a user's second start does.

#include "db/MySysDataDbSQL.h"
#include "entry/AppStartup.h"
#include "entry/StartupTimer.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "support/FakeNativeServices.h"
#include "support/ProgramReset.h"
#include "uiutil/MyBuildContext.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

extern "C" int lumenverse_app_main(native::Registry* registry);

namespace {

QString contentDir()
{
    const QString env = qEnvironmentVariable("LUMENVERSE_CONTENT");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../content");
}

/// Forgets every process-wide value of the program between two starts.
void resetProgram()
{
    testsupport::resetProgramState();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// A documents folder with the program's data directory and its modules.
class DataDirectory {
public:
    DataDirectory()
    {
        FakeNativeServices services;
        services.standardFolders.documents = documents.path();
        MyDbUtil::initPaths();
        const QString modules = MyDbUtil::getDatabasePath();
        QDir().mkpath(modules);
        const QDir content(contentDir());
        for (const QString& file : content.entryList(QDir::Files | QDir::NoDotAndDotDot))
            if (!file.startsWith(QLatin1Char('.')))
                QFile::copy(content.filePath(file), modules + QLatin1Char('/') + file);
        if (content.entryList({QStringLiteral("*.bbl")}, QDir::Files).isEmpty())
            for (const char* code : {"KJV", "WEB", "RV1909"}) {
                auto bible = ModuleKindWriter::fullSizeBible();
                for (auto& param : bible.params)
                    if (param.first == QLatin1String("BIBLE_TYPE"))
                        param.second = QString::fromLatin1(code);
                ModuleKindWriter::bible(bible).write(modules + QLatin1Char('/') + QString::fromLatin1(code) +
                                                     QStringLiteral(".bbl"));
            }
        moduleFiles = QDir(modules).entryList(QDir::Files).size();
        resetProgram();
    }

    QTemporaryDir documents;
    QHash<QString, QString> storedValues;
    int moduleFiles = 0;
};

/// One start of the program up to its first painted chapter; false when
/// no chapter was painted within the time-out.
bool startOnce(DataDirectory& data, benchmark::State* state)
{
    if (state)
        state->PauseTiming();
    auto services = std::make_unique<FakeNativeServices>();
    services->standardFolders.documents = data.documents.path();
    services->keyValueStore.values = data.storedValues;
    QWidget* window = services->windowControl.contentParent();
    window->resize(1280, 800);
    window->show();
    QEventLoop loop;
    bool painted = false;
    StartupTimer::setOnFirstChapterPainted([&] {
        painted = true;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (state)
        state->ResumeTiming();

    lumenverse_app_main(&services->registry);
    if (!painted)
        loop.exec();
    if (!painted) {
        int verses = 0, visible = 0;
        for (QWidget* w : QApplication::allWidgets())
            if (StartupTimer::isChapterWidget(w)) {
                ++verses;
                visible += w->isVisible();
            }
        qWarning("no paint: init complete %d, verses %d, visible %d, window %d, bibles %d in %s",
                 int(AppUIUtil::initComplete), verses, visible, int(window->isVisible()),
                 int(MyDbUtil::getInstance()->bibleCodeV.size()), qPrintable(MyDbUtil::getDatabasePath()));
    }

    if (state)
        state->PauseTiming();
    StartupTimer::setOnFirstChapterPainted(nullptr);
    // What the closing window saves, so the next start is a user's next start.
    AppUIUtil::windowClosing(false);
    data.storedValues = services->keyValueStore.values;
    resetProgram();
    services.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (state)
        state->ResumeTiming();
    return painted;
}

void BM_FirstStart(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        DataDirectory data;
        state.ResumeTiming();
        if (!startOnce(data, &state)) {
            state.SkipWithError("no chapter was painted");
            break;
        }
    }
}

void BM_WarmStart(benchmark::State& state)
{
    DataDirectory data;
    // The first start creates the settings and fills the file cache.
    for (int i = 0; i < 2; ++i)
        if (!startOnce(data, nullptr)) {
            state.SkipWithError("no chapter was painted");
            return;
        }
    for (auto _ : state)
        if (!startOnce(data, &state)) {
            state.SkipWithError("no chapter was painted");
            return;
        }
    state.counters["modules"] = data.moduleFiles;
}

} // namespace

BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WarmStart)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
    // A start's failure must show up as one, not as a dialog nobody closes.
    MyUtil::setErrorPresenter([](const QString& title, const QString& message, bool) {
        qWarning("%s: %s", qPrintable(title), qPrintable(message));
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
