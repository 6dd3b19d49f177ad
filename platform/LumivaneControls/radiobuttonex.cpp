/*
 * Paints a radio button by hand: a circle, a dot when checked, and the text to its right. Checking
 * and exclusivity come from QAbstractButton, while colours and indicator sizes come from
 * LumivaneStyle, which also computes the size hint.
 */
#include "radiobuttonex.h"

#include "lumivanestyle.h"

#include <QPainter>

RadioButtonEx::RadioButtonEx(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    // Checking one button unchecks the others that share its parent.
    setAutoExclusive(true);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

RadioButtonEx::~RadioButtonEx() = default;

QSize RadioButtonEx::sizeHint() const
{
    return LumivaneStyle::indicatorTextSize(fontMetrics(), text());
}

void RadioButtonEx::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The half-pixel offset centres the one-pixel outline on whole pixels, and the size less one
    // keeps it inside the indicator.
    const QRectF circle(0.5, (height() - LumivaneStyle::kIndicatorSize) / 2 + 0.5,
                        LumivaneStyle::kIndicatorSize - 1, LumivaneStyle::kIndicatorSize - 1);
    const bool active = isEnabled() && (underMouse() || isDown());
    QColor border = isChecked() || active ? LumivaneStyle::accent() : LumivaneStyle::frame();
    if (!isEnabled())
        border = LumivaneStyle::frame().darker(130);
    painter.setPen(border);
    painter.setBrush(isEnabled() ? LumivaneStyle::canvas() : LumivaneStyle::panel());
    painter.drawEllipse(circle);

    if (isChecked()) {
        // For an indicator of 16 the inset is 4.48, so the dot is 15 - 8.96 = 6.04 wide.
        const qreal inset = LumivaneStyle::kIndicatorSize * 0.28;
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? LumivaneStyle::accent() : LumivaneStyle::dimText());
        painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }

    const int textLeft = LumivaneStyle::kIndicatorSize + LumivaneStyle::kIndicatorSpacing;
    painter.setPen(isEnabled() ? LumivaneStyle::foreground() : LumivaneStyle::dimText());
    painter.drawText(QRect(textLeft, 0, width() - textLeft, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

void RadioButtonEx::enterEvent(QEvent *event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void RadioButtonEx::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}
