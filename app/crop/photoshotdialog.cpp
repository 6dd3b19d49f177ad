#include "crop/photoshotdialog.h"

#include "crop/cutdialog.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kDimOpacity = 0.7;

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
    setGeometry(QRect(QPoint(0, 0), QPoint(w - 1, h - 1)));
}

PhotoShotDialog::~PhotoShotDialog() = default;

void PhotoShotDialog::om_CutWindowsChanged(QRect rect)
{
    emit CutWindowsChanged(rect);
}

void PhotoShotDialog::paintEvent(QPaintEvent *)
{
    QPainterPath outside;
    outside.addRect(QRect(x(), y(), width(), height()));
    QPainterPath selection;
    const QRect frame = cutFrame->geometry();
    selection.addRect(QRect(frame.x(), frame.y(), frame.width(), frame.height()));

    QPainter painter(this);
    painter.setOpacity(kDimOpacity);
    painter.fillPath(outside.subtracted(selection), QBrush(Qt::black));
}
