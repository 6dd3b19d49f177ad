// Draws the icons of layerdesk into a resource folder (res/osdimage, res/scrollbar,
// res/TextExport, res/crop): simple line art for a dark toolbar, at 1x and 2x.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include "extraicons.h"
#include "iconshapes.h"

#include <functional>

namespace {

const QColor kLine(225, 225, 225);
const QColor kAccent(222, 89, 15);

using Drawer = std::function<void(QPainter &)>;

// Renders a drawer given in coordinates of a unit x unit grid at the given scale.
bool render(const QString &path, int unit, int scale, const Drawer &draw)
{
    // The grid unit sets the coordinates and the scale only the pixels: unit 30 at scale 2 gives a
    // 60 x 60 image.
    QImage image(unit * scale, unit * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale applies to pen widths too, so a 1.6 pen is 3.2 pixels wide at 2x and both sizes
    // keep the same look.
    p.scale(scale, scale);
    draw(p);
    p.end();
    // save() does not create folders, so the folder of path must exist before this is called.
    return image.save(path, "PNG");
}

QPen pen(const QColor &c, qreal w = 1.6)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A page on the 30-unit grid: the outline cuts the top right corner and a second line draws the
// fold there.
void drawNew(QPainter &p)
{
    QPainterPath page;
    page.moveTo(8, 4);
    page.lineTo(18, 4);
    page.lineTo(23, 9);
    page.lineTo(23, 26);
    page.lineTo(8, 26);
    page.closeSubpath();
    p.setPen(pen(kLine));
    // A new painter has no brush, so the closed path is outlined and not filled.
    p.drawPath(page);
    p.drawPolyline(QPolygonF({ QPointF(18, 4), QPointF(18, 9), QPointF(23, 9) }));
    p.setPen(pen(kAccent));
    // The two diagonals cross at (15.5, 18.5), halfway across the page, which spans x 8 to 23.
    p.drawLine(QPointF(12, 15), QPointF(19, 22));
    p.drawLine(QPointF(19, 15), QPointF(12, 22));
}

// Shared by the import and export icons. It leaves its own pen set, so the caller has to set
// another before drawing the arrow.
void drawTray(QPainter &p)
{
    p.setPen(pen(kLine));
    p.drawPolyline(QPolygonF({ QPointF(5, 17), QPointF(5, 25), QPointF(25, 25), QPointF(25, 17) }));
}

void drawImport(QPainter &p)
{
    drawTray(p);
    p.setPen(pen(kAccent, 2));
    p.drawLine(QPointF(15, 4), QPointF(15, 19));
    // The head meets the shaft at its lower end (15, 19), inside the tray, whose floor is at y 25.
    p.drawPolyline(QPolygonF({ QPointF(10, 14), QPointF(15, 19), QPointF(20, 14) }));
}

void drawExport(QPainter &p)
{
    drawTray(p);
    p.setPen(pen(kAccent, 2));
    p.drawLine(QPointF(15, 19), QPointF(15, 4));
    // The import arrow turned over: the head sits at the upper end (15, 4), with its barbs 5 units
    // below the tip.
    p.drawPolyline(QPolygonF({ QPointF(10, 9), QPointF(15, 4), QPointF(20, 9) }));
}

void drawPicture(QPainter &p)
{
    p.setPen(pen(kLine));
    p.drawRoundedRect(QRectF(4, 6, 22, 18), 2, 2);
    p.setPen(pen(kLine, 1.4));
    p.drawPolyline(QPolygonF(
        { QPointF(6, 21), QPointF(12, 13), QPointF(16, 18), QPointF(19, 15), QPointF(24, 21) }));
    // The brush is set only now because an earlier one would also have filled the frame. Without a
    // pen the disc keeps its exact radius of 2.
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(20, 10.5), 2, 2);
}

void drawText(QPainter &p)
{
    p.setPen(pen(kLine, 2.2));
    p.drawLine(QPointF(7, 6), QPointF(23, 6));
    p.drawLine(QPointF(15, 6), QPointF(15, 24));
    // Drawn after the stem, whose round cap reaches y 25.1 (24 plus half of 2.2), so the accent
    // line covers the foot where the two meet.
    p.setPen(pen(kAccent, 2));
    p.drawLine(QPointF(11, 25), QPointF(19, 25));
}

// Laid out on a 16-unit grid, not the 30 of the toolbar icons, so it must be rendered with unit
// 16.
void drawChecked(QPainter &p)
{
    p.setPen(pen(kAccent, 2));
    p.drawPolyline(QPolygonF({ QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4.5) }));
}

// A filled triangle pointing in the given direction inside a 16 x 16 cell.
Drawer arrow(Qt::ArrowType direction, const QColor &colour)
{
    // Captured by value because the returned function outlives this call; references to the
    // parameters would dangle.
    return [direction, colour](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(arrowTriangle(direction));
    };
}

} // namespace

int main(int argc, char *argv[])
{
    // QGuiApplication takes argc by reference and removes the options Qt knows, such as "-platform
    // offscreen". It therefore has to come before the argc test, which then counts only what is
    // left.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: drawicons RESOURCE_FOLDER\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // The results are not tested here: a folder that could not be made shows up when saving into
    // it fails and clears ok. The TextExport and crop folders are made by the functions that fill
    // them.
    for (const char *sub : { "osdimage", "scrollbar" })
        root.mkpath(QString::fromLatin1(sub));

    bool ok = true;
    const QList<QPair<QString, Drawer>> toolbar = {
        { "btn_toolbar_new", drawNew },           { "btn_toolbar_leadingin", drawImport },
        { "btn_toolbar_leadingout", drawExport }, { "btn_toolbar_image", drawPicture },
        { "btn_toolbar_text", drawText },
    };
    for (const auto &icon : toolbar) {
        const QString base = root.filePath("osdimage/" + icon.first);
        // Qt picks up a file with "@2x" beside the plain name for high-density screens, so both
        // files must share the same base name.
        ok &= render(base + ".png", 30, 1, icon.second);
        ok &= render(base + "@2x.png", 30, 2, icon.second);
    }
    ok &= render(root.filePath("osdimage/checked.png"), 16, 1, drawChecked);
    ok &= render(root.filePath("osdimage/checked@2x.png"), 16, 2, drawChecked);
    // Unit 16 at scale 16 gives a 256 x 256 image; the rounded square of 14 units is 224 pixels
    // wide.
    ok &= render(root.filePath("osdimage/layerdesk.png"), 16, 16, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(69, 69, 69));
        p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
        p.setBrush(QColor(38, 38, 38));
        p.drawRect(QRectF(3, 4, 10, 8));
        p.setBrush(kAccent);
        // Leaves 2 units on each side of the dark panel: x 5 to 11 within 3 to 13, y 6 to 10
        // within 4 to 12.
        p.drawRect(QRectF(5, 6, 6, 4));
    });

    const QList<QPair<QString, Qt::ArrowType>> arrows = { { "up", Qt::UpArrow },
                                                          { "down", Qt::DownArrow },
                                                          { "left", Qt::LeftArrow },
                                                          { "right", Qt::RightArrow } };
    for (const auto &a : arrows) {
        // Each direction gives two files that differ only in the grey, such as "up_normal.png" and
        // "up_pressed.png", at 1x only.
        ok &= render(root.filePath("scrollbar/" + a.first + "_normal.png"), 16, 1,
                     arrow(a.second, QColor(150, 150, 150)));
        ok &= render(root.filePath("scrollbar/" + a.first + "_pressed.png"), 16, 1,
                     arrow(a.second, QColor(210, 210, 210)));
    }
    // Both functions run even if an icon above failed, since &= does not short-circuit.
    ok &= drawTextEditorIcons(root);
    ok &= drawCropIcons(root);
    if (!ok) {
        // One message covers every failure, and the icons that were written stay in the folder.
        // Exit code 1 means a failed write, 2 a wrong command line.
        err << "drawicons: could not write every icon into " << root.path() << "\n";
        return 1;
    }
    return 0;
}
