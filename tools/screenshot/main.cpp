// Saves a picture of one window of the current display, given by its native id.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: screenshot WINDOW_ID OUTPUT.png\n";
        return 2;
    }
    bool ok = false;
    // Base 0 takes the notation from the prefix: "0x1e" and "30" both give window 30. Trailing
    // text makes ok false.
    const WId window = QString::fromLatin1(argv[1]).toULongLong(&ok, 0);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!ok || !screen) {
        err << "screenshot: no window id or no screen\n";
        return 2;
    }
    const QPixmap shot = screen->grabWindow(window);
    // Failing to grab and failing to save share exit code 1; bad arguments or no screen give 2.
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        err << "screenshot: could not grab window " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
