#include "crop/cutdialog.h"

#include "crop/cropzoom.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVector>

namespace {

const QColor kBorderColour(54, 158, 254, 120);
const QColor kHandleColour(54, 158, 254);
constexpr int kBorderWidth = 2;
// Edges shorter than this many grab squares show no square in their middle.
constexpr int kMiddleHandlesFrom = 4;

} // namespace

CutDialog::CutDialog(QWidget *parent)
    : QFrame(parent, Qt::FramelessWindowHint)
    , selection(QPoint(0, 0), QPoint(99, 99))
{
    setAttribute(Qt::WA_MouseTracking, true);
    setGeometry(selection);
}

CutDialog::~CutDialog() = default;

QSize CutDialog::pictureSize() const
{
    if (picture.isValid())
        return picture;
    return parentWidget() ? parentWidget()->size() : QSize();
}

void CutDialog::setPictureMapping(const QSize &picture, qreal scale)
{
    this->picture = picture;
    this->scale = scale;
    place();
}

void CutDialog::place()
{
    setGeometry(CropZoom::toWidget(selection, scale));
}

void CutDialog::setSelectionRect(const QRect &rect)
{
    const bool resized = rect.size() != selection.size();
    selection = rect;
    place();
    if (resized)
        emit windowsRemoveAndChangeSize(selection);
}

void CutDialog::mousePressEvent(QMouseEvent *event)
{
    pressX = event->pos().x();
    pressY = event->pos().y();
    leftPressed = event->button() == Qt::LeftButton;
    if (parentWidget())
        parentWidget()->update();
}

void CutDialog::mouseReleaseEvent(QMouseEvent *)
{
    leftPressed = false;
    if (parentWidget())
        parentWidget()->update();
}

void CutDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (leftPressed) {
        dragTo(event->pos());
        return;
    }
    const SelectionGeometry::EdgeFlags edges = SelectionGeometry::hitEdges(event->pos(), size());
    onLeftEdge = edges.left;
    onRightEdge = edges.right;
    onTopEdge = edges.top;
    onBottomEdge = edges.bottom;
    setCursor(SelectionGeometry::cursorFor(edges));
}

void CutDialog::dragTo(const QPoint &pos)
{
    // The pointer moves in widget pixels, the selection in whole picture pixels; what a
    // move leaves over stays between pointer and press point and counts at the next move.
    const int dx = CropZoom::toPictureDistance(pos.x() - pressX, scale);
    const int dy = CropZoom::toPictureDistance(pos.y() - pressY, scale);
    const QSize bound = pictureSize();
    SelectionGeometry::EdgeFlags edges;
    edges.left = onLeftEdge;
    edges.right = onRightEdge;
    edges.top = onTopEdge;
    edges.bottom = onBottomEdge;

    if (!edges.any()) {
        const QPoint to = SelectionGeometry::movedPosition(selection.topLeft(), selection.size(),
                                                           bound, dx, dy);
        selection.moveTopLeft(to);
        place();
        emit windowsRemoveAndChangeSize(selection);
        return;
    }
    const QRect candidate = ratio.isFree()
        ? SelectionGeometry::resizedRect(selection, edges, dx, dy)
        : SelectionGeometry::lockedResizedRect(selection, edges, dx, dy, ratio);
    if (SelectionGeometry::fitsInside(candidate, bound))
        setSelectionRect(candidate);
    // The left and top edges carry the frame's origin with the pointer; the right and bottom
    // ones need the press point to follow it, applied or not.
    if (onBottomEdge)
        pressY += CropZoom::toWidgetDistance(dy, scale);
    if (onRightEdge)
        pressX += CropZoom::toWidgetDistance(dx, scale);
}

void CutDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.setPen(QPen(kBorderColour, kBorderWidth));
    painter.drawRect(QRect(QPoint(1, 1), QPoint(w - 1, h - 1)));

    // Rule-of-thirds grid.
    QPen grid(Qt::white);
    grid.setDashPattern(QVector<qreal> { 5, 3, 5, 3 });
    painter.setPen(grid);
    const int a = int(w / 3.0);
    const int b = int(h / 3.0);
    painter.drawLine(a, 0, a, h);
    painter.drawLine(2 * a, 0, 2 * a, h);
    painter.drawLine(0, b, w, b);
    painter.drawLine(0, 2 * b, w, 2 * b);

    // The grab squares, where the edge and corner zones are; on a frame too small for them
    // all, the corners only, so that the selection stays visible.
    const QVector<QRect> handles = SelectionGeometry::handleRects(size());
    const bool middles = qMin(w, h) >= kMiddleHandlesFrom * SelectionGeometry::kHandleSide;
    for (int i = 0; i < handles.size(); ++i) {
        if (i < SelectionGeometry::kCornerHandles || middles)
            painter.fillRect(handles.at(i), kHandleColour);
    }
}

void CutDialog::moveEvent(QMoveEvent *event)
{
    QFrame::moveEvent(event);
    // The overlay's darkening and size read-out follow the frame.
    if (parentWidget())
        parentWidget()->update();
}

void CutDialog::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (parentWidget())
        parentWidget()->update();
}
