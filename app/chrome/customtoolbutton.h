#pragma once

#include <QFrame>
#include <QString>

#include <memory>

namespace Ui {
class CustomToolButton;
}

// Toolbar button: a picture above a centred text on a shade that shows the state. It fills
// its holder button and repeats its presses, releases and clicks as the holder's signals.
class CustomToolButton : public QFrame {
    Q_OBJECT

public:
    // parent is the holder and must be a QAbstractButton.
    explicit CustomToolButton(QWidget *parent);
    ~CustomToolButton() override;

    // Sets the resource path of the picture and the text below it.
    void setIconAndText(const QString &iconPath, const QString &text);

signals:
    void pressed();
    void released();
    void clicked(bool checked = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void refresh();

    std::unique_ptr<Ui::CustomToolButton> ui;
    int visualState = 0;
    bool mousePressed = false;
    QString iconPath;
    QString text;
};
