// windowpixel WINDOW_ID X Y [X Y ...]: prints the colour of each point of a window on the
// current X display as "R G B", one line per point (used by the real-window undo test).
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc < 4 || argc % 2 != 0) {
        err << "usage: windowpixel WINDOW_ID X Y [X Y ...]\n";
        return 2;
    }
    bool ok = false;
    const WId window = QString::fromLatin1(argv[1]).toULongLong(&ok, 0);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!ok || !screen) {
        err << "windowpixel: no window id or no screen\n";
        return 2;
    }
    const QImage shot = screen->grabWindow(window).toImage();
    for (int i = 2; i + 1 < argc; i += 2) {
        const QPoint point(QString::fromLatin1(argv[i]).toInt(),
                           QString::fromLatin1(argv[i + 1]).toInt());
        if (!shot.rect().contains(point)) {
            err << "windowpixel: " << point.x() << "," << point.y() << " is outside the window\n";
            return 1;
        }
        const QColor colour = shot.pixelColor(point);
        out << colour.red() << ' ' << colour.green() << ' ' << colour.blue() << '\n';
    }
    return 0;
}
