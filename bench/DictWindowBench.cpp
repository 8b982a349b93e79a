// The dictionary, verse-list and note windows on the default content (the
// content folder of LUMENVERSE_CONTENT, else the build's): a Strong entry
// opened and painted, a verse list of 2,000 verses to its first page, and
// storing an edited note.

#include "bible/MyBiblePanel.h"
#include "bible/MyBibleDictTextEdit.h"
#include "bible/QuillEditor.h"
#include "bookmark/MyBookmarkPanel.h"
#include "bookmark/MyStackBookmarkResultSubPanel.h"
#include "db/MyDbFileModuleOpener.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDb.h"
#include "db/MyDictDbSQL.h"
#include "dict/MyDictPanel.h"
#include "dict/MyStackNoteItemEditSubPanel.h"
#include "highlight/MyHighlight.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "support/FakeNativeServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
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

struct Windows {
    FakeNativeServices services;
    QList<QPointer<QWidget>> pages;

    Windows()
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

Windows& windows()
{
    // Kept to the end of the process: its widgets must not outlive the application object.
    static Windows* w = new Windows;
    return *w;
}

std::shared_ptr<MyDb> greek()
{
    for (const auto& db : MyDbUtil::getInstance()->dictDbV)
        if (auto* dict = dynamic_cast<MyDictDb*>(db.get()); dict && dict->isGreek())
            return db;
    return nullptr;
}

// A Strong number tapped in the Bible opens its entry: the entry sub-panel
// fills and the window paints it. Each round opens another number.
void BM_OpenStrongEntry(benchmark::State& state)
{
    Windows& w = windows();
    auto panel = w.show(QStringLiteral("DICT"));
    const auto lexicon = greek();
    if (!lexicon) {
        state.SkipWithError("no Greek lexicon in the content folder");
        return;
    }
    auto* dict = dynamic_cast<MyDictDb*>(lexicon.get());
    int number = 1;
    for (auto _ : state) {
        const int id = dict->lookupDictID(QStringLiteral("G%1").arg(number));
        number = number % 5000 + 1;
        panel->operation_DICT_DISPLAY(lexicon, id);
        Windows::paint(panel);
    }
}

// A category of 2,000 verses opened from the category list, to its first page.
void BM_VerseListOf2000(benchmark::State& state)
{
    Windows& w = windows();
    const auto lists = MyHighlight::getBookmarkDb();
    int category = 0;
    {
        MyDbTransaction transaction(*lists);
        category = lists->setItem(0, QStringLiteral("Two thousand"), -1);
        for (int i = 0; i < 2000; ++i)
            lists->setItemVerse(category, -1, 1 + i / 400, 1 + (i / 20) % 20, 1 + i % 20, 1 + i % 20);
        lists->reorderItemVerses(category);
        transaction.commit();
    }
    auto panel = w.show(QStringLiteral("BOOKMARK"));
    for (auto _ : state) {
        auto result = std::dynamic_pointer_cast<MyStackBookmarkResultSubPanel>(panel->openMyStackBookmarkResultSubPanel());
        result->loadVerseList(category);
        Windows::paint(panel);
        state.PauseTiming();
        panel->goBack();
        Windows::paint(panel);
        state.ResumeTiming();
    }
}

// Storing the text of an edited note.
void BM_SaveNote(benchmark::State& state)
{
    Windows& w = windows();
    auto panel = w.show(QStringLiteral("NOTE"));
    const auto notes = AppUtil::getNoteDb();
    const int id = notes->setItem(0, QStringLiteral("Bench"), -1);
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("<b>Grace</b> and peace to you, line %1.<br>").arg(i);
    notes->setItemContent(id, text);
    panel->operation_DICT_EDIT(notes, id, 0);
    Windows::paint(panel);
    auto editor = std::dynamic_pointer_cast<MyStackNoteItemEditSubPanel>(panel->getMyStackNoteItemEditSubPanel());
    QuillEditor* control = editor->getEditor()->getQuillEditor();
    for (auto _ : state) {
        state.PauseTiming();
        QTest::keyClick(control, Qt::Key_A);
        state.ResumeTiming();
        editor->saveContent(false);
    }
}

} // namespace

BENCHMARK(BM_OpenStrongEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerseListOf2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveNote)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
