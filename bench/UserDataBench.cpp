// A lifetime of user data: 100,000 notes, 100,000 highlights and a verse
// list of 100,000 verses, on the default content (LUMENVERSE_CONTENT, else
// the build's content folder). Adding and renaming a note, the damage check
// that opening runs, each panel to its first page, and a chapter opened with
// its marks against the same chapter over empty databases.
//
// Order matters: the chapter runs come first, over the new empty databases
// ("/0"), then over databases that hold only the marks of those chapters
// ("/1"); the first run that needs all the data adds the rest.

#include "UserDataFixture.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyStackBibleSubPanel.h"
#include "bookmark/MyBookmarkPanel.h"
#include "bookmark/MyStackBookmarkResultSubPanel.h"
#include "db/MyBibleDb.h"
#include "db/MyCon.h"
#include "db/MyDbFileModuleOpener.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"
#include "dict/MyDictPanel.h"
#include "dict/MyStackDictDbListSubPanel.h"
#include "highlight/MyHighlight.h"
#include "highlight/MyHighlightPanel.h"
#include "highlight/MyStackHighlightResultSubPanel.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "search/MyBibleSearchPanel.h"
#include "search/MyStackSearchResultSubPanel.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "support/FakeNativeServices.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <iterator>

namespace {

constexpr int kLifetime = 100000;

// The chapters the chapter runs open, in turn.
const int kChapters[][2] = {{43, 1}, {43, 3}, {1, 1}, {19, 23}, {45, 8}, {40, 5}, {23, 53}, {66, 21}};

bool isOpenedChapter(const VerseParam& v)
{
    for (const auto& c : kChapters)
        if (v.book == c[0] && v.chapter == c[1])
            return true;
    return false;
}

QString contentDir()
{
    const QString env = qEnvironmentVariable("LUMENVERSE_CONTENT");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../content");
}

struct Program {
    FakeNativeServices services;
    QList<QPointer<QWidget>> pages;
    std::shared_ptr<MyBibleDb> bible;
    int verseList = 0;
    double notesSeconds = 0, highlightsSeconds = 0, verseListSeconds = 0;

    Program()
    {
        MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
        MyDbFileModuleOpener::install();
        MyDbUtil::initPaths();
        const QString modules = MyDbUtil::getDatabasePath();
        QDir().mkpath(modules);
        const QDir content(contentDir());
        for (const QString& file : content.entryList(QDir::Files))
            QFile::copy(content.filePath(file), modules + QLatin1Char('/') + file);
        MyDbUtil::releaseInstance();
        MyBiblePanel::registerClasses();
        MyDictPanel::registerClasses();
        MyBookmarkPanel::registerClasses();
        MyHighlightPanel::registerClasses();
        MyBibleSearchPanel::registerClasses();
        const auto& codes = MyDbUtil::getInstance()->bibleCodeV;
        if (!codes.empty()) {
            QString code = codes.elementAt(0);
            for (const QString& c : codes.list)
                if (c == QLatin1String("KJV"))
                    code = c;
            bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(code));
        }
        // The user databases exist, empty, as after a first start.
        AppUtil::getNoteDb();
        MyHighlight::getHighlightDb();
        MyHighlight::getBookmarkDb();
        AppUtil::getCommentaryDb();
    }

    /// 0: empty; 1: only the marks the full data puts on the opened chapters;
    /// 2: all of it. Each level adds to the one before.
    int level = 0;

    void fillTo(int wanted)
    {
        const bench::BibleRows rows = bench::bibleRows(*bible);
        const auto inChapters = [&rows](int index) { return isOpenedChapter(rows.verses.at(index)); };
        const auto elsewhere = [&](int index) { return !inChapters(index); };
        if (level < 1 && wanted >= 1) {
            bench::fillHighlights(*MyHighlight::getHighlightDb(), rows, kLifetime, inChapters);
            verseList = bench::fillVerseList(*MyHighlight::getBookmarkDb(), rows, kLifetime, nullptr, inChapters);
            level = 1;
        }
        if (level < 2 && wanted >= 2) {
            notesSeconds = bench::fillNotes(*AppUtil::getNoteDb(), kLifetime);
            highlightsSeconds = bench::fillHighlights(*MyHighlight::getHighlightDb(), rows, kLifetime, elsewhere);
            bench::fillVerseList(*MyHighlight::getBookmarkDb(), rows, kLifetime, &verseListSeconds, elsewhere, verseList);
            level = 2;
        }
    }

    std::shared_ptr<MyStackMainPanel> show(const QString& code)
    {
        AppUIUtil::initPanel(code);
        auto panel = AppUIUtil::myPanels().get(code);
        if (!panel->state) {
            QWidget* page = panel->createPage(nullptr);
            page->resize(1000, 700);
            page->show();
            pages << page;
            AppUIUtil::selectPanelPlus(code);
        }
        paint(panel);
        return panel;
    }

    // The refresh a command asks for, then the posted layout and the paint.
    [[gnu::noinline]] static void paint(const std::shared_ptr<MyStackMainPanel>& panel)
    {
        panel->state->refreshNow();
        QCoreApplication::processEvents();
        if (panel->state->page)
            panel->state->page->repaint();
    }
};

Program& program()
{
    // Kept to the end of the process: its widgets must not outlive the application object.
    static Program* p = new Program;
    return *p;
}

/// The program with its user databases at a fill level (Program::level);
/// false, and the run skipped, when a lower one is asked for after a higher.
bool ready(benchmark::State& state, int level)
{
    Program& p = program();
    if (!p.bible) {
        state.SkipWithError("no Bible in the content folder");
        return false;
    }
    if (level < p.level) {
        state.SkipWithError("the databases are filled further already: run the chapter cases first");
        return false;
    }
    p.fillTo(level);
    return true;
}

// Building the fixtures through the program's writers, in seconds.
void BM_FillLifetimeOfUserData(benchmark::State& state)
{
    for (auto _ : state)
        if (!ready(state, 2))
            return;
    Program& p = program();
    state.counters["notes_s"] = p.notesSeconds;
    state.counters["highlights_s"] = p.highlightsSeconds;
    state.counters["verse_list_s"] = p.verseListSeconds;
}

// Chapters of one translation opened in turn, marks and all, up to the paint.
void BM_OpenChapterWithMarks(benchmark::State& state)
{
    if (!ready(state, state.range(0) == kLifetime ? 2 : int(state.range(0))))
        return;
    auto panel = program().show(QStringLiteral("BIBLE"));
    if (!panel->getMyStackBibleSubPanel())
        panel->openMyStackBibleSubPanel();
    auto sub = std::dynamic_pointer_cast<MyStackBibleSubPanel>(panel->getMyStackBibleSubPanel());
    const QString code = program().bible->getBibleModuleCode();
    sub->setSelectedBible(0, code, QString(), QString(), QString());
    int next = 0;
    for (auto _ : state) {
        const auto& c = kChapters[next++ % std::size(kChapters)];
        sub->fillBibleWithOneChapter(c[0], c[1], 1);
        Program::paint(panel);
    }
}

[[gnu::noinline]] void addNote(MyDictDbSQL& db, const QString& name, int category)
{
    MyDbTransaction transaction(db);
    const int id = db.setItem(0, name, -1);
    db.setItemProperty(id, category);
    db.setItemContent(id, QStringLiteral("2026.12.17<br>"));
    transaction.commit();
}

// A new note, as the add dialog stores it: its name sorts after the others.
void BM_AddNote(benchmark::State& state)
{
    if (!ready(state, 2))
        return;
    const auto db = AppUtil::getNoteDb();
    // Kept across repetitions: a name given twice would not sort last.
    static int n = 0;
    for (auto _ : state)
        addNote(*db, QStringLiteral("Note %1").arg(kLifetime + n++, 6, 10, QLatin1Char('0')), 1);
    state.counters["notes"] = db->getItemRowCount();
}

// A note renamed with a typo mended: it moves past a few neighbours.
void BM_RenameNote(benchmark::State& state)
{
    if (!ready(state, 2))
        return;
    const auto db = AppUtil::getNoteDb();
    const int id = 1 + kLifetime / 2;
    const QString names[] = {QStringLiteral("Note %1").arg(kLifetime / 2 - 1, 6, 10, QLatin1Char('0')),
                             QStringLiteral("Note %1 b").arg(kLifetime / 2 + 3, 6, 10, QLatin1Char('0'))};
    int n = 0;
    for (auto _ : state) {
        MyDbTransaction transaction(*db);
        db->setItem(id, names[n++ % 2], -1);
        transaction.commit();
    }
}

// The worst case the numbering allows: a new first note moves every other one.
void BM_AddNoteFirstByName(benchmark::State& state)
{
    if (!ready(state, 2))
        return;
    const auto db = AppUtil::getNoteDb();
    static int n = 0;
    for (auto _ : state)
        addNote(*db, QStringLiteral("A %1").arg(999999 - n++, 6, 10, QLatin1Char('0')), 1);
}

// The damage check that opening each user database runs, all four in turn.
void BM_CheckAtOpen(benchmark::State& state)
{
    if (!ready(state, 2))
        return;
    const QStringList paths{AppUtil::getNoteDb()->getFilePath(), MyHighlight::getHighlightDb()->getFilePath(),
                            MyHighlight::getBookmarkDb()->getFilePath(), AppUtil::getCommentaryDb()->getFilePath()};
    double mb = 0;
    for (const QString& path : paths)
        mb += double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    for (auto _ : state)
        for (const QString& path : paths)
            benchmark::DoNotOptimize(MyCon::findDamage(path));
    state.counters["MB"] = mb;
}

// The notes window: the note database tapped in its list, to the first page.
void BM_NotesPanelFirstPage(benchmark::State& state)
{
    if (!ready(state, 2))
        return;
    auto panel = program().show(QStringLiteral("NOTE"));
    auto list = std::dynamic_pointer_cast<MyStackDictDbListSubPanel>(panel->getStackSubPanel(0));
    if (!list) {
        state.SkipWithError("no note list");
        return;
    }
    const auto notes = AppUtil::getNoteDb();
    for (auto _ : state) {
        const auto result = panel->openMyStackSearchResultSubPanel();
        std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(result)->initResults(
            notes, nullptr, notes->getModuleShortName(), nullptr, -1);
        Program::paint(panel);
        state.PauseTiming();
        panel->goBack();
        Program::paint(panel);
        state.ResumeTiming();
    }
}

// The verse list of 100,000 verses opened from the category list, to its first page.
void BM_VerseListFirstPage(benchmark::State& state)
{
    if (!ready(state, 2))
        return;
    auto panel = program().show(QStringLiteral("BOOKMARK"));
    const int list = program().verseList;
    for (auto _ : state) {
        auto result = std::dynamic_pointer_cast<MyStackBookmarkResultSubPanel>(panel->openMyStackBookmarkResultSubPanel());
        result->loadVerseList(list);
        Program::paint(panel);
        state.PauseTiming();
        panel->goBack();
        Program::paint(panel);
        state.ResumeTiming();
    }
}

// The highlights of the Bible opened from the module list, to the first page.
void BM_HighlightsFirstPage(benchmark::State& state)
{
    if (!ready(state, 2))
        return;
    auto panel = program().show(QStringLiteral("HIGHLIGHT"));
    const auto db = MyHighlight::getHighlightDb();
    const QString code = program().bible->getBibleModuleCode();
    const int module = db->getModuleTypeId(code, false);
    for (auto _ : state) {
        auto result =
            std::dynamic_pointer_cast<MyStackHighlightResultSubPanel>(panel->openMyStackHighlightResultSubPanel(module, code));
        result->loadHighlightVerseList();
        Program::paint(panel);
        state.PauseTiming();
        panel->goBack();
        Program::paint(panel);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_OpenChapterWithMarks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillLifetimeOfUserData)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenChapterWithMarks)->Arg(kLifetime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddNote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenameNote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAtOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesPanelFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerseListFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightsFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddNoteFirstByName)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MyUtil::setErrorPresenter([](const QString& title, const QString& message, bool) {
        qWarning("%s: %s", qPrintable(title), qPrintable(message));
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
