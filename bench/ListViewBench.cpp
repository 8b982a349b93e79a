// A list of 100,000 rows: building it and scrolling it must cost only the
// rows in view.
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ListViewA.h"
#include "uiutilandroid/ListViewWidget.h"
#include "uiutilandroid/MyListViewAdapter.h"
#include "uiutilandroid/TextView.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "BenchWidgets.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using bench::flushDeletes;

// Each benchmark fills a Screen with all rows before timing, shows it, and then measures the
// showing itself or movements of the scroll bar. Rows reach the screen through
// RowAdapter::getView, which builds a new layout and widget for one position at a time. The
// scrolling loops run flushDeletes() at intervals and once more at the end, before the counters
// are read. The random jumps use a fixed seed, so each run visits the same sequence of numbers.
constexpr int kRows = 100000;

// Two texts a row, built afresh for every row as the program's adapters do.
class RowAdapter : public MyListViewAdapter {
public:
    using MyListViewAdapter::MyListViewAdapter;
    ViewWidget* getView(int position, ViewState* state) override
    {
        auto row = std::make_shared<LinearLayout>();
        row->layout_width = View::MATCH_PARENT;
        row->setPadding(8, 4, 8, 4);
        auto number = std::make_shared<TextView>();
        // Positions start at 0 and the shown numbers at 1, matching the "Verse 1" that the
        // constructor gives row 0.
        number->setText(QString::number(position + 1));
        number->layout_width = 60;
        auto title = std::make_shared<TextView>();
        title->setText(getItem(position).toString());
        title->layout_width = View::MATCH_PARENT;
        row->addView(number);
        row->addView(title);
        initOnItemClick(row.get(), position, state);
        return row->buildCustomWidget(state);
    }
};

struct Screen : ViewState {
    Screen()
    {
        list = std::make_shared<ListViewA>();
        // The list holds the adapter by shared pointer, while the adapter is handed a raw pointer
        // to the list, so this link alone makes no ownership cycle.
        adapter = std::make_shared<RowAdapter>(list.get());
        // All rows are added before the adapter is attached to the list.
        for (int i = 0; i < kRows; ++i)
            adapter->add(QStringLiteral("Verse %1: In the beginning was the Word").arg(i + 1));
        list->adapter = adapter;
        list->onItemClickListener = [](int) {};
        setRootView(list);
    }
    void show() { window = bench::showInWindow(*list, this); }
    ListViewWidget* widget() const { return static_cast<ListViewWidget*>(list->widget()); }
    QScrollBar* bar() const { return widget()->scrollArea()->verticalScrollBar(); }

    std::shared_ptr<ListViewA> list;
    std::shared_ptr<RowAdapter> adapter;
    // Last member, so it is destroyed first, while the list and adapter behind its widgets are
    // still there.
    std::unique_ptr<QWidget> window;
};

void BM_ListCreateAndShow(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) {
        screen.show();
        benchmark::DoNotOptimize(screen.widget());
        // The clock stands still while the old window is torn down, so a round times one show and
        // the next starts without the previous window.
        state.PauseTiming();
        state.counters["rowWidgets"] = double(screen.widget()->builtRows().size());
        screen.window.reset();
        flushDeletes();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListCreateAndShow)->Unit(benchmark::kMillisecond);

// One wheel step of 60 pixels, as far down the list as the run takes it.
void BM_ListScrollStep(benchmark::State& state)
{
    Screen screen;
    screen.show();
    QScrollBar* bar = screen.bar();
    // The baseline leaves out the rows that the first show built.
    const qint64 before = screen.widget()->rowsBuilt();
    qint64 steps = 0;
    for (auto _ : state) {
        int next = bar->value() + 60;
        if (next >= bar->maximum())
            next = 0;
        bar->setValue(next);
        // Flushing inside the timed loop spreads its cost over 64 steps and keeps discarded
        // widgets from piling up during a long run. The counter is raised before the test, so the
        // first flush comes at step 64, not at step 0.
        if (++steps % 64 == 0)
            flushDeletes();
    }
    flushDeletes();
    // An average over the run: 50 rows built in 100 steps gives 0.5. Rows built after a wrap to
    // the top count as well.
    state.counters["rowsBuiltPerStep"] = double(screen.widget()->rowsBuilt() - before) / double(steps);
    state.counters["rowWidgets"] = double(screen.widget()->builtRows().size());
}
BENCHMARK(BM_ListScrollStep)->Unit(benchmark::kMicrosecond);

// Dragging the thumb: a jump to anywhere in the list.
void BM_ListJump(benchmark::State& state)
{
    Screen screen;
    screen.show();
    QScrollBar* bar = screen.bar();
    std::mt19937 random(7);
    qint64 steps = 0;
    for (auto _ : state) {
        // The lower bound of 1 avoids a modulo by zero for a list that cannot scroll.
        bar->setValue(int(random() % unsigned(qMax(1, bar->maximum()))));
        // Flushed more often than in the step benchmark, since one jump can replace every row in
        // view.
        if (++steps % 16 == 0)
            flushDeletes();
    }
    flushDeletes();
    state.counters["rowWidgets"] = double(screen.widget()->builtRows().size());
}
BENCHMARK(BM_ListJump)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv); }
