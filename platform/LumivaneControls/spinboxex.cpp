/*
 * Adds a settable text colour and an error border to a spin box. Both live in members that
 * applyStyle feeds into one style sheet template, so changing one keeps the other. Painting leaves
 * the frame, the text and the step buttons to the base class and then adds the arrows on top.
 */
#include "spinboxex.h"

#include "lumivanestyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSpinBox>

namespace {

// %1 text colour, %2 border colour.
const char kSpinStyle[]
    = "SpinBoxEx{background:rgb(38,38,38);color:%1;border:1px solid %2;border-radius:2px;"
      "padding-left:4px;padding-right:2px;selection-background-color:rgb(222,89,15);"
      "selection-color:rgb(253,253,253);}"
      "SpinBoxEx:disabled{color:rgb(120,120,120);}"
      "SpinBoxEx::up-button{subcontrol-origin:border;subcontrol-position:top right;width:16px;"
      "background:rgb(69,69,69);border:none;border-left:1px solid rgb(8,7,12);"
      "border-top-right-radius:2px;}"
      "SpinBoxEx::down-button{subcontrol-origin:border;subcontrol-position:bottom right;"
      "width:16px;background:rgb(69,69,69);border:none;border-left:1px solid rgb(8,7,12);"
      "border-bottom-right-radius:2px;}"
      "SpinBoxEx::up-button:hover,SpinBoxEx::down-button:hover{background:rgb(90,90,90);}"
      "SpinBoxEx::up-button:pressed,SpinBoxEx::down-button:pressed{background:rgb(26,26,26);}"
      "SpinBoxEx::up-arrow,SpinBoxEx::down-arrow{image:none;width:0px;height:0px;border:none;}";

} // namespace

SpinBoxEx::SpinBoxEx(QWidget *parent)
    : QSpinBox(parent)
    , m_fontColor(LumivaneStyle::foreground())
{
    applyStyle();
}

SpinBoxEx::~SpinBoxEx() = default;

void SpinBoxEx::setFontColor(const QColor &color)
{
    // Setting a style sheet makes Qt restyle the widget, so an unchanged colour stops here.
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    applyStyle();
}

void SpinBoxEx::setBorderErrorMsg(bool error)
{
    // Callers can report the state after every edit; only a real change restyles the box.
    if (error == m_borderError)
        return;
    m_borderError = error;
    applyStyle();
}

bool SpinBoxEx::borderErrorMsg() const
{
    return m_borderError;
}

QColor SpinBoxEx::fontColor() const
{
    return m_fontColor;
}

void SpinBoxEx::paintEvent(QPaintEvent *event)
{
    // The base class goes first, or its button backgrounds would cover the arrows.
    QSpinBox::paintEvent(event);
    if (buttonSymbols() == QAbstractSpinBox::NoButtons)
        return;

    // The style sheet gives the buttons their background; the arrows are drawn here
    // as small triangles, dimmed when that step is not possible.
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const auto drawArrow = [&](QStyle::SubControl control, bool up, bool possible) {
        const QRectF box = style()->subControlRect(QStyle::CC_SpinBox, &option, control, this);
        const QPointF c = box.center();
        // In a box 16 wide, half is 4 (the limit, below 16 / 3). For the up arrow rise is -2, so
        // the base lies 2 below the centre and the tip 2 above; for the down arrow the signs swap.
        const qreal half = qMin<qreal>(4, box.width() / 3);
        const qreal rise = up ? -half / 2 : half / 2;
        QPainterPath arrow;
        arrow.moveTo(c.x() - half, c.y() - rise);
        arrow.lineTo(c.x() + half, c.y() - rise);
        arrow.lineTo(c.x(), c.y() + rise);
        arrow.closeSubpath();
        painter.setBrush(possible && isEnabled() ? QColor(200, 200, 200) : QColor(110, 110, 110));
        painter.drawPath(arrow);
    };
    // Takes account of the range ends, wrapping and read-only state, so an arrow dims exactly when
    // its step would do nothing.
    const QAbstractSpinBox::StepEnabled steps = stepEnabled();
    drawArrow(QStyle::SC_SpinBoxUp, true, steps & QAbstractSpinBox::StepUpEnabled);
    drawArrow(QStyle::SC_SpinBoxDown, false, steps & QAbstractSpinBox::StepDownEnabled);
}

void SpinBoxEx::applyStyle()
{
    // Both strings go into a single arg() call, which fills %1 and %2 in one pass.
    setStyleSheet(QString::fromLatin1(kSpinStyle)
                      .arg(LumivaneStyle::css(m_fontColor),
                           LumivaneStyle::css(m_borderError ? LumivaneStyle::error()
                                                            : LumivaneStyle::line())));
}
