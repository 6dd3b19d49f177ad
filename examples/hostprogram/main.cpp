// hostprogram DEVICE-FILE: stores one section on a simulated device kept in a file, then
// reads the software space back through a second device opened on the same file.
#include "lvnservermessageproxy.h"
#include "simulateddevice.h"
#include "stashhandler.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

// Runs the event loop until a handler's last report quits it, or for at most 10 seconds.
bool waitForReport(QCoreApplication &app)
{
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &app, [&]() {
        timedOut = true;
        app.quit();
    });
    watchdog.start(10000);
    app.exec();
    return !timedOut;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: hostprogram DEVICE-FILE\n");
        return 2;
    }
    const QString deviceFile = QString::fromLocal8Bit(argv[1]);
    const QByteArray greeting("Hello from the host program. Hello from the host program.");
    // The device record is every request's user token: it must outlive both sequences.
    DevKeyInfo key;
    key.devKey = QStringLiteral("host");
    key.devIndex = 0;

    {
        SimulatedDevice device;
        if (!device.setStorageFile(deviceFile)) {
            std::fprintf(stderr, "cannot use %s\n", qPrintable(device.errorString()));
            return 1;
        }
        LVNServerMessageProxy proxy(&device);
        StashHandler writer(&proxy);

        // 1. Store the blob as a section; this builds the whole image in memory.
        if (!writer.writesoftspace(greeting, SoftSpaceTypeVer { "Greeting", "1" })) {
            std::fprintf(stderr, "the section could not be stored\n");
            return 1;
        }
        // 2. Send the image: header first, then each step when the previous one completed.
        QList<QByteArray *> image; // header, uncompressed section, table, null; the handler's
        writer.getListofResuit(image);
        QList<bool> results;
        QObject::connect(&writer, &StashHandler::signal_retureWriteResult, &app,
                         [&](QList<bool> steps) {
                             results = steps;
                             app.quit();
                         });
        writer.WriteHeader(key, *image.at(0));
        // 3. One entry per step; a false names the failed step by its position.
        if (!waitForReport(app) || results.isEmpty() || results.contains(false)) {
            std::fprintf(stderr, "writing failed at step %d\n", int(results.indexOf(false)) + 1);
            return 1;
        }
        std::printf("wrote %d steps\n", int(results.size()));
    }

    SimulatedDevice device;
    if (!device.setStorageFile(deviceFile))
        return 1;
    LVNServerMessageProxy proxy(&device);
    StashHandler reader(&proxy);
    reader.setDevbaseInfo(key);
    QByteArray readBack;
    bool readOk = false;
    // Empty lists report progress; the full list holds one array per section type, owned
    // by the handler: copy what you keep, never delete it.
    QObject::connect(&reader, &StashHandler::signal_retureReadResult, &app,
                     [&](QList<QByteArray *> sections) {
                         if (!sections.isEmpty() && sections.first())
                             readBack = *sections.first();
                     });
    QObject::connect(&reader, &StashHandler::signal_readFinished, &app,
                     [&](bool ok, int failedStep) {
                         readOk = ok;
                         if (!ok)
                             std::fprintf(stderr, "reading failed at step %d\n", failedStep);
                         app.quit();
                     });
    reader.readsoftspace();
    if (!waitForReport(app) || !readOk || readBack != greeting) {
        std::fprintf(stderr, "the section did not read back\n");
        return 1;
    }
    std::printf("read back: %s\n", readBack.constData());
    return 0;
}
