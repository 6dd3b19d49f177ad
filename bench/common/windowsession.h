#pragma once

// Helpers of the benchmarks that run a whole layerdesk window: the event loop's deferred
// work and the return of freed memory, and a main that runs the registered benchmarks in an
// offscreen application.

#include "resources/resources.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Lets the window finish what it deferred (items it deleted later) and what it queued (the
// paint of the new state): what a user waits for after a command.
//
// settleWindow: the same, then gives the memory
// freed so far back to the system: glibc keeps freed memory in its heap, where the next
// allocations take it without the resident set growing, so that without the trim a case
// that follows one that freed much shows no growth of its own (and alone it does).
inline void finishWindowWork()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void settleWindow()
{
    finishWindowWork();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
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
