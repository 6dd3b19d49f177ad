#include "shell/shortcuts.h"

#include <QAction>
#include <QStringList>
#include <QWidget>

Shortcuts::Shortcuts(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

QAction *Shortcuts::add(const QList<QKeySequence> &keys, QWidget *button)
{
    auto *action = new QAction(m_window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action);
    if (button)
        button->setToolTip(withKeys(button->toolTip(), keys));
    return action;
}

QString Shortcuts::withKeys(const QString &text, const QList<QKeySequence> &keys)
{
    QStringList names;
    for (const QKeySequence &key : keys) {
        if (!key.isEmpty())
            names << key.toString(QKeySequence::NativeText);
    }
    if (names.isEmpty())
        return text;
    const QString list = names.join(QStringLiteral(", "));
    return text.isEmpty() ? list : text + QStringLiteral(" (") + list + QLatin1Char(')');
}
