#pragma once

#include <QRect>
#include <QWidget>

class CutDialog;

// The overlay lying exactly on the picture: darkens everything outside its selection frame
// and passes the frame's changes on.
class PhotoShotDialog : public QWidget {
    Q_OBJECT

public:
    explicit PhotoShotDialog(QWidget *parent);
    ~PhotoShotDialog() override;

    CutDialog *selectionFrame() const { return cutFrame; }

signals:
    void CutWindowsChanged(QRect rect);

public slots:
    void om_CutWindowsChanged(QRect rect);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CutDialog *cutFrame = nullptr;
};
