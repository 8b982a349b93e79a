// The search window over the default King James Version: from the search
// command to the first painted page of grouped hits, scrolling the result
// list one page (both for three sizes of hit lists: /0 "faith", /1 "be",
// /2 "the"), and the analyzer's tree with the stemmer on. The modules
// come from LUMENVERSE_CONTENT, else the build's content folder.

#include "bible/MyBiblePanel.h"
#include "bible/MyStackBibleSubPanel.h"
#include "db/MyDbFileModuleOpener.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "search/MyBibleSearchPanel.h"
#include "search/MySearchDataStore.h"
#include "search/MySearchParam.h"
#include "search/MySearchResultAdapter.h"
#include "search/MySearchResultListView.h"
#include "search/MySearching.h"
#include "search/MyStackSearchResultSubPanel.h"
#include "search/MyStackSearchStartSubPanel.h"
#include "searchanalyzer/MySearchAnalyzerTreeUtil.h"
#include "searchanalyzer/MyStackSearchAnalyzerSubPanel.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "support/FakeNativeServices.h"
#include "uiutil/MyExpandableListViewWidget.h"
#include "uiutilandroid/ListViewWidget.h"
#include "uiutilandroid/ViewState.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// An empty variable counts as unset. The fallback needs the application object to exist, since it
// starts from the program's own folder.
QString contentDir()
{
    const QString env = qEnvironmentVariable("LUMENVERSE_CONTENT");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../content") : env;
}

// The Bible panel and search panel that all benchmarks here share. The constructor brings them up
// once, searchAndShow runs a search through them, and result gives access to what the search
// opened. State carries over from one benchmark to the next, so each runs its own search first.
struct Window {
    FakeNativeServices services;
    std::shared_ptr<MyBiblePanel> bible;
    std::shared_ptr<MyStackMainPanel> panel;
    std::shared_ptr<MyStackSearchStartSubPanel> start;
    // Becomes null by itself if the widget is deleted, which is why searchAndShow tests it before
    // painting.
    QPointer<QWidget> page;
    std::shared_ptr<MyDb> kjv;

    Window()
    {
        // Answers "en" to every setting asked for and drops every write, so no stored setting can
        // change the figures.
        MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
        MyDbFileModuleOpener::install();
        MyDbUtil::initPaths();
        const QString modules = MyDbUtil::getDatabasePath();
        QDir().mkpath(modules);
        // Copy results are not looked at here. A missing KJV shows in the null check below, which
        // ends the whole process because every benchmark searches that Bible.
        for (const char* file : {"KJV.bbl", "StrongsGreek.dic", "StrongsHebrew.dic"})
            QFile::copy(contentDir() + QLatin1Char('/') + QLatin1String(file), modules + QLatin1Char('/') + QLatin1String(file));
        kjv = MyDbUtil::getBibleDb(QStringLiteral("KJV"));
        if (!kjv) {
            std::fprintf(stderr, "No KJV in %s: build the default content (scripts/build-content)\n", qPrintable(contentDir()));
            std::exit(1);
        }
        // The factory is asked for a panel by its name as a string, so the classes are registered
        // before the first createPanel.
        MyBiblePanel::registerClasses();
        MyBibleSearchPanel::registerClasses();
        bible = std::dynamic_pointer_cast<MyBiblePanel>(MyPanelFactory::createPanel(QStringLiteral("MyBiblePanel")));
        AppUIUtil::myPanels().biblePanel = bible;
        // The sub panel has to be open before a Bible can be selected on it: the next line fetches
        // it from the panel and sets KJV at index 0.
        bible->openMyStackBibleSubPanel();
        std::dynamic_pointer_cast<MyStackBibleSubPanel>(bible->getMyStackBibleSubPanel())->setSelectedBible(0, QStringLiteral("KJV"));
        AppUIUtil::initPanel(QStringLiteral("SEARCH"));
        panel = AppUIUtil::myPanels().bibleSearchPanel;
        page = panel->createPage(nullptr);
        // A fixed size keeps the visible part of the list, and so the work of painting it,
        // comparable between runs.
        page->resize(700, 800);
        page->show();
        start = std::dynamic_pointer_cast<MyStackSearchStartSubPanel>(panel->openMyStackSearchStartSubPanel());
        layOut();
    }

    // Applies the panel's state at once, then lets Qt deliver the events this has posted. Callers
    // use it before they read sizes or paint, so that they see the finished layout.
    void layOut()
    {
        panel->state->refreshNow();
        QCoreApplication::processEvents();
    }

    /// The command, the task with its wait before the module, the hand-over and the painted page.
    [[gnu::noinline]] int searchAndShow(const QString& text, const QString& type)
    {
        auto param = MySearchParam::fromEmpty();
        param->searchType = type;
        start->setSearchEditText(text);
        start->doSearching2({kjv}, text, param);
        // The search goes on after doSearching2 returns. Turning the event loop lets its work for
        // this thread run, and the search counts as finished once start no longer holds the thread
        // object.
        while (start->mySearchPanelThread)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
        layOut();
        // Unlike update, repaint paints before it returns, so the painting falls inside the
        // measured time.
        if (page)
            page->repaint();
        return start->mySearching ? start->mySearching->searchDS->getRowCount() : 0;
    }

    // Null when the last sub panel on the stack is not a result panel, so call it straight after
    // searchAndShow and before another sub panel is opened.
    std::shared_ptr<MyStackSearchResultSubPanel> result() const
    {
        return std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(panel->getLastStackSubPanel());
    }
};

// Built on first use rather than at load time, because widgets can be created only after main has
// made the QApplication.
Window& window()
{
    // Kept to the end of the process: its widgets must not outlive the application object.
    static Window* w = new Window;
    return *w;
}

/// Words of three sizes of hit lists, each about four times the one before:
/// "faith" 231 verses, "be" 5,492, "the" 25,000 and more.
QString sizedWord(const benchmark::State& state)
{
    // The benchmark's argument is used as an index without a range check: 0 to 2 are valid,
    // matching the DenseRange(0, 2) of the registrations. A new size needs a change in both
    // places.
    static const char* const words[] = {"faith", "be", "the"};
    return QString::fromLatin1(words[state.range(0)]);
}

void BM_SearchToFirstPageOfHits(benchmark::State& state)
{
    Window& w = window();
    const QString word = sizedWord(state);
    // The first search also opens the word index and builds the result window.
    int rows = w.searchAndShow(word, QStringLiteral("WORDEXACT"));
    // Repeats the same search, so the row count left from the last pass stands for all of them.
    for (auto _ : state)
        rows = w.searchAndShow(word, QStringLiteral("WORDEXACT"));
    state.counters["hits"] = rows;
    // The number of built row widgets beside the number of hits shows how much of the list was
    // really turned into widgets.
    if (auto r = w.result())
        if (auto* list = dynamic_cast<MyExpandableListViewWidget*>(r->resultListView->widget()))
            state.counters["rowWidgets"] = double(list->listWidget()->builtRows().size());
}

void BM_ScrollResultListOnePage(benchmark::State& state)
{
    Window& w = window();
    const int rows = w.searchAndShow(sizedWord(state), QStringLiteral("WORDEXACT"));
    auto r = w.result();
    // Expanding, rebuilding and laying out come before the scroll bar is read; otherwise its
    // maximum would not yet cover the opened groups.
    r->resultListView->expandAllGroups();
    auto* list = dynamic_cast<MyExpandableListViewWidget*>(r->resultListView->widget());
    list->rebuild(true);
    w.layOut();
    QScrollBar* bar = list->scrollArea()->verticalScrollBar();
    const int pageStep = list->scrollArea()->viewport()->height();
    for (auto _ : state) {
        // Goes back to the top, untimed, when a full page no longer fits before the end. With a
        // page of 600 and a maximum of 1500 the bar moves to 600 and 1200; then 1800 passes the
        // end, so it restarts at 0 and the timed step leads to 600 again.
        if (bar->value() + pageStep >= bar->maximum()) {
            state.PauseTiming();
            bar->setValue(0);
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        bar->setValue(bar->value() + pageStep);
        QCoreApplication::processEvents();
        list->repaint();
    }
    state.counters["hits"] = rows;
    state.counters["rowWidgets"] = double(list->listWidget()->builtRows().size());
    // Hit rows among them: the list scrolls the open groups, not only their tiles.
    int hitRows = 0;
    // A negative second value from rowAt marks a row that is not a hit, so only values from 0 up
    // are counted.
    for (int i : list->listWidget()->builtRows())
        hitRows += list->rowAt(i).second >= 0;
    state.counters["hitRows"] = hitRows;
}

void BM_AnalyzerTreeWithStems(benchmark::State& state)
{
    Window& w = window();
    // The search runs once, outside the timing; only the splitting of its result and the layout
    // are measured. The search object is kept in a local variable and handed to each pass.
    const int rows = w.searchAndShow(QStringLiteral("heart*"), QStringLiteral("WORDSTART"));
    auto searching = w.start->mySearching;
    auto analyzer = std::dynamic_pointer_cast<MyStackSearchAnalyzerSubPanel>(w.panel->openMyStackSearchAnalyzerSubPanel());
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new tree for each pass keeps the hits and groups of the last one out of this one. Its
        // levels, stem first and word below it, and its sort order are set again because they
        // belong to the replaced object.
        analyzer->adapter()->analyzerTreeUtil = std::make_shared<MySearchAnalyzerTreeUtil>();
        analyzer->adapter()->analyzerTreeUtil->levelV = {QStringLiteral("STEM"), QStringLiteral("WORD")};
        analyzer->adapter()->analyzerTreeUtil->sortOrder = QStringLiteral("HIT");
        state.ResumeTiming();
        analyzer->splitResults(nullptr, w.kjv, nullptr, QString(), searching, -1);
        w.layOut();
        // Read through the adapter after the layout; the counters below therefore describe the
        // tree of the last pass.
        hits = int(analyzer->adapter()->analyzerTreeUtil->searchHitV.size());
    }
    state.counters["verses"] = rows;
    state.counters["hits"] = hits;
    state.counters["groups"] = analyzer->adapter()->getGroupCount();
}

} // namespace

// Five short repetitions each, reported as their median: a quick run on a busy machine.
BENCHMARK(BM_SearchToFirstPageOfHits)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// The arguments 0, 1 and 2 pick the word in sizedWord, so each size is reported as a benchmark of
// its own.
BENCHMARK(BM_ScrollResultListOnePage)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AnalyzerTreeWithStems)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while the QApplication is constructed, so this must be set
    // before it. No display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
