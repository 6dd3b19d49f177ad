#pragma once

#include <QRect>
#include <QTimer>
#include <QWidget>

class CutDialog;

// The overlay lying exactly on the picture: darkens everything outside its selection frame,
// shows the selection's size "W × H" beside the frame while it is dragged or moved by keys,
// and passes the frame's changes on.
class PhotoShotDialog : public QWidget {
    Q_OBJECT

public:
    explicit PhotoShotDialog(QWidget *parent);
    ~PhotoShotDialog() override;

    CutDialog *selectionFrame() const { return cutFrame; }
    // Shows the size read-out for a moment, as after a key moved or resized the selection.
    void flashReadout();
    // True while the size read-out is shown.
    bool readoutShown() const;
    // The read-out's text, "W × H" in picture pixels.
    QString readoutText() const;

signals:
    void CutWindowsChanged(QRect rect);

public slots:
    void om_CutWindowsChanged(QRect rect);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CutDialog *cutFrame = nullptr;
    QTimer readoutTimer;
};
