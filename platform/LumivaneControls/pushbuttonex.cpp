/*
 * Draws and sizes a button whose look comes from a style sheet. paintEvent turns the widget's
 * current state into a style option for the style to paint, and sizeHint reserves room for the
 * same text and icon. The type, fixed at construction, decides in both whether the text takes
 * part.
 */
#include "pushbuttonex.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace {

constexpr int kHorizontalPadding = 12;
constexpr QSize kMinimumHint(46, 28);

// The look until the owner sets a style sheet of its own.
const char kDefaultStyle[]
    = "PushButtonEx{color:rgb(220,220,220);background-color:rgb(69,69,69);border-width:1px;"
      "border-style:solid;border-color:rgb(110,110,110);border-radius:4px;}"
      "PushButtonEx:hover{background-color:#303238;border-color:rgb(222,89,15);color:#fdfdfd;}"
      "PushButtonEx:pressed{background-color:#1a1a1a;border-color:rgb(222,89,15);color:#fdfdfd;}"
      "PushButtonEx:disabled{color:rgb(120,120,120);border-color:rgb(85,85,85);}";

} // namespace

PushButtonEx::PushButtonEx(QWidget *parent, BtnType type)
    : QAbstractButton(parent)
    , m_type(type)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QString::fromLatin1(kDefaultStyle));
}

PushButtonEx::~PushButtonEx() = default;

BtnType PushButtonEx::btnType() const
{
    return m_type;
}

QSize PushButtonEx::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    int width = 2 * kHorizontalPadding;
    if (m_type != BtnIcon)
        width += metrics.horizontalAdvance(text());
    if (!icon().isNull())
        width += iconSize().width() + 4;
    // With 30px of text 16px high, no icon set and a 16px icon size, this gives 54 by 26, and the
    // minimum hint raises the height to 28.
    const int height = qMax(metrics.height(), iconSize().height()) + 10;
    return QSize(width, height).expandedTo(kMinimumHint);
}

void PushButtonEx::paintEvent(QPaintEvent *)
{
    // The background, border and radius come from the style sheet's "PushButtonEx"
    // rules; the state flags select its :hover and :pressed variants.
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    if (isCheckable() && isChecked())
        option.state |= QStyle::State_On;
    // An icon button may still hold a text; it is just not painted.
    if (m_type != BtnIcon)
        option.text = text();
    option.icon = icon();
    option.iconSize = iconSize();

    QPainter painter(this);
    // The box goes first, as the label is painted over it.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);
}

void PushButtonEx::enterEvent(QEvent *event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void PushButtonEx::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}
