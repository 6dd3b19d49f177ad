// The text editor's icons (res/TextExport): style and alignment buttons and the send
// command for the dark tool bar at 1x and 2x, and the drop-down arrow of its lists.
#include "extraicons.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor kInk(225, 225, 225);
const QColor kMark(222, 89, 15);
const QColor kArrow(190, 190, 190);
// The drawers below use fixed coordinates for these grids: 24 for the tool buttons, 12 for the
// list arrow. Changing a unit without redrawing its shapes would crop them or leave them off
// centre.
const int kToolUnit = 24;
const int kArrowUnit = 12;

using Drawer = std::function<void(QPainter &)>;

QPen linePen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The drawer works in grid units and the painter scales them, so one drawer serves both sizes. The
// folder of path must exist, and false means that the file was not written.
bool renderIcon(const QString &path, int unit, int scale, const Drawer &draw)
{
    QImage image(unit * scale, unit * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    draw(painter);
    painter.end();
    return image.save(path, "PNG");
}

void drawBold(QPainter &p)
{
    QPainterPath b;
    b.moveTo(7, 4.5);
    b.lineTo(13, 4.5);
    // Both control points lie at x 17.5, but the curve itself only reaches about 16.4. The lower
    // bowl, with controls at 19, reaches about 17.6 and is thus the wider one.
    b.cubicTo(17.5, 4.5, 17.5, 11.5, 13, 11.5);
    b.lineTo(7, 11.5);
    // The middle bar ended at the stem, so the path jumps back to x 13 without drawing and starts
    // the lower bowl there. The last line then draws the stem from the bottom up.
    b.moveTo(13, 11.5);
    b.cubicTo(19, 11.5, 19, 19.5, 13.5, 19.5);
    b.lineTo(7, 19.5);
    b.lineTo(7, 4.5);
    p.setPen(linePen(kInk, 3));
    p.drawPath(b);
}

void drawItalic(QPainter &p)
{
    p.setPen(linePen(kInk, 2));
    // The bars are centred on the ends of the slanted stroke: 11 to 18 around 14.5 at the top, 6
    // to 13 around 9.5 at the bottom.
    p.drawLine(QPointF(14.5, 4.5), QPointF(9.5, 19.5));
    p.drawLine(QPointF(11, 4.5), QPointF(18, 4.5));
    p.drawLine(QPointF(6, 19.5), QPointF(13, 19.5));
}

void drawUnderline(QPainter &p)
{
    QPainterPath u;
    u.moveTo(7.5, 3.5);
    u.lineTo(7.5, 11.5);
    // The curve bottoms out at y 16, not at its control points' 17.5. With half the pen it ends at
    // 17, clear of the underline, whose upper edge is at 19.5.
    u.cubicTo(7.5, 17.5, 16.5, 17.5, 16.5, 11.5);
    u.lineTo(16.5, 3.5);
    p.setPen(linePen(kInk, 2));
    p.drawPath(u);
    p.setPen(linePen(kMark, 2));
    p.drawLine(QPointF(5.5, 20.5), QPointF(18.5, 20.5));
}

// An arrow going into a device box.
void drawSend(QPainter &p)
{
    p.setPen(linePen(kInk, 1.6));
    p.drawRoundedRect(QRectF(12.5, 5.5, 8, 13), 1.5, 1.5);
    p.drawLine(QPointF(15, 15.5), QPointF(18, 15.5));
    p.setPen(linePen(kMark, 2));
    p.drawLine(QPointF(3, 12), QPointF(10, 12));
    // The tip at 10.5 plus half the pen reaches 11.5, just short of the box outline, which begins
    // at 11.7.
    p.drawPolyline(QPolygonF({ QPointF(7, 8.5), QPointF(10.5, 12), QPointF(7, 15.5) }));
}

// Four text lines, long and short in turn, set against the left, the middle or the right.
void drawAlignment(QPainter &p, Qt::Alignment alignment)
{
    const qreal left = 4.5;
    const qreal right = 19.5;
    // The longest line fills the whole span from 4.5 to 19.5, so it looks the same in each
    // alignment; only the lines of 9 and 11 move.
    const qreal lengths[] = { 15, 9, 15, 11 };
    for (int i = 0; i < 4; ++i) {
        const qreal y = 6 + i * 4;
        const qreal length = lengths[i];
        qreal x = left;
        // For the line of length 9, x is 4.5 at the left, (24 - 9) / 2 = 7.5 in the middle and
        // 10.5 at the right. An alignment with neither flag is drawn as left.
        if (alignment & Qt::AlignHCenter)
            x = (left + right - length) / 2;
        else if (alignment & Qt::AlignRight)
            x = right - length;
        // Odd rows are the short ones, so the accent colour marks just the lines that shift.
        p.setPen(linePen(i % 2 ? kMark : kInk, 2));
        p.drawLine(QPointF(x, y), QPointF(x + length, y));
    }
}

void drawDownArrow(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kArrow);
    p.drawPolygon(QPolygonF({ QPointF(2.5, 4), QPointF(9.5, 4), QPointF(6, 8.5) }));
}

} // namespace

bool drawTextEditorIcons(const QDir &root)
{
    const QString folder = QStringLiteral("TextExport");
    // Without the folder no file could be saved, so nothing is drawn.
    if (!root.mkpath(folder))
        return false;
    const QDir dir(root.filePath(folder));
    // A Drawer takes only the painter, so the alignment buttons wrap drawAlignment() in lambdas
    // that fix its second argument.
    const QList<QPair<QString, Drawer>> tools = {
        { QStringLiteral("textbold"), drawBold },
        { QStringLiteral("textitalic"), drawItalic },
        { QStringLiteral("textunder"), drawUnderline },
        { QStringLiteral("export"), drawSend },
        { QStringLiteral("alignleft"), [](QPainter &p) { drawAlignment(p, Qt::AlignLeft); } },
        { QStringLiteral("aligncenter"), [](QPainter &p) { drawAlignment(p, Qt::AlignHCenter); } },
        { QStringLiteral("alignright"), [](QPainter &p) { drawAlignment(p, Qt::AlignRight); } },
    };
    bool ok = true;
    for (const auto &icon : tools) {
        ok &= renderIcon(dir.filePath(icon.first + ".png"), kToolUnit, 1, icon.second);
        ok &= renderIcon(dir.filePath(icon.first + "@2x.png"), kToolUnit, 2, icon.second);
    }
    // The list arrow is written at one size only, 12 x 12 pixels.
    ok &= renderIcon(dir.filePath(QStringLiteral("combBoxDown_normal.png")), kArrowUnit, 1,
                     drawDownArrow);
    return ok;
}
