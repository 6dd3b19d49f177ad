#pragma once

#include <QLabel>

class QTimer;

// A short message of the window, e.g. where an export went: a line of text in the free part
// of the toolbar, right of the last command, outside every layout (no control moves when it
// shows) and transparent to the mouse (the window's drag band stays under it). It goes by
// itself after a few seconds; a new message replaces the shown one.
class StatusNote : public QLabel {
    Q_OBJECT

public:
    // Shown in window beside lastCommand, vertically centred on it.
    StatusNote(QWidget *window, QWidget *lastCommand);

    void showMessage(const QString &message);

    static constexpr int kShownMs = 6000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_lastCommand;
    QTimer *m_timer;
    QString m_message;
};
