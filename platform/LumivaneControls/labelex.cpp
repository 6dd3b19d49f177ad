#include "labelex.h"

#include <QMouseEvent>

LabelEx::LabelEx(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

LabelEx::~LabelEx() = default;

void LabelEx::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void LabelEx::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        // A click is a press and a release both inside the label, as for a button.
        m_pressed = false;
        event->accept();
        if (rect().contains(event->pos()))
            emit signal_mouseclicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}
