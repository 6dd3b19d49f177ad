// layerctl: inspects, extracts, builds and renders project files (".pic", ".logo") without the
// window, with the classes the window uses.
#include "layerctl.h"

#include "resources/programlanguage.h"
#include "resources/resources.h"

#include <QApplication>

#include <cstdio>

namespace {

// Standard error carries the one line of a failure; the libraries' log lines and Qt's notes
// stay out of it. Critical and fatal messages still show.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "layerctl: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietMessages);
    // Fonts and pixmaps need a platform; none needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Point sizes in pixels as on a display of 96 dots per inch, the usual desktop and the
    // window's tests; with no screen the result would depend on the platform plugin.
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("layerctl"));
    QApplication::setApplicationVersion(QStringLiteral(LAYERCTL_VERSION));
    initLayerdeskResources();
    // The reasons of the picture reader and the project library in English, as every other
    // line of this program.
    ProgramLanguage::install(app, ProgramLanguage::English);
    LayerCtl ctl;
    return ctl.run(QApplication::arguments());
}
