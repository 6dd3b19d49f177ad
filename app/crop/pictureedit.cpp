#include "crop/pictureedit.h"

#include "crop/cutdialog.h"
#include "crop/photoshotdialog.h"
#include "ui_pictureedit.h"

#include <QScrollBar>

pictureedit::pictureedit(QWidget *parent)
    : QFrame(parent)
    , ui(new Ui::pictureedit)
{
    ui->setupUi(this);
}

// The overlay is a child of the picture label and goes with it.
pictureedit::~pictureedit() = default;

void pictureedit::setEditPixmap(const QPixmap &pixmap, const bool &noSelection)
{
    this->pixmap = pixmap;
    this->noSelection = noSelection;
    refresh();
}

void pictureedit::setSelection(int x1, int y1, int x2, int y2)
{
    if (!overlay)
        return;
    overlay->selectionFrame()->setGeometry(QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

void pictureedit::setStyles(const QString &frameStyle, const QString &verticalScrollStyle,
                            const QString &horizontalScrollStyle, const QString &areaStyle)
{
    if (!frameStyle.isEmpty())
        setStyleSheet(QStringLiteral("QFrame#pictureedit") + frameStyle);
    if (!verticalScrollStyle.isEmpty())
        ui->scrollArea->verticalScrollBar()->setStyleSheet(verticalScrollStyle);
    if (!horizontalScrollStyle.isEmpty())
        ui->scrollArea->horizontalScrollBar()->setStyleSheet(horizontalScrollStyle);
    ui->scrollArea->setStyleSheet(QStringLiteral("QScrollArea#scrollArea") + areaStyle);
    ui->scrollAreaWidgetContents->setStyleSheet(QStringLiteral("QWidget#scrollAreaWidgetContents")
                                                + areaStyle);
}

void pictureedit::om_WindowsChanged(QRect rect)
{
    emit CutWindowsChangedEvent(rect);
}

void pictureedit::refresh()
{
    if (!pixmap.isNull()) {
        ui->label->resize(pixmap.size());
        ui->label->move(ui->scrollArea->x(), ui->scrollArea->y());
        ui->label->setPixmap(pixmap);
    }
    if (overlay) {
        overlay->close();
        delete overlay;
        overlay = nullptr;
    }
    if (noSelection)
        return;
    overlay = new PhotoShotDialog(ui->label);
    connect(overlay, SIGNAL(CutWindowsChanged(QRect)), this, SLOT(om_WindowsChanged(QRect)));
    overlay->show();
}
