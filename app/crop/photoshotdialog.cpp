/*
 * Darkens the picture around the selection frame and, for a while, paints the selection's size
 * beside it. The CutDialog child holds the selection: its change signal is passed on unaltered,
 * and painting reads its geometry afresh each time. The read-out depends on two states, a drag in
 * progress or a running timer.
 */
#include "crop/photoshotdialog.h"

#include "crop/cutdialog.h"
#include "crop/selectiongeometry.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kDimOpacity = 0.7;
constexpr int kReadoutMillis = 1500;
constexpr int kReadoutPadding = 3;
const QColor kReadoutBackground(24, 24, 24);
const QColor kReadoutText(230, 230, 230);

} // namespace

PhotoShotDialog::PhotoShotDialog(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    cutFrame = new CutDialog(this);
    connect(cutFrame, SIGNAL(windowsRemoveAndChangeSize(QRect)), this,
            SLOT(om_CutWindowsChanged(QRect)));
    cutFrame->show();
    // Cover the parent as it is sized now, that is exactly the picture.
    const int w = parent ? parent->width() : 0;
    const int h = parent ? parent->height() : 0;
    // The corners are inclusive, hence the - 1: a parent 300 wide gives 0 to 299.
    setGeometry(QRect(QPoint(0, 0), QPoint(w - 1, h - 1)));
    readoutTimer.setSingleShot(true);
    readoutTimer.setInterval(kReadoutMillis);
    connect(&readoutTimer, SIGNAL(timeout()), this, SLOT(update()));
}

PhotoShotDialog::~PhotoShotDialog() = default;

void PhotoShotDialog::om_CutWindowsChanged(QRect rect)
{
    emit CutWindowsChanged(rect);
}

void PhotoShotDialog::flashReadout()
{
    // Starting a running timer restarts its interval, so repeated key steps keep the read-out up;
    // the timeout then repaints without it.
    readoutTimer.start();
    update();
}

bool PhotoShotDialog::readoutShown() const
{
    return cutFrame->isDragging() || readoutTimer.isActive();
}

QString PhotoShotDialog::readoutText() const
{
    const QRect selection = cutFrame->selectionRect();
    return tr("%1 × %2").arg(selection.width()).arg(selection.height());
}

void PhotoShotDialog::paintEvent(QPaintEvent *)
{
    QPainterPath outside;
    // x() and y() are relative to the parent while painting uses the overlay's own coordinates;
    // the two agree because the overlay sits at (0, 0).
    outside.addRect(QRect(x(), y(), width(), height()));
    QPainterPath selection;
    const QRect frame = cutFrame->geometry();
    selection.addRect(QRect(frame.x(), frame.y(), frame.width(), frame.height()));

    QPainter painter(this);
    painter.setOpacity(kDimOpacity);
    painter.fillPath(outside.subtracted(selection), QBrush(Qt::black));
    if (!readoutShown())
        return;

    painter.setOpacity(1.0);
    const QString text = readoutText();
    const QFontMetrics metrics(font());
    const QSize box(metrics.horizontalAdvance(text) + 2 * kReadoutPadding,
                    metrics.height() + 2 * kReadoutPadding);
    const QRect readout(SelectionGeometry::readoutPosition(frame, box, size()), box);
    painter.fillRect(readout, kReadoutBackground);
    painter.setPen(kReadoutText);
    painter.drawText(readout, Qt::AlignCenter, text);
}
