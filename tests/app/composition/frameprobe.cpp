// frameprobe WINDOW_ID R G B: prints "X Y WIDTH HEIGHT", the rectangle around every pixel of
// exactly that colour in the window on the current X display (the composition view's frame,
// drawn in a background colour found nowhere else); exit code 1 when there is none.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 5) {
        err << "usage: frameprobe WINDOW_ID R G B\n";
        return 2;
    }
    bool ok = false;
    const WId window = QString::fromLatin1(argv[1]).toULongLong(&ok, 0);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!ok || !screen) {
        err << "frameprobe: no window id or no screen\n";
        return 2;
    }
    const QRgb wanted = qRgb(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
    const QImage shot = screen->grabWindow(window).toImage().convertToFormat(QImage::Format_RGB32);
    QRect found;
    for (int y = 0; y < shot.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if ((line[x] | 0xff000000u) == wanted)
                found |= QRect(x, y, 1, 1);
        }
    }
    if (found.isNull())
        return 1;
    out << found.x() << ' ' << found.y() << ' ' << found.width() << ' ' << found.height() << '\n';
    return 0;
}
