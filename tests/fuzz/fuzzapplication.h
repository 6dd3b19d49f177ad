#pragma once

// The Qt application every fuzz target runs in: on the offscreen platform, with Qt's own
// debug and warning output off (a malformed input is expected to make Qt warn).

#include <QGuiApplication>
#include <QLoggingCategory>

inline void startFuzzApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Lives for the whole run, as libFuzzer never returns from its loop.
    new QGuiApplication(*argc, *argv);
}
