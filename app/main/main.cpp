#include "resources/programarguments.h"
#include "resources/programlanguage.h"
#include "resources/resources.h"
#include "shell/layerdesk.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    initLayerdeskResources();
    // The texts and Qt's dialogs follow "--lang" or the user's locale, before any widget.
    QString languageWarning;
    const ProgramLanguage::Language language
        = ProgramLanguage::forThisUser(app.arguments(), &languageWarning);
    if (!languageWarning.isEmpty())
        std::fprintf(stderr, "layerdesk: %s\n", qPrintable(languageWarning));
    ProgramLanguage::install(app, language);
    LayerDesk window;
    applyApplicationStyleSheet(app);
    window.show();
    // Files named on the command line (the desktop entry's %F) open once the window runs,
    // so that their message boxes have it as their parent on screen.
    const QStringList files = ProgramArguments::files(app.arguments());
    if (!files.isEmpty())
        QTimer::singleShot(0, &window, [&window, files]() { window.openFiles(files); });
    return app.exec();
}
