#pragma once

class QApplication;

// Registers the resources compiled into the program's static libraries.
// Call once after the application object exists and before any widget is built.
void initLayerdeskResources();

// Installs ":/qss/layerdesk.qss" as the application style sheet: the bytes up to the
// first zero byte, read as Latin-1. Returns false, changing nothing, when it is missing.
bool applyApplicationStyleSheet(QApplication &app);
