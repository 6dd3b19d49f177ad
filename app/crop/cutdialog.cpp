#include "crop/cutdialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVector>

namespace {

const QColor kBorderColour(54, 158, 254, 120);
constexpr int kBorderWidth = 2;

} // namespace

CutDialog::CutDialog(QWidget *parent)
    : QFrame(parent, Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_MouseTracking, true);
    setGeometry(QRect(QPoint(0, 0), QPoint(99, 99)));
}

CutDialog::~CutDialog() = default;

void CutDialog::mousePressEvent(QMouseEvent *event)
{
    pressX = event->pos().x();
    pressY = event->pos().y();
    leftPressed = event->button() == Qt::LeftButton;
}

void CutDialog::mouseReleaseEvent(QMouseEvent *)
{
    leftPressed = false;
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
    const int dx = pos.x() - pressX;
    const int dy = pos.y() - pressY;
    const QSize picture = parentWidget() ? parentWidget()->size() : QSize();
    SelectionGeometry::EdgeFlags edges;
    edges.left = onLeftEdge;
    edges.right = onRightEdge;
    edges.top = onTopEdge;
    edges.bottom = onBottomEdge;

    if (!edges.any()) {
        move(SelectionGeometry::movedPosition(this->pos(), size(), picture, dx, dy));
        emit windowsRemoveAndChangeSize(geometry());
        return;
    }
    // A new size reaches the dialog through resizeEvent.
    const QRect candidate = SelectionGeometry::resizedRect(geometry(), edges, dx, dy);
    if (SelectionGeometry::fitsInside(candidate, picture))
        setGeometry(candidate);
    // The left and top edges carry the frame's origin with the pointer; the right and bottom
    // ones need the press point to follow it, applied or not.
    if (onBottomEdge)
        pressY = pos.y();
    if (onRightEdge)
        pressX = pos.x();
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
}

void CutDialog::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    emit windowsRemoveAndChangeSize(geometry());
}
