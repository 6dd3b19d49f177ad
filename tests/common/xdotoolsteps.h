#pragma once

// What a user does with the pointer and the keyboard in a real X window, through xdotool,
// for the QtTest programs that run under Xvfb. Each step is true when xdotool did it.

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace XdotoolSteps {

inline bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The pointer moved to a point of the screen.
inline bool pointerTo(const QPoint &global)
{
    return xdotool(
        { QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()) });
}

// A real press and release of a pointer button (4 and 5 are the wheel's notches up and down)
// at a point of the screen.
inline bool buttonAt(const QPoint &global, int button = 1)
{
    return pointerTo(global) && xdotool({ QStringLiteral("click"), QString::number(button) });
}

// A real click at the middle of widget.
inline bool clickOn(QWidget *widget)
{
    return buttonAt(widget->mapToGlobal(widget->rect().center()));
}

// Typed into the focused window, then Return.
inline bool typeAndReturn(const QString &text)
{
    return xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), text })
        && xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
}

} // namespace XdotoolSteps
