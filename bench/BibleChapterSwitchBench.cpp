// Next chapter with four translations shown: from the command to the
// reading panel's laid-out view. The translations are the default content's
// Bibles (LUMENVERSE_CONTENT, else the build's content folder) made up to four
// with generated full-size Bibles.

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyStackBibleSubPanel.h"
#include "db/MyDbFileModuleOpener.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "support/FakeNativeServices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

QString contentDir()
{
    const QString env = qEnvironmentVariable("LUMENVERSE_CONTENT");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../content");
}

struct Reader {
    FakeNativeServices services;
    std::shared_ptr<MyBiblePanel> panel;
    std::shared_ptr<MyStackBibleSubPanel> sub;
    QPointer<QWidget> page;
    QStringList codes;

    Reader()
    {
        MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
        MyDbFileModuleOpener::install();
        MyDbUtil::initPaths();
        const QString modules = MyDbUtil::getDatabasePath();
        QDir().mkpath(modules);
        const QDir content(contentDir());
        for (const QString& file : content.entryList({QStringLiteral("*.bbl")}, QDir::Files))
            QFile::copy(content.filePath(file), modules + QLatin1Char('/') + file);
        int generated = 0;
        while (MyDbUtil::getInstance()->bibleCodeV.size() < 4) {
            auto bible = ModuleKindWriter::fullSizeBible();
            const QString code = QStringLiteral("GEN%1").arg(++generated);
            for (auto& param : bible.params)
                if (param.first == QLatin1String("BIBLE_TYPE"))
                    param.second = code;
            ModuleKindWriter::bible(bible).write(modules + QLatin1Char('/') + code + QStringLiteral(".bbl"));
            MyDbUtil::releaseInstance();
        }
        for (const QString& code : MyDbUtil::getInstance()->bibleCodeV)
            codes << code;
        MyBiblePanel::registerClasses();
        panel = std::dynamic_pointer_cast<MyBiblePanel>(MyPanelFactory::createPanel(QStringLiteral("MyBiblePanel")));
        panel->openMyStackBibleSubPanel();
        sub = std::dynamic_pointer_cast<MyStackBibleSubPanel>(panel->getMyStackBibleSubPanel());
        page = panel->createPage(nullptr);
        page->resize(1280, 800);
        page->show();
    }

    void select(int mode)
    {
        sub->setSelectedBible(mode, codes.at(0), codes.at(1), codes.at(2), codes.at(3));
        sub->fillBibleWithOneChapter(1, 1, 1);
        layOut();
    }

    // As the event loop after a command: the refresh the command asked for,
    // then the posted layout and the paint. (Building the page once more
    // on top of it would count a refresh the program never does.)
    [[gnu::noinline]] void layOut()
    {
        panel->state->refreshNow();
        QCoreApplication::processEvents();
    }

    // The reader looks at the new chapter: the text around the screen is
    // laid out once it is idle. That happens after the view is shown, so it
    // is kept out of the switch's time, and out of the next switch's.
    void idle()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

Reader& reader()
{
    // Kept to the end of the process: its widgets must not outlive the application object.
    static Reader* r = new Reader;
    return *r;
}

void BM_NextChapterFourTranslations(benchmark::State& state)
{
    Reader& r = reader();
    r.select(static_cast<int>(state.range(0)));
    auto& verse = r.panel->myBiblePanelUtil->getCurrentVerse();
    for (auto _ : state) {
        r.sub->operation_BIBLE_NEXT_CHAPTER();
        r.layOut();
        state.PauseTiming();
        if (verse.book == 66 && verse.chapter == 22) {
            r.sub->fillBibleWithOneChapter(1, 1, 1);
            r.layOut();
        }
        r.idle();
        state.ResumeTiming();
    }
    state.counters["translations"] = r.codes.size() >= 4 ? 4 : static_cast<double>(r.codes.size());
}

[[gnu::noinline]] void openPsalm119(Reader& r)
{
    r.sub->fillBibleWithOneChapter(19, 119, 1);
    r.layOut();
}

// The longest chapter: Psalm 119 opened from Psalm 118, as the panel shows it.
void BM_Psalm119FourTranslations(benchmark::State& state)
{
    Reader& r = reader();
    r.select(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        r.sub->fillBibleWithOneChapter(19, 118, 1);
        r.layOut();
        r.idle();
        state.ResumeTiming();
        openPsalm119(r);
        state.PauseTiming();
        r.idle();
        state.ResumeTiming();
    }
}

QScrollBar* readingScrollBar(Reader& r)
{
    QScrollBar* best = nullptr;
    for (auto* area : r.page->findChildren<QScrollArea*>())
        if (area->isVisible() && (!best || area->verticalScrollBar()->maximum() > best->maximum()))
            best = area->verticalScrollBar();
    return best;
}

// One page down through Psalm 119, as the page key scrolls: from the new
// scroll position to the laid-out and painted view.
void BM_ScrollPsalm119OnePage(benchmark::State& state)
{
    Reader& r = reader();
    r.select(static_cast<int>(state.range(0)));
    openPsalm119(r);
    r.idle();
    QScrollBar* bar = readingScrollBar(r);
    if (!bar || bar->maximum() <= 0) {
        state.SkipWithError("no scroll bar");
        return;
    }
    bar->setValue(0);
    r.layOut();
    r.idle();
    for (auto _ : state) {
        if (bar->value() >= bar->maximum()) {
            state.PauseTiming();
            bar->setValue(0);
            r.layOut();
            r.idle();
            state.ResumeTiming();
        }
        bar->setValue(bar->value() + bar->pageStep());
        QCoreApplication::processEvents();
        state.PauseTiming();
        r.idle();
        state.ResumeTiming();
    }
    // Widgets of the whole page: a virtual chapter holds only those near the screen.
    state.counters["widgets"] = static_cast<double>(r.page->findChildren<QWidget*>().size());
}

} // namespace

// 1: compared verse by verse, 2: parallel columns.
BENCHMARK(BM_NextChapterFourTranslations)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Psalm119FourTranslations)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPsalm119OnePage)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
