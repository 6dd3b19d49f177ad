#pragma once

// Helper of the benchmarks that run a whole layerdesk window: the event loop's deferred work.

#include <QCoreApplication>
#include <QEvent>

// Lets the window finish what it deferred (items it deleted later).
inline void settleWindow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
