#pragma once

// What the widget benchmarks share: an offscreen application, a window of
// the reading screen's size, and the frame the event loop runs after a step.
#include "uiutilandroid/View.h"
#include "uiutilandroid/ViewLayout.h"
#include "uiutilandroid/ViewState.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace bench {

inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// One frame with its posted layouts and the widgets that left the view deleted.
inline void frame()
{
    QCoreApplication::processEvents();
    flushDeletes();
}

// An 800 by 600 window filled by the view's widget, shown and laid out.
inline std::unique_ptr<QWidget> showInWindow(View& view, ViewState* state)
{
    auto window = std::make_unique<QWidget>();
    window->resize(800, 600);
    auto* layout = new ViewLayout(ViewLayout::Mode::Fill, window.get());
    layout->setWidgets({view.buildCustomWidget(state)});
    window->show();
    QCoreApplication::processEvents();
    return window;
}

inline int runWidgetBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
