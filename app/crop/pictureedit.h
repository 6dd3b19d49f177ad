#pragma once

#include <QFrame>
#include <QPixmap>
#include <QRect>

#include <memory>

namespace Ui {
class pictureedit;
}

class PhotoShotDialog;

// A picture in a scroll area with a selection frame on it (unless noSelection), which
// reports every change of the selection in picture pixels.
class pictureedit : public QFrame {
    Q_OBJECT

public:
    explicit pictureedit(QWidget *parent = nullptr);
    ~pictureedit() override;

    // Shows pixmap and starts a fresh 100 x 100 selection at (0, 0), or none.
    void setEditPixmap(const QPixmap &pixmap, const bool &noSelection);
    // Places the selection frame on the inclusive corners given; nothing without a frame.
    void setSelection(int x1, int y1, int x2, int y2);
    void setStyles(const QString &frameStyle, const QString &verticalScrollStyle,
                   const QString &horizontalScrollStyle, const QString &areaStyle);

signals:
    void CutWindowsChangedEvent(QRect rect);

public slots:
    void om_WindowsChanged(QRect rect);

private:
    void refresh();

    std::unique_ptr<Ui::pictureedit> ui;
    QPixmap pixmap;
    PhotoShotDialog *overlay = nullptr;
    bool noSelection = false;
};
