#pragma once

// The dark palette and the small metrics shared by the kit's painted widgets
// (internal, not exported).

#include <QColor>
#include <QFontMetrics>
#include <QSize>
#include <QString>

namespace LumivaneStyle {

inline QColor panel()
{
    return QColor(69, 69, 69);
}
inline QColor canvas()
{
    return QColor(38, 38, 38);
}
inline QColor line()
{
    return QColor(8, 7, 12);
}
inline QColor foreground()
{
    return QColor(220, 220, 220);
}
inline QColor brightText()
{
    return QColor(253, 253, 253);
}
inline QColor dimText()
{
    return QColor(120, 120, 120);
}
inline QColor frame()
{
    return QColor(110, 110, 110);
}
inline QColor accent()
{
    return QColor(222, 89, 15);
}
inline QColor accentHover()
{
    return QColor(240, 112, 40);
}
inline QColor accentPressed()
{
    return QColor(186, 72, 10);
}
inline QColor hover()
{
    return QColor(48, 50, 56);
}
inline QColor pressed()
{
    return QColor(26, 26, 26);
}
// The border of a field whose value is rejected.
inline QColor error()
{
    return QColor(255, 0, 0);
}

// Side of the square box of a check box and the circle of a radio button.
constexpr int kIndicatorSize = 13;
// Gap between that indicator and the text.
constexpr int kIndicatorSpacing = 4;

// The style sheet of the kit's pop-up menus.
inline QString menuStyleSheet()
{
    return QStringLiteral(
        "QMenu{background:rgb(38,38,38);color:rgb(220,220,220);border:1px solid rgb(8,7,12);"
        "padding:4px 0px;}"
        "QMenu::item{padding:5px 24px;background:transparent;}"
        "QMenu::item:selected{background:rgb(222,89,15);color:rgb(253,253,253);}");
}

// "rgba(r,g,b,a)" for use inside a style sheet.
inline QString css(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// Size of an indicator followed by a text, with a little air above and below.
inline QSize indicatorTextSize(const QFontMetrics &metrics, const QString &text)
{
    const int textWidth = text.isEmpty() ? 0 : kIndicatorSpacing + metrics.horizontalAdvance(text);
    return QSize(kIndicatorSize + textWidth + 2, qMax(kIndicatorSize, metrics.height()) + 4);
}

} // namespace LumivaneStyle
