#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;

// The frameless dark dialog behind CustomMegBox: a title bar that moves the window,
// an icon and the message, and one or two buttons (internal to the kit).
class MegBoxDialog : public QDialog {
    Q_OBJECT

public:
    enum Kind {
        Question,
        Information,
        Warning,
    };

    // noText is used only for a question.
    MegBoxDialog(QWidget *parent, Kind kind, const QString &title, const QString &text,
                 const QString &yesText, const QString &noText);
    ~MegBoxDialog() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *buildTitleBar(const QString &title);
    QWidget *buildBody(Kind kind, const QString &text);
    QWidget *buildButtons(Kind kind, const QString &yesText, const QString &noText);

    QWidget *m_titleBar = nullptr;
    QWidget *m_focusButton = nullptr;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
