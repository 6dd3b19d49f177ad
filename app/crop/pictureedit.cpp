/*
 * Shows a picture in a scroll area at the scale of the zoom mode and lays the selection overlay
 * over it. A new picture goes through refresh(), which replaces the overlay; zoom changes and, in
 * Fit mode, resizes go through applyScale(), which keeps it. Frame changes and arrow keys leave as
 * signals, so the receiver decides what a key does to the selection.
 */
#include "crop/pictureedit.h"

#include "crop/cutdialog.h"
#include "crop/photoshotdialog.h"
#include "ui_pictureedit.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {

constexpr int kLargeStep = 10;

} // namespace

pictureedit::pictureedit(QWidget *parent)
    : QFrame(parent)
    , ui(new Ui::pictureedit)
{
    ui->setupUi(this);
    // A click on the picture focuses the scroll area, which passes arrow keys on.
    ui->scrollArea->setFocusPolicy(Qt::StrongFocus);
    // The filter sees key presses before the scroll area does, which would otherwise scroll on
    // arrow keys.
    ui->scrollArea->installEventFilter(this);
    setFocusProxy(ui->scrollArea);
}

// The overlay is a child of the picture label and goes with it.
pictureedit::~pictureedit()
{
    ui->scrollArea->removeEventFilter(this);
}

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
    overlay->selectionFrame()->setSelectionRect(QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

void pictureedit::setStyles(const QString &frameStyle, const QString &verticalScrollStyle,
                            const QString &horizontalScrollStyle, const QString &areaStyle)
{
    // The given text is appended to a selector, so it has to be a braced block; the scroll bar
    // styles below are used as they come.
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

void pictureedit::setZoomMode(CropZoom::Mode mode)
{
    this->mode = mode;
    applyScale(false);
}

void pictureedit::setAspectRatio(const CropAspect::Ratio &ratio)
{
    // Kept even without an overlay, because refresh() hands it to the next one.
    this->ratio = ratio;
    if (overlay)
        overlay->selectionFrame()->setAspectRatio(ratio);
}

void pictureedit::flashReadout()
{
    if (overlay)
        overlay->flashReadout();
}

void pictureedit::om_WindowsChanged(QRect rect)
{
    emit CutWindowsChangedEvent(rect);
}

void pictureedit::refresh()
{
    // The label takes its new size first, because the overlay built below covers its parent as
    // sized at that moment.
    if (!pixmap.isNull()) {
        ui->label->move(ui->scrollArea->x(), ui->scrollArea->y());
        applyScale(true);
    }
    if (overlay) {
        overlay->close();
        delete overlay;
        overlay = nullptr;
    }
    if (noSelection)
        return;
    overlay = new PhotoShotDialog(ui->label);
    overlay->selectionFrame()->setAspectRatio(ratio);
    if (!pixmap.isNull())
        overlay->selectionFrame()->setPictureMapping(pixmap.size(), shownScale);
    // Connected after the ratio and mapping are set, so nothing the frame might emit during that
    // setup is reported as a change.
    connect(overlay, SIGNAL(CutWindowsChanged(QRect)), this, SLOT(om_WindowsChanged(QRect)));
    overlay->show();
}

// Shows the picture at the scale its mode gives for the area now, with the overlay and the
// frame following; the selection stays in picture pixels.
void pictureedit::applyScale(bool newPixmap)
{
    if (pixmap.isNull())
        return;
    // maximumViewportSize() is the viewport's size as if the scroll bars were hidden, so a fitted
    // scale does not depend on whether they are showing.
    const qreal scale
        = CropZoom::scaleFor(mode, pixmap.size(), ui->scrollArea->maximumViewportSize());
    // An unchanged scale skips the costly rescaling, but a new picture has to be drawn even at the
    // old scale.
    const bool changed = newPixmap || scale != shownScale;
    shownScale = scale;
    const QSize shown = CropZoom::shownSize(pixmap.size(), scale);
    if (changed) {
        ui->label->resize(shown);
        // Scaling starts from the original pixmap each time, so repeated zooming loses no detail.
        // Shrinking is smoothed; enlarging keeps hard pixel edges.
        ui->label->setPixmap(scale == 1.0 ? pixmap
                                          : pixmap.scaled(shown, Qt::IgnoreAspectRatio,
                                                          scale < 1.0 ? Qt::SmoothTransformation
                                                                      : Qt::FastTransformation));
    }
    if (overlay) {
        overlay->setGeometry(QRect(QPoint(0, 0), shown));
        overlay->selectionFrame()->setPictureMapping(pixmap.size(), scale);
    }
}

void pictureedit::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Only the fitted scale depends on the area's size.
    if (mode == CropZoom::Mode::Fit)
        applyScale(false);
}

bool pictureedit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->scrollArea && event->type() == QEvent::KeyPress && overlay) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int step = key->modifiers() & Qt::ShiftModifier ? kLargeStep : 1;
        const bool resize = key->modifiers() & Qt::AltModifier;
        int dx = 0;
        int dy = 0;
        switch (key->key()) {
        case Qt::Key_Left:
            dx = -step;
            break;
        case Qt::Key_Right:
            dx = step;
            break;
        case Qt::Key_Up:
            dy = -step;
            break;
        case Qt::Key_Down:
            dy = step;
            break;
        default:
            return QFrame::eventFilter(watched, event);
        }
        // Shift+Left gives (-10, 0, false) and Alt+Down gives (0, 1, true). Returning true ends
        // the event here, so the view does not scroll as well.
        emit selectionNudged(dx, dy, resize);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
