/*
 * Makes the resources of the static libraries reachable by path, then reads the application style
 * sheet through such a path, so initLayerdeskResources() has to run first.
 */
#include "resources/resources.h"

#include <QApplication>
#include <QFile>

// Q_INIT_RESOURCE must be used outside of any namespace.
static void initResourcesOnce()
{
    Q_INIT_RESOURCE(layerdesk);
    Q_INIT_RESOURCE(texteditor);
    Q_INIT_RESOURCE(crop);
    Q_INIT_RESOURCE(layerdesk_translations);
}

void initLayerdeskResources()
{
    initResourcesOnce();
}

bool applyApplicationStyleSheet(QApplication &app)
{
    QFile file(QStringLiteral(":/qss/layerdesk.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    // Without the cut, fromLatin1() would carry the bytes after the zero into the style sheet.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    app.setStyleSheet(QString::fromLatin1(bytes));
    file.close();
    return true;
}
