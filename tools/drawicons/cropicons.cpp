// The crop dialog's window icon and the arrows of its scroll bars (root/crop/...).
#include "extraicons.h"
#include "iconshapes.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace {

// These icons are drawn at one size without scaling, so the coordinates below are pixels.
constexpr int kSide = 16;
const QColor kCropLine(225, 225, 225);
const QColor kCropAccent(222, 89, 15);
const QColor kArrowBack(24, 24, 24);
const QColor kArrowNormal(150, 150, 150);
const QColor kArrowHover(230, 230, 230);

QImage blank()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be cleared before antialiased edges are
    // blended into it.
    image.fill(Qt::transparent);
    return image;
}

// Two crossing crop marks around an accent selection.
bool drawWindowIcon(const QString &path)
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kCropAccent);
    // The square spans 5 to 11. The marks run at 4 and 12 with half a pen width of 0.8, so their
    // inner edges at 4.8 and 11.2 leave it just uncovered.
    p.drawRect(QRectF(5, 5, 6, 6));
    // Square caps lengthen each end by 0.8: a line from 1 to 15 covers 0.2 to 15.8 and still fits
    // the 16 pixels.
    p.setPen(QPen(kCropLine, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({ QPointF(4, 1), QPointF(4, 12), QPointF(15, 12) }));
    // The first mark turned half round about the centre (8, 8): each point (x, y) becomes (16 - x,
    // 16 - y).
    p.drawPolyline(QPolygonF({ QPointF(1, 4), QPointF(12, 4), QPointF(12, 15) }));
    p.end();
    return image.save(path, "PNG");
}

// A scroll-bar end button: the bar's own background with a small triangle.
bool drawArrow(const QString &path, Qt::ArrowType direction, const QColor &colour)
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Fills the whole cell, so these arrows are opaque, unlike the transparent ones that main.cpp
    // renders.
    p.fillRect(image.rect(), kArrowBack);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(arrowTriangle(direction));
    p.end();
    return image.save(path, "PNG");
}

} // namespace

bool drawCropIcons(const QDir &root)
{
    // mkpath() also succeeds for a folder that exists, so a repeated run passes; saving does not
    // create folders.
    if (!root.mkpath(QStringLiteral("crop/icon")) || !root.mkpath(QStringLiteral("crop/scrollbar")))
        return false;
    bool ok = drawWindowIcon(root.filePath(QStringLiteral("crop/icon/ICON_16.png")));
    const struct {
        const char *name;
        Qt::ArrowType direction;
    } arrows[] = { { "top", Qt::UpArrow },
                   { "bottom", Qt::DownArrow },
                   { "left", Qt::LeftArrow },
                   { "right", Qt::RightArrow } };
    for (const auto &a : arrows) {
        // The name and the state are joined without a separator, as in "topnormal.png" and
        // "tophover.png".
        const QString base = root.filePath(QStringLiteral("crop/scrollbar/") + a.name);
        // &= evaluates its right side even when ok is already false, so one failed file does not
        // stop the others.
        ok &= drawArrow(base + QStringLiteral("normal.png"), a.direction, kArrowNormal);
        ok &= drawArrow(base + QStringLiteral("hover.png"), a.direction, kArrowHover);
    }
    return ok;
}
