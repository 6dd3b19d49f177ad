#include "resources/resources.h"
#include "shell/layerdesk.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    initLayerdeskResources();
    LayerDesk window;
    applyApplicationStyleSheet(app);
    window.show();
    return app.exec();
}
