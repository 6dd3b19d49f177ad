/*
 * Paints a push button by hand in the kit's colours. The constructor settles the caption and icon;
 * sizeHint() and paintEvent() then each measure caption, icon and gap for themselves, so a change
 * to the layout in one needs the same change in the other. Every paint derives the look afresh
 * from the button's current state, and the enter and leave handlers ask for a repaint so that the
 * hover look follows the pointer.
 */
#include "toolbuttonex.h"

#include "lumivanestyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

constexpr int kRadius = 4;
// The focus ring: its pen width and how far inside the button's edge it runs.
constexpr qreal kFocusWidth = 2.0;
// With the 2 pixel pen centred on it, the ring covers 1.5 to 3.5 pixels from the edge and so
// leaves a strip of fill between itself and the 1 pixel border.
constexpr qreal kFocusInset = 2.5;
constexpr int kIconSize = 16;
constexpr int kIconSpacing = 6;
constexpr int kHorizontalPadding = 16;
constexpr QSize kMinimumHint(70, 30);

} // namespace

ToolButtonEx::ToolButtonEx(QWidget *parent, ButtonType type, QString text, QString iconPath)
    : QAbstractButton(parent)
    , m_type(type)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Only confirm and cancel buttons have a caption to fall back on; a normal button without text
    // stays without one and can show just its icon.
    if (text.isEmpty() && type == ButtonConfirm)
        text = tr("确定");
    else if (text.isEmpty() && type == ButtonCancel)
        text = tr("取消");
    setText(text);
    if (!iconPath.isEmpty())
        setIcon(QIcon(iconPath));
    setIconSize(QSize(kIconSize, kIconSize));
}

ToolButtonEx::~ToolButtonEx() = default;

ButtonType ToolButtonEx::buttonType() const
{
    return m_type;
}

QSize ToolButtonEx::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // A caption 28 pixels wide without an icon gives 32 + 28 = 60, which the minimum raises to 70;
    // with an icon it is 60 + 16 + 6 = 82. The gap counts only when there are both icon and text.
    int width = 2 * kHorizontalPadding + metrics.horizontalAdvance(text());
    if (!icon().isNull())
        width += iconSize().width() + (text().isEmpty() ? 0 : kIconSpacing);
    const int height = qMax(metrics.height(), iconSize().height()) + 12;
    return QSize(width, height).expandedTo(kMinimumHint);
}

void ToolButtonEx::paintEvent(QPaintEvent *)
{
    const bool confirm = m_type == ButtonConfirm;
    const bool hovered = underMouse();
    QColor fill = confirm ? LumivaneStyle::accent() : LumivaneStyle::panel();
    QColor border = confirm ? LumivaneStyle::accent() : LumivaneStyle::frame();
    QColor ink = confirm ? LumivaneStyle::brightText() : LumivaneStyle::foreground();
    // The order of these tests sets the priority: disabled beats pressed, and pressed beats
    // hovered, because the pointer is normally over a button while it is held down.
    if (!isEnabled()) {
        fill = confirm ? LumivaneStyle::accentPressed().darker(150) : LumivaneStyle::panel();
        border = LumivaneStyle::frame().darker(130);
        ink = LumivaneStyle::dimText();
    } else if (isDown()) {
        fill = confirm ? LumivaneStyle::accentPressed() : LumivaneStyle::pressed();
        border = LumivaneStyle::accent();
    } else if (hovered) {
        fill = confirm ? LumivaneStyle::accentHover() : LumivaneStyle::hover();
        border = confirm ? LumivaneStyle::accentHover() : LumivaneStyle::accent();
        ink = LumivaneStyle::brightText();
    }
    // The focused button is the one Return and Space press: it carries a bright ring, so the
    // accent of a confirm button beside it is not taken for the default.
    const bool focusRing = hasFocus() && isEnabled();
    // A confirm button is left out because its border and ink already stand out; the ring alone
    // marks its focus.
    if (focusRing && !confirm) {
        border = LumivaneStyle::accent();
        ink = LumivaneStyle::brightText();
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half pixel inset puts the centre of the border pen in the middle of the outermost
    // pixels, so the line stays sharp and is not cut off at the widget's edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(shape, fill);
    painter.setPen(border);
    painter.drawPath(shape);
    if (focusRing) {
        QPainterPath ring;
        ring.addRoundedRect(
            QRectF(rect()).adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset),
            kRadius - 1, kRadius - 1);
        painter.setPen(QPen(LumivaneStyle::brightText(), kFocusWidth));
        painter.drawPath(ring);
    }

    // Icon and text as one centred group.
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.horizontalAdvance(text());
    const bool hasIcon = !icon().isNull();
    const int iconWidth = hasIcon ? iconSize().width() + (text().isEmpty() ? 0 : kIconSpacing) : 0;
    // At width 100 with an icon and 40 pixels of text, x is (100 - 22 - 40) / 2 = 19 and the text
    // starts at 19 + 22 = 41.
    int x = (width() - iconWidth - textWidth) / 2;
    if (hasIcon) {
        const QRect iconRect(QPoint(x, (height() - iconSize().height()) / 2), iconSize());
        icon().paint(&painter, iconRect, Qt::AlignCenter,
                     isEnabled() ? QIcon::Normal : QIcon::Disabled);
        x += iconWidth;
    }
    painter.setPen(ink);
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}

void ToolButtonEx::enterEvent(QEvent *event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void ToolButtonEx::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}
