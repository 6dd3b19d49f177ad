#include "resources/programlanguage.h"
#include "resources/resources.h"
#include "shell/layerdesk.h"

#include <QApplication>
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
    return app.exec();
}
