#include "checkboxex.h"

#include "lumivanestyle.h"

#include <QPainter>
#include <QPainterPath>

CheckBoxEx::CheckBoxEx(QWidget *parent)
    : QAbstractButton(parent)
    , m_fontColor(LumivaneStyle::foreground())
{
    setCheckable(true);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

CheckBoxEx::~CheckBoxEx() = default;

void CheckBoxEx::setFontColor(const QColor &color)
{
    m_fontColor = color;
    update();
}

QColor CheckBoxEx::fontColor() const
{
    return m_fontColor;
}

QSize CheckBoxEx::sizeHint() const
{
    return LumivaneStyle::indicatorTextSize(fontMetrics(), text());
}

void CheckBoxEx::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF box(0.5, (height() - LumivaneStyle::kIndicatorSize) / 2 + 0.5,
                     LumivaneStyle::kIndicatorSize - 1, LumivaneStyle::kIndicatorSize - 1);
    const bool active = isEnabled() && (underMouse() || isDown());
    QColor fill = isChecked() ? LumivaneStyle::accent() : LumivaneStyle::canvas();
    QColor border = isChecked() || active ? LumivaneStyle::accent() : LumivaneStyle::frame();
    if (!isEnabled()) {
        fill = isChecked() ? LumivaneStyle::accentPressed().darker(150) : LumivaneStyle::panel();
        border = LumivaneStyle::frame().darker(130);
    }
    painter.setPen(border);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 2, 2);

    if (isChecked()) {
        // A tick from the left third down to the bottom centre and up to the top right.
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
        tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
        painter.setPen(QPen(isEnabled() ? LumivaneStyle::brightText() : LumivaneStyle::dimText(),
                            1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }

    const int textLeft = LumivaneStyle::kIndicatorSize + LumivaneStyle::kIndicatorSpacing;
    painter.setPen(isEnabled() ? m_fontColor : LumivaneStyle::dimText());
    painter.drawText(QRect(textLeft, 0, width() - textLeft, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

void CheckBoxEx::enterEvent(QEvent *event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void CheckBoxEx::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}
