// A grouped list with one open group of 10,000 children (a search result of
// a whole Bible): showing, scrolling and opening it must cost only the rows
// in view.
#include "uiutil/MyExpandableListAdapter.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyExpandableListViewWidget.h"
#include "uiutilandroid/ListViewWidget.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "BenchWidgets.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using bench::flushDeletes;
using bench::frame;

// Each benchmark builds its own Screen, whose constructor fills and opens the list before any
// timing starts. show() then puts the list into a window, and this has to come before widget() or
// bar() is used. The timed loops show the list, move its scroll bar or toggle the big group. The
// counters report how many row widgets exist or were built, which tells whether the cost follows
// the view or the length of the list.
constexpr int kGroups = 20;
// Zero-based, so this is the group titled "Book 4", with groups of 20 children before and after
// it.
constexpr int kBigGroup = 3;
constexpr int kChildren = 10000;

struct Screen : ViewState {
    Screen()
    {
        list = std::make_shared<MyExpandableListView>();
        auto& a = *list->adapter;
        a.setChildSubTitleVisible();
        for (int g = 0; g < kGroups; ++g) {
            a.addGroup(QStringLiteral("Book %1").arg(g + 1));
            const int children = g == kBigGroup ? kChildren : 20;
            for (int c = 0; c < children; ++c) {
                // Titles run in chapters of 30: child 0 is "1:1", child 29 is "1:30", child 30 is
                // "2:1" and the last one, 9999, is "334:10". The returned index is what the
                // subtitle below is stored under.
                const int child = a.addChild(g, QStringLiteral("%1:%2").arg(c / 30 + 1).arg(c % 30 + 1));
                a.groupDS->setChildSubTitle(g, child, QStringLiteral("In the beginning was the Word, and the Word was with God"));
            }
        }
        list->expandGroup(kBigGroup);
        list->setOnChildClickListener([](int, int) {});
        setRootView(list);
    }
    void show() { window = bench::showInWindow(*list, this); }
    // The cast is unchecked, so it holds only while the list builds exactly this widget class.
    MyExpandableListViewWidget* widget() const { return static_cast<MyExpandableListViewWidget*>(list->widget()); }
    QScrollBar* bar() const { return widget()->scrollArea()->verticalScrollBar(); }

    std::shared_ptr<MyExpandableListView> list;
    // Declared after the list because members are destroyed in reverse order: the window goes
    // while the list it was built from still exists.
    std::unique_ptr<QWidget> window;
};

void BM_ExpandableCreateAndShow(benchmark::State& state)
{
    // Built outside the loop, so adding the 10,380 children is not part of the measured time.
    Screen screen;
    for (auto _ : state) {
        screen.show();
        benchmark::DoNotOptimize(screen.widget());
        state.PauseTiming();
        // Must be read before the window is reset, since the widget is reached through the shown
        // list. Each round overwrites the value, so the last one is reported.
        state.counters["rowWidgets"] = double(screen.widget()->listWidget()->builtRows().size());
        screen.window.reset();
        flushDeletes();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExpandableCreateAndShow)->Unit(benchmark::kMillisecond);

// One wheel step of 60 pixels, through the open group and beyond.
void BM_ExpandableScrollStep(benchmark::State& state)
{
    Screen screen;
    screen.show();
    QScrollBar* bar = screen.bar();
    // Taken after the first show, so the rows built for it are left out of the average per step.
    const qint64 before = screen.widget()->listWidget()->rowsBuilt();
    qint64 steps = 0;
    for (auto _ : state) {
        int next = bar->value() + 60;
        // Wraps to the top at the end: with a maximum of 1000, a bar at 960 would go to 1020 and
        // is set to 0 instead. That jump is timed as a step too.
        if (next >= bar->maximum())
            next = 0;
        bar->setValue(next);
        frame();
        ++steps;
    }
    flushDeletes();
    state.counters["rowsBuiltPerStep"] = double(screen.widget()->listWidget()->rowsBuilt() - before) / double(steps);
    state.counters["rowWidgets"] = double(screen.widget()->listWidget()->builtRows().size());
}
BENCHMARK(BM_ExpandableScrollStep)->Unit(benchmark::kMicrosecond);

// Dragging the thumb: a jump to anywhere in the list.
void BM_ExpandableJump(benchmark::State& state)
{
    Screen screen;
    screen.show();
    QScrollBar* bar = screen.bar();
    std::mt19937 random(7);
    for (auto _ : state) {
        // qMax keeps the modulo from dividing by zero when nothing can scroll. The result lies
        // between 0 and maximum - 1.
        bar->setValue(int(random() % unsigned(qMax(1, bar->maximum()))));
        frame();
    }
    flushDeletes();
    state.counters["rowWidgets"] = double(screen.widget()->listWidget()->builtRows().size());
}
BENCHMARK(BM_ExpandableJump)->Unit(benchmark::kMicrosecond);

// A tap on the big group's tile: closing it, then opening its 10,000 children again.
void BM_ExpandableToggleBigGroup(benchmark::State& state)
{
    Screen screen;
    screen.show();
    for (auto _ : state) {
        // The constructor left the group open, so odd rounds close it and even rounds open it; the
        // reported time is the mean of both.
        screen.widget()->toggleGroup(kBigGroup);
        frame();
    }
    state.counters["rows"] = double(screen.widget()->rowCount());
}
BENCHMARK(BM_ExpandableToggleBigGroup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv); }
