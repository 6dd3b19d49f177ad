#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QWidget;

// The keys of a window's commands: each command is an action of the window that its keys
// trigger wherever the keyboard is inside the window (a field that uses a key itself, such as
// Delete in a number field, keeps it). A command's button names the keys in its tooltip.
class Shortcuts : public QObject {
    Q_OBJECT

public:
    explicit Shortcuts(QWidget *window);

    // A new action of the window for keys; button, when given, gets the keys after its
    // tooltip's text.
    QAction *add(const QList<QKeySequence> &keys, QWidget *button = nullptr);

    // text followed by the keys as the desktop writes them, e.g. "导入 (Ctrl+O)".
    static QString withKeys(const QString &text, const QList<QKeySequence> &keys);

private:
    QWidget *m_window;
};
