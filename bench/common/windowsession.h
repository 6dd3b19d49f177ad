#pragma once

// Helpers of the benchmarks that run a whole layerdesk window: the event loop's deferred
// work, and a main that runs the registered benchmarks in an offscreen application.

#include "resources/resources.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

// Lets the window finish what it deferred (items it deleted later).
inline void settleWindow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The whole main of a window benchmark: an offscreen application with the program's
// resources and no debug output, then every registered benchmark.
inline int runWindowBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    initLayerdeskResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
